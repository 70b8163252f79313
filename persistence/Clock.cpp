#include "persistence/Clock.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace Clock {
namespace {
struct State {
    enum class Mode { Device, Fixed, Running } mode = Mode::Device;
    TimePoint base{};              // Fixed: now; Running: now when the engine's real time was 0
    std::chrono::seconds offset{0};  // Advance() on the device clock
};
State& S() {
    static State s;
    return s;
}

std::time_t LocalMidnight(TimePoint t) {
    std::tm d = Local(t);
    d.tm_hour = 12;  // noon: a day that starts or ends with a clock change still counts once
    d.tm_min = d.tm_sec = 0;
    d.tm_isdst = -1;
    return std::mktime(&d);
}
}  // namespace

TimePoint Now() {
    const State& s = S();
    switch (s.mode) {
        case State::Mode::Fixed: return s.base;
        case State::Mode::Running: {
            const std::chrono::duration<double> run(Time::unscaledTime);
            return s.base + std::chrono::duration_cast<TimePoint::duration>(run);
        }
        case State::Mode::Device: break;
    }
    return std::chrono::system_clock::now() + s.offset;
}

std::tm Local(TimePoint t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    return local;
}

void Set(std::optional<TimePoint> t) {
    S() = State{};
    if (t) {
        S().mode = State::Mode::Fixed;
        S().base = *t;
    }
}

void RunFrom(TimePoint t) {
    S() = State{State::Mode::Running, t, {}};
}

void Advance(std::chrono::seconds d) {
    State& s = S();
    if (s.mode == State::Mode::Device) s.offset += d;
    else s.base += d;
}

int DaysBetween(TimePoint from, TimePoint to) {
    return static_cast<int>(std::lround(std::difftime(LocalMidnight(to), LocalMidnight(from)) / 86400.0));
}
}  // namespace Clock
