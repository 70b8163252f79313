#include "platform/engine/Timers.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Time.h"

namespace {
constexpr double kDueNextFrame = 1e-4;  // fires on the next frame in which time passes
using Timers::kDueSlack;

struct Timer {
    uint64_t id;
    ObjectId owner;
    double remaining;  // summed in double: a long wait of many frames drifts in float
    double interval;
    int runsLeft;
    TimeKind kind;
    long long createdFrame;
    std::function<void()> action;
    bool dead = false;
};

struct State {
    std::vector<Timer> timers;
    uint64_t nextId = 1;
};
State& S() {
    static State s;
    return s;
}
Timer* FindTimer(uint64_t id) {
    for (auto& t : S().timers)
        if (t.id == id && !t.dead) return &t;
    return nullptr;
}
}  // namespace

namespace Timers {
uint64_t Start(Component* owner, float delay, float interval, int count, std::function<void()> action,
               TimeKind kind) {
    if (count <= 0 || !action) return 0;
    Timer t{S().nextId++, owner ? owner->Id() : 0, delay, interval, count, kind, Time::frameCount, std::move(action)};
    S().timers.push_back(std::move(t));
    return S().timers.back().id;
}

void Cancel(uint64_t id) {
    if (Timer* t = FindTimer(id)) {
        t->dead = true;
        t->action = nullptr;
    }
}

bool IsPending(uint64_t id) { return id != 0 && FindTimer(id) != nullptr; }

void CancelOwnedBy(const Component* owner) {
    if (!owner) return;
    for (auto& t : S().timers)
        if (t.owner == owner->Id()) {
            t.dead = true;
            t.action = nullptr;
        }
}

void Tick() {
    auto& timers = S().timers;
    const size_t count = timers.size();  // routines started while firing wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        if (timers[i].dead || timers[i].createdFrame == Time::frameCount) continue;
        auto* owner = static_cast<Component*>(Object::FindById(timers[i].owner));
        if (timers[i].owner && (!owner || owner->IsDestroyPending() || !owner->gameObject() ||
                                !owner->gameObject()->activeInHierarchy())) {
            timers[i].dead = true;
            timers[i].action = nullptr;
            continue;
        }
        timers[i].remaining -= timers[i].kind == TimeKind::Game ? Time::deltaTime : Time::unscaledDeltaTime;
        if (timers[i].remaining > kDueSlack) continue;
        // A routine can fire several runs in one long frame only once: the next waits its interval.
        std::function<void()> action = timers[i].action;
        if (--timers[i].runsLeft <= 0) {
            timers[i].dead = true;
            timers[i].action = nullptr;
        } else {
            // Runs shorter than a frame come once a frame, without running up a debt that
            // would keep them firing once the time scale drops to 0.
            timers[i].remaining = std::max(timers[i].remaining + timers[i].interval, kDueNextFrame);
        }
        action();  // may start or cancel timers: `timers` may reallocate, so index only
    }
    std::erase_if(timers, [](const Timer& t) { return t.dead; });
}

void Clear() { S().timers.clear(); }
}  // namespace Timers
