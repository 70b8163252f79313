#pragma once
// Dates as stored text: local time, "YYYY-MM-DD HH:MM:SS", to the second. The form
// does not depend on the device's regional settings, so a stored date always
// parses back to the same second (except inside the repeated hour when clocks go back).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace DateText {
using Clock = std::chrono::system_clock;

std::string Format(Clock::time_point t);
// Nothing when the text is not a valid date in that form.
std::optional<Clock::time_point> Parse(std::string_view text);
}  // namespace DateText
