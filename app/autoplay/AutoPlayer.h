#pragma once
// The bot of --autoplay: before each frame it looks at the ground and the objects ahead of
// the hero and answers with the pointer events a player's finger would make (tap, hold,
// release, swipe down, swipe right). It never touches the hero itself.
#include <vector>

#include "app/HeroProbe.h"
#include "platform/Input.h"

class AutoPlayer {
public:
    // `hero` is what the last frame left; `out` gets the events for frame `frame`.
    void Think(int frame, const HeroSample& hero, std::vector<PointerEvent>& out);

private:
    bool started_ = false;
};
