#include "persistence/Clock.h"

namespace Clock {
namespace {
std::optional<TimePoint>& Fixed() {
    static std::optional<TimePoint> fixed;
    return fixed;
}
}  // namespace

TimePoint Now() { return Fixed() ? *Fixed() : std::chrono::system_clock::now(); }

std::tm Local(TimePoint t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    return local;
}

void Set(std::optional<TimePoint> t) { Fixed() = t; }
}  // namespace Clock
