#pragma once
// Timed routines of components (Component::DelayAction / RepeatAction). The engine
// resumes them once a frame, after Update.
#include <cstdint>
#include <functional>

#include "platform/Object.h"

namespace Timers {
uint64_t Start(Component* owner, float delay, float interval, int count, std::function<void()> action,
               TimeKind kind);
void Cancel(uint64_t id);
bool IsPending(uint64_t id);
void CancelOwnedBy(const Component* owner);
void Tick();          // fire what is due this frame
void Clear();
size_t PendingCount();
}  // namespace Timers
