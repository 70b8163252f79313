#pragma once
// "Now" for the game's calendar rules: the device's local date and time.
//
// Tests fix it at a chosen moment and move it on (Set, Advance), so a new day or the
// end of an hour-long countdown is a step, not a wait. `--now` starts a whole run at a
// chosen moment: from there the clock runs with the engine's real time, which headless
// is the fixed step, so the same run gives the same dates.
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
// Now() is `t` plus the engine's real (unscaled) seconds since it started.
void RunFrom(TimePoint t);
// Moves Now() by `d` (either way) whatever mode it is in.
void Advance(std::chrono::seconds d);
// Whole local calendar days from `from`'s date to `to`'s (negative when `to` is earlier).
int DaysBetween(TimePoint from, TimePoint to);
}  // namespace Clock
