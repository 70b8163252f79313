#pragma once
// "Now" for the game's calendar rules: the device's local date and time. Tests fix it
// at a chosen moment so that day changes and play times can be set up.
#include <chrono>
#include <ctime>
#include <optional>

namespace Clock {
using TimePoint = std::chrono::system_clock::time_point;

TimePoint Now();
// `t` as local calendar date and time (tm_mday is the day of the month, 1 to 31).
std::tm Local(TimePoint t);
// Fixes Now() at `t`; nullopt gives the device's clock back.
void Set(std::optional<TimePoint> t);
}  // namespace Clock
