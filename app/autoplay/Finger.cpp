#include "app/autoplay/Finger.h"

#include <utility>

#include "platform/render/Screen.h"

Vector2 Finger::PressPoint() const {
    return at_ ? *at_ : Vector2{Screen::width * d_.pressX, Screen::height * d_.pressY};
}

void Finger::Send(PointerEvent::Type type, Vector2 at) {
    PointerEvent e;
    e.type = type;
    e.pointerId = d_.pointerId;
    e.position = at;
    e.pressed = type != PointerEvent::Type::Up;
    out_.push_back(e);
}

void Finger::Tap(int frames) {
    Press();
    tapLeft_ = frames > 0 ? frames : d_.tapFrames;
}

void Finger::TapAt(Vector2 screenPx) {
    if (down_) Release();
    at_ = screenPx;
    Tap();
}

void Finger::Press() {
    if (down_) Release();
    Send(PointerEvent::Type::Down, PressPoint());
    down_ = true;
}

void Finger::Release() {
    if (!down_) return;
    Send(PointerEvent::Type::Up, PressPoint());
    down_ = false;
    tapLeft_ = 0;
    at_.reset();
}

// All in one frame, so the press's delayed jump never fires.
void Finger::Swipe(Vector2 direction) {
    if (down_) Release();
    // A drag is measured from where it began, so the swipe starts with a short first move.
    const Vector2 from = PressPoint();
    const Vector2 began = from + direction * (Screen::height * d_.dragStart);
    const Vector2 to = began + direction * (Screen::height * d_.swipeShare);
    Send(PointerEvent::Type::Down, from);
    Send(PointerEvent::Type::Move, began);
    Send(PointerEvent::Type::Move, to);
    Send(PointerEvent::Type::Up, to);
}

void Finger::DragTo(Vector2 screenPx) {
    if (!down_) {
        at_ = screenPx;
        Send(PointerEvent::Type::Down, screenPx);
        down_ = true;
        // The first move must leave the press point far enough to count as a drag.
        screenPx.x += Screen::height * d_.dragStart * 2;
    }
    at_ = screenPx;
    Send(PointerEvent::Type::Move, screenPx);
}

void Finger::SwipeDown() { Swipe({0, -1}); }
void Finger::SwipeRight() { Swipe({1, 0}); }

std::vector<PointerEvent> Finger::Frame() {
    std::vector<PointerEvent> events = std::exchange(out_, {});
    if (tapLeft_ > 0 && --tapLeft_ == 0) Release();  // goes out with the next frame
    return events;
}
