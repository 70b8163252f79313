#include "app/autoplay/AutoPlayer.h"

#include "platform/Screen.h"

void AutoPlayer::Think(int /*frame*/, const HeroSample& hero, std::vector<PointerEvent>& out) {
    if (!hero.present || started_) return;
    // A campaign level waits for the first touch.
    PointerEvent e;
    e.position = {Screen::width * 0.5f, Screen::height * 0.5f};
    e.type = PointerEvent::Type::Down;
    e.pressed = true;
    out.push_back(e);
    e.type = PointerEvent::Type::Up;
    e.pressed = false;
    out.push_back(e);
    started_ = true;
}
