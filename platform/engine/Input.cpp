#include "platform/engine/Input.h"

#include "platform/engine/Time.h"

namespace {
long long gBackFrame = -1;  // the frame a back key went down for
long long gBackPresses = 0;
}

namespace Input {
void SendKey(const KeyEvent& event) {
    // Engine::Frame counts the frame up as it starts, so events pumped now belong to the next one.
    if (event.isBack && event.down && !event.repeat) {
        gBackFrame = Time::frameCount + 1;
        ++gBackPresses;
    }
    if (InputSink* sink = Sink()) sink->OnKey(event);
}

bool BackKeyDown() { return gBackFrame == Time::frameCount; }
long long BackKeyPress() { return gBackPresses; }

void ForgetBackKey() { gBackFrame = -1; }
}  // namespace Input
