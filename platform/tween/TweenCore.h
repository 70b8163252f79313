#pragma once
// Inside of the tween library: the common clock of every tween kind. Game code uses
// Tween.h; this header is for the manager and the tween kinds.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/engine/Math.h"

enum class LoopType { Restart, Yoyo, Incremental };

namespace tween_detail {

class Sequence;

// One tween's timing: delay, loops, ease, callbacks. Kinds fill in what a position means.
class Core {
public:
    explicit Core(float duration, Ease ease);
    virtual ~Core() = default;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Moves the play head to `t` seconds since the tween was created (delay included),
    // firing OnStart, OnUpdate and OnComplete on the way. Going backwards (inside a
    // yo-yo sequence) fires only OnUpdate.
    void Goto(double t);
    // Runs to the end now; endless tweens end after their current cycle.
    void Complete();
    // Kinds: capture start values (once per tween life) and write the value for eased
    // progress `e` of cycle `cycle` (counted from 0).
    virtual void Begin() {}
    virtual void Apply(int cycle, float e) = 0;
    // Swap start and end, jumping to the given end now (From()). Kinds without an end ignore it.
    virtual void MakeFrom() {}
    // Inside a sequence: forget OnStart/OnComplete having fired, for the next loop.
    virtual void ResetPass() { started = false; completed = false; }
    virtual Sequence* AsSequence() { return nullptr; }

    bool Alive() const { return !killed && (!alive || alive()); }
    double CycleCount() const { return loops < 0 ? 1 : loops; }  // endless counts one inside a sequence
    double TotalDuration() const { return delay + duration * CycleCount(); }

    // Options.
    uint64_t id = 0;
    float duration;
    float delay = 0;
    int loops = 1;  // cycles in all; -1 endless
    LoopType loopType = LoopType::Restart;
    Ease ease;
    bool relative = false;
    bool unscaled = false;
    const void* target = nullptr;
    std::string userId;
    std::function<void()> onStart, onUpdate, onComplete;
    std::function<bool()> alive;

    // State.
    double time = 0;
    bool begun = false;      // start values captured
    bool started = false;    // OnStart fired
    bool completed = false;  // OnComplete fired
    bool killed = false;
    bool paused = false;
    Sequence* parent = nullptr;
};

// Arithmetic the value tweens need; Color has none in Math.h.
inline float Add(float a, float b) { return a + b; }
inline float Sub(float a, float b) { return a - b; }
inline float Mul(float a, float s) { return a * s; }
inline Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
inline Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
inline Vector2 Mul(Vector2 a, float s) { return a * s; }
inline Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
inline Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
inline Vector3 Mul(Vector3 a, float s) { return a * s; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color Mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// A value read through a getter and written through a setter, from start to end.
template <class T>
class ValueTween : public Core {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration, Ease ease)
        : Core(duration, ease), get_(std::move(get)), set_(std::move(set)), end_(end) {}

    // Fixed start: does not read the getter (a plain value tween).
    void FixStart(T start) { start_ = start; fixedStart_ = true; }

    void Begin() override {
        if (fromDone_) return;  // From() already settled both ends
        if (!fixedStart_ && get_) start_ = get_();
        if (relative) end_ = Add(start_, end_);
    }
    void MakeFrom() override {
        if (fromDone_ || begun || !get_) return;
        T current = get_();
        T from = relative ? Add(current, end_) : end_;
        start_ = from;
        end_ = current;
        fromDone_ = true;
        set_(from);
    }
    void Apply(int cycle, float e) override {
        T diff = Sub(end_, start_);
        T base = loopType == LoopType::Incremental ? Add(start_, Mul(diff, float(cycle))) : start_;
        set_(Add(base, Mul(diff, e)));
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
    bool fixedStart_ = false;
    bool fromDone_ = false;
};

// Children placed on a time line, driven by the sequence's own play head.
class Sequence : public Core {
public:
    Sequence() : Core(0, Ease::Linear) {}
    void Insert(double at, std::unique_ptr<Core> child);
    void Apply(int cycle, float e) override;
    void ResetPass() override;
    Sequence* AsSequence() override { return this; }
    bool Empty() const { return children_.empty(); }
    template <class F>
    void ForEachChild(F&& f) const {
        for (auto& c : children_) f(*c.core);
    }

    double lastAt = 0;  // where the last child went, for Join

private:
    enum class Phase { Before, Running, After };
    struct Child {
        double at;
        std::unique_ptr<Core> core;
        Phase phase = Phase::Before;
    };
    void Drive(double from, double to);
    void Rewind();

    std::vector<Child> children_;
    double head_ = 0;
    int cycle_ = -1;
};

}  // namespace tween_detail
