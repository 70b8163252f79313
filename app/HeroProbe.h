#pragma once
// What scripted play reads of the run each frame: the hero's position and state, whether
// the level's end was reached, and the endless metre count. Read only; never steers the hero.
#include <string>

#include "platform/Math.h"

struct HeroSample {
    bool present = false;  // a hero lives in the loaded scenes
    Vector2 position;
    std::string state;     // the movement state's name, "Run", "Jump", ...
    bool dead = false;     // fallen for good (not the run-out after the finish)
    bool completed = false;  // the level-end trigger was reached
    int metres = 0;        // endless: the play screen's metre count; campaign: hero x
};

HeroSample SampleHero();
