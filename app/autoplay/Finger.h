#pragma once
// The bot's one finger: turns gestures into the pointer events a touch screen sends, in
// screen pixels. A tap or swipe that needs several frames finishes on later calls of
// Frame(); while one is under way the finger is busy.
#include <optional>
#include <vector>

#include "platform/engine/Input.h"

struct FingerDefaults {
    int tapFrames = 6;          // down this long: the jump has left the ground before the release
    float dragStart = 0.03f;    // of the screen height: a first move that makes the press a drag
    float swipeShare = 0.25f;   // of the screen height, measured from the drag's start; the game wants 0.15
    float pressX = 0.6f, pressY = 0.5f;  // where on the screen the finger presses, as shares
    int pointerId = 0;          // a second finger has its own
};

class Finger {
public:
    explicit Finger(FingerDefaults d = {}) : d_(d) {}

    bool busy() const { return tapLeft_ > 0; }
    bool down() const { return down_; }

    void Tap(int frames = 0);  // press now, release after `frames` (0: tapFrames)
    void TapAt(Vector2 screenPx);  // the same at a point (a button), not the usual place
    void Press();       // press and hold
    void Release();
    void SwipeDown();   // press, start a drag, move down past the threshold and lift, in one frame
    void SwipeRight();
    // Held down and moved to the point (pressing first): a steering finger.
    void DragTo(Vector2 screenPx);

    // The events of this frame, then clears them.
    std::vector<PointerEvent> Frame();

private:
    void Send(PointerEvent::Type type, Vector2 at);
    Vector2 PressPoint() const;
    void Swipe(Vector2 direction);

    FingerDefaults d_;
    bool down_ = false;
    int tapLeft_ = 0;
    std::optional<Vector2> at_;  // where this tap presses, when not the usual place
    std::vector<PointerEvent> out_;
};
