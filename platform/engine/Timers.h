#pragma once
// Timed routines of components (Component::DelayAction / RepeatAction). The engine
// resumes them once a frame, after Update.
#include <cstdint>
#include <functional>

#include "platform/engine/Object.h"

namespace Timers {
// A wait counts as over this close to its end: frame times are floats, and six frames of
// 1/60 s must end a 0.1 s wait, not leave a few nanoseconds over for a seventh.
inline constexpr double kDueSlack = 1e-5;

uint64_t Start(Component* owner, float delay, float interval, int count, std::function<void()> action,
               TimeKind kind);
void Cancel(uint64_t id);
bool IsPending(uint64_t id);
void CancelOwnedBy(const Component* owner);
void Tick();          // fire what is due this frame
void Clear();
}  // namespace Timers
