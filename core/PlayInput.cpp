/*
 * Turns key events into the pointer calls of InputManager. Enabling the component makes it the
 * input sink; OnKey then sorts each event into a hold or a swipe, and both build their pointer
 * events with At. keyHeld_ is the only state carried from one key event to the next.
 */
#include "core/PlayInput.h"

#include "core/InputManager.h"
#include "platform/render/Screen.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIPointer.h"

REGISTER_COMPONENT(PlayInput);

namespace {
constexpr int kKeyPointer = -1;  // not a real finger: the key's own pointer id

PointerEventData At(Vector2 position, Vector2 pressedAt, bool dragging) {
    // The third value is the whole travel since the press, so it is zero for a plain press or
    // release.
    return {kKeyPointer, position, position - pressedAt, pressedAt, dragging};
}
Vector2 ScreenCentre() { return {Screen::width * 0.5f, Screen::height * 0.5f}; }
bool IsHoldKey(const std::string& name) { return name == "Space" || name == "Up"; }
}  // namespace

PlayInput::~PlayInput() {
    // Another sink may have been set since, and that one must stay.
    if (Input::Sink() == this) Input::SetSink(nullptr);
}

void PlayInput::Awake() {
    if (!target) target = GetComponent<InputManager>();
}

void PlayInput::OnEnable() { Input::SetSink(this); }

void PlayInput::OnDisable() {
    if (Input::Sink() == this) Input::SetSink(nullptr);
    *keyHeld_ = false;
}

void PlayInput::OnKey(const KeyEvent& e) {
    InputManager* im = target.Get();
    if (!im || e.repeat) return;
    const Vector2 c = ScreenCentre();
    if (IsHoldKey(e.name)) {
        // With Space held, pressing Up is ignored; whichever is let go first ends the hold, and
        // the later release finds the flag already false.
        if (e.down == *keyHeld_) return;  // the other hold key is already down, or never was
        *keyHeld_ = e.down;
        if (e.down) im->OnPointerDown(At(c, c, false));
        else im->OnPointerUp(At(c, c, false));
    } else if (e.down && e.name == "Down") {
        Swipe({0, -1});
    } else if (e.down && e.name == "Right") {
        Swipe({1, 0});
    }
}

void PlayInput::Swipe(Vector2 direction) {
    InputManager* im = target.Get();
    if (!im) return;
    const Vector2 from = ScreenCentre();
    // With a dragSensitivity of 50 on an 800 by 600 screen, Down goes from (400, 300) to (400,
    // 249).
    const Vector2 to = from + direction * (im->dragSensitivity + 1);  // a pixel past, whatever the rounding
    im->OnPointerDown(At(from, from, false));
    im->OnBeginDrag(At(from, from, true));
    im->OnDrag(At(to, from, true));
    im->OnEndDrag(At(to, from, true));
    im->OnPointerUp(At(to, from, true));
}
