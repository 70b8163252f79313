#include "persistence/DateText.h"

#include <chrono>
#include <ctime>

#include "persistence/Clock.h"

namespace DateText {
std::string Format(Clock::time_point t) {
    const std::tm local = ::Clock::Local(t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

std::optional<Clock::time_point> Parse(std::string_view text) {
    // Exactly "dddd-dd-dd dd:dd:dd".
    constexpr std::string_view shape = "0000-00-00 00:00:00";
    if (text.size() != shape.size()) return std::nullopt;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '0' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    auto num = [&](size_t at, size_t len) {
        int v = 0;
        for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    std::tm local{};
    local.tm_year = num(0, 4) - 1900;
    local.tm_mon = num(5, 2) - 1;
    local.tm_mday = num(8, 2);
    local.tm_hour = num(11, 2);
    local.tm_min = num(14, 2);
    local.tm_sec = num(17, 2);
    local.tm_isdst = -1;
    if (local.tm_mon > 11 || local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 59) return std::nullopt;
    const std::tm asked = local;
    const std::time_t secs = std::mktime(&local);
    if (secs == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime normalises 2024-02-31 into March; such a text is no date of ours.
    if (local.tm_mday != asked.tm_mday || local.tm_mon != asked.tm_mon || local.tm_year != asked.tm_year)
        return std::nullopt;
    // The clock counts in fine steps and reaches only a few centuries either side of 1970:
    // a date beyond it would wrap round into the past.
    using namespace std::chrono;
    const auto reach = duration_cast<seconds>(Clock::time_point::max().time_since_epoch()).count();
    if (secs >= reach || secs <= -reach) return std::nullopt;
    return Clock::from_time_t(secs);
}
}  // namespace DateText
