#include "app/HeroProbe.h"

#include <cmath>

#include "platform/Object.h"

// Until the hero controller exists the probe only knows where "Hero" stands.
HeroSample SampleHero() {
    HeroSample s;
    GameObject* hero = GameObject::Find("Hero");
    if (!hero) return s;
    s.present = true;
    s.position = hero->transform().position().xy();
    s.metres = static_cast<int>(std::floor(s.position.x));
    return s;
}
