#pragma once
// Pointer and key events from the app loop, handed to the one installed InputSink.
// Mouse buttons and touches both arrive as pointers; positions are screen points
// (pixels, origin bottom-left, y up), the same as Camera's.
#include <string>

#include "platform/engine/Math.h"

struct PointerEvent {
    enum class Type { Down, Up, Move };
    Type type = Type::Move;
    int pointerId = 0;   // 0 for the mouse, 1 + finger index for touches
    Vector2 position;
    bool pressed = false;  // the pointer is down (moves with no button held have false)
};

struct KeyEvent {
    bool down = true;
    bool repeat = false;   // held down, auto-repeating
    std::string name;      // "Space", "Escape", "A", "Left", ...
    bool isBack = false;   // the phone's back key, or Escape on the desktop
};

class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void OnPointer(const PointerEvent& /*event*/) {}
    virtual void OnKey(const KeyEvent& /*event*/) {}
};

namespace Input {
void SetSink(InputSink* sink);  // null removes it; the sink must outlive its installation
InputSink* Sink();
// The app loop's way in for keys: notes a back key going down, then hands the event to the sink.
void SendKey(const KeyEvent& event);
// True during the frame that follows a back key going down (events are pumped before the
// frame runs), for screens that poll the back key whoever the sink is.
bool BackKeyDown();
// Which press BackKeyDown() is about: numbers go up with each press and are never given twice
// (not even after Time::Reset), so "this press was handled" cannot match a later one.
long long BackKeyPress();
// The clock starts again at frame 0 (Time::Reset): a press noted for a frame of the old count goes.
void ForgetBackKey();
}  // namespace Input
