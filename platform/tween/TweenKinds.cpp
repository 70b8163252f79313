// The tween kinds: value, shake, punch, typing, delayed call, sequence.
#include <algorithm>
#include <cmath>

#include "platform/engine/Random.h"
#include "platform/tween/Tween.h"

namespace tween_detail {

// ---- sequence --------------------------------------------------------------

void Sequence::Insert(double at, std::unique_ptr<Core> child) {
    // The end comes from the child's options as they are at this moment: placed at 1 with delay
    // 0.5, duration 2 and 3 loops, it is 1 + 0.5 + 6 = 7.5. An endless child counts one cycle,
    // which keeps the sequence's length finite.
    const double end = at + child->TotalDuration();
    // Children stay sorted by start time, which lets Drive stop at the first one still ahead.
    // upper_bound places a child behind those with the same start, so equal starts run in
    // insertion order.
    auto pos = std::upper_bound(children_.begin(), children_.end(), at,
                                [](double a, const Child& c) { return a < c.at; });
    children_.insert(pos, Child{at, std::move(child)});
    lastAt = at;
    duration = std::max(duration, static_cast<float>(end));
}

// Turns eased progress into a head position in seconds and drives the children from the old head
// to it. `cycle_` is -1 before the first pass, so that pass has no earlier cycle to finish. In a
// yo-yo the odd cycles run from `duration` back to 0.
void Sequence::Apply(int cycle, float e) {
    const double head = double(e) * duration;
    if (cycle != cycle_) {
        auto backward = [this](int c) { return loopType == LoopType::Yoyo && c % 2 == 1; };
        if (cycle_ >= 0) {
            // Finish the cycle being left, so nothing in it is skipped.
            Drive(head_, backward(cycle_) ? 0 : duration);
            // A child's callback may have killed the sequence during Drive; no further child may
            // be touched then.
            if (killed) return;
            if (!backward(cycle)) {
                if (loopType == LoopType::Yoyo) {
                    // The backward cycle has already brought the values to their starts, so only
                    // the fired flags need clearing.
                    for (auto& c : children_) c.core->ResetPass();
                } else {
                    // The head jumps from the end to 0 here, so the children must first be put
                    // back to their starts.
                    Rewind();
                }
                head_ = 0;
            } else {
                head_ = duration;
            }
        }
        cycle_ = cycle;
    }
    Drive(head_, head);
    head_ = head;
}

// `from` only gives the direction; each child's phase tells whether it still has work. A child the
// head jumps right over still gets one Goto to its end, so short children are not lost in a long
// frame.
void Sequence::Drive(double from, double to) {
    if (to >= from) {
        for (auto& c : children_) {
            if (killed) return;
            if (c.at > to) break;
            if (c.phase == Phase::After || c.core->killed) continue;
            if (!c.core->Alive()) {
                c.core->killed = true;  // silently; the id goes when the sequence does
                continue;
            }
            const double end = c.at + c.core->TotalDuration();
            // Local time is cut at the child's end. For a child at 2 lasting 1.5, a head of 3
            // gives Goto(1) and Running; a head of 5 gives Goto(1.5) and After.
            c.core->Goto(std::min(to, end) - c.at);
            c.phase = to >= end ? Phase::After : Phase::Running;
        }
    } else {
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
            auto& c = *it;
            if (killed) return;
            if (c.phase == Phase::Before || c.core->killed) continue;
            const double end = c.at + c.core->TotalDuration();
            // The head has not yet come back into this child, so its end value stands.
            if (to >= end) continue;
            if (!c.core->Alive()) {
                c.core->killed = true;
                continue;
            }
            c.core->Goto(std::max(0.0, to - c.at));
            // For the child at 2 lasting 1.5, going back to 3 gives Goto(1) and Running; going
            // back to 1 gives Goto(0) and Before, ready to be played forward again.
            c.phase = to <= c.at ? Phase::Before : Phase::Running;
        }
    }
}

void Sequence::Rewind() {
    // Latest first, so a value two children share ends at the earliest one's start.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (killed) return;
        // Children still in Before have no progress to undo in this pass, so their setters are
        // left alone.
        if (it->phase != Phase::Before && !it->core->killed && it->core->Alive()) it->core->Goto(0);
        it->phase = Phase::Before;
    }
    // Done after all values are back, so the next pass can fire OnStart and OnComplete again. A
    // nested sequence also rewinds its own children here.
    for (auto& c : children_) c.core->ResetPass();
}

// An outer sequence calls this between loops. With `cycle_` at -1 the next Apply counts as a first
// pass; `begun` stays as it is, so captured start values survive.
void Sequence::ResetPass() {
    Core::ResetPass();
    Rewind();
    head_ = 0;
    cycle_ = -1;
}

namespace {

// ---- shake and punch -------------------------------------------------------

Vector3 ToV3(float v) { return {0, 0, v}; }
Vector3 ToV3(Vector2 v) { return {v.x, v.y, 0}; }
Vector3 ToV3(Vector3 v) { return v; }
// The reverse of ToV3: a float travels in z, so one waypoint type serves all three value types.
template <class T>
T FromV3(Vector3 v) {
    if constexpr (std::is_same_v<T, float>) return v.z;
    else if constexpr (std::is_same_v<T, Vector2>) return v.xy();
    else return v;
}

// `vibrato` counts swings per second: 10 over 0.5 s gives 5. The minimum of 2 also keeps the
// shake's fade from dividing by n - 1 = 0.
int Swings(int vibrato, float duration) {
    return std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * duration)));
}

// Waypoints drawn once, at creation, so a seeded run shakes the same way every time.
// Each jolt heads roughly back the way the last one came (180 degrees, give or take
// `randomness`); the last waypoint is the start itself.
template <class T>
class ShakeTween : public Core {
public:
    ShakeTween(std::function<T()> get, std::function<void(T)> set, float duration, T strength, int vibrato,
               float randomness, bool fadeOut)
        : Core(duration, Ease::Linear), get_(std::move(get)), set_(std::move(set)) {
        const Vector3 s = ToV3(strength);
        const int n = Swings(vibrato, duration);
        randomness = Mathf::Clamp(randomness, 0, 180);
        // The loop below stops one short, so the last entry stays zero and the value ends where it
        // started.
        points_.resize(n);
        const float first = Random::Range(0.0f, 360.0f);
        float angle = first;
        for (int i = 0; i < n - 1; ++i) {
            if (i > 0) angle += 180 + Random::Range(-randomness, randomness);
            // With n = 5 the four jolts fade as 1, 0.75, 0.5 and 0.25.
            const float decay = fadeOut ? float(n - 1 - i) / float(n - 1) : 1.0f;
            // `turn` leaves out the random first heading, so a float shake opens at its full
            // strength, cos(0) = 1, and swings to about -1 next when randomness is small.
            const float a = angle * Mathf::Deg2Rad, turn = (angle - first) * Mathf::Deg2Rad;
            points_[i] = Vector3{s.x * std::cos(a), s.y * std::sin(a), s.z * std::cos(turn)} * decay;
        }
    }
    void Begin() override { start_ = get_(); }
    void Apply(int, float e) override {
        const int n = static_cast<int>(points_.size());
        const float x = e * n;
        // At e = 1, x equals n and would index past the end; held at n - 1, the step fraction
        // becomes 1 and the offset is the final zero. With n = 5 and e = 0.5, x is 2.5: halfway
        // from points_[1] to points_[2].
        const int k = std::min(static_cast<int>(x), n - 1);
        const Vector3 a = k == 0 ? Vector3{} : points_[k - 1];
        const Vector3 b = points_[k];
        const Vector3 offset = a + (b - a) * Easing::Evaluate(Ease::InOutSine, x - k);
        set_(Add(start_, FromV3<T>(offset)));
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    std::vector<Vector3> points_;
};

// Out to the punch at once, then damped swings; `elasticity` scales the swings past the start.
template <class T>
class PunchTween : public Core {
public:
    PunchTween(std::function<T()> get, std::function<void(T)> set, T punch, float duration, int vibrato,
               float elasticity)
        : Core(duration, Ease::Linear), get_(std::move(get)), set_(std::move(set)), punch_(punch),
          halfSwings_(Swings(vibrato, duration)), elasticity_(Mathf::Clamp01(elasticity)) {}
    void Begin() override { start_ = get_(); }
    void Apply(int, float e) override {
        // With 5 half swings and elasticity 0.5, e = 0.1 gives 1 * 0.9 = 0.9 of the punch, and e =
        // 0.3 gives -1 * 0.5 * 0.7 = -0.35. The factor 1 - e brings the value back to its start at
        // e = 1.
        float w = std::sin(Mathf::PI * halfSwings_ * e);
        if (w < 0) w *= elasticity_;
        set_(Add(start_, Mul(punch_, w * (1 - e))));
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T punch_;
    int halfSwings_;
    float elasticity_;
};

// ---- typing --------------------------------------------------------------

class TypingTween : public Core {
public:
    TypingTween(std::function<void(const std::string&)> set, std::string text, float duration)
        : Core(duration, Ease::Linear), set_(std::move(set)), text_(std::move(text)) {
        // A code point starts at every byte that is not a continuation byte (10xxxxxx).
        for (size_t i = 1; i < text_.size(); ++i)
            if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ends_.push_back(i);
        // The loop records an end only when the next code point begins, so the last one is added
        // here. A one-byte letter followed by a two-byte one gives ends 1 and 3.
        if (!text_.empty()) ends_.push_back(text_.size());
        shown_.reserve(text_.size());
    }
    void Apply(int, float e) override {
        const int n = static_cast<int>(ends_.size());
        // Code point i shows once progress passes (i - 1) / n, so the whole text stays up
        // for the last share of each cycle (looping dots reach "..."). The nudge keeps
        // 0.3 of 10 from reading as 3.0001.
        const int k = std::clamp(static_cast<int>(std::ceil(e * n - 1e-4f)), 0, n);
        // The setter runs only when the visible count changes. The initial -1 matches no count, so
        // the first Apply writes even an empty string.
        if (k == shownCount_) return;
        shownCount_ = k;
        shown_.assign(text_, 0, k ? ends_[k - 1] : 0);
        set_(shown_);
    }

private:
    std::function<void(const std::string&)> set_;
    std::string text_;
    std::vector<size_t> ends_;  // byte end of each code point
    std::string shown_;
    int shownCount_ = -1;
};

// Writes no value: its duration is the wait, and the action sits in `onComplete`.
class CallTween : public Core {
public:
    explicit CallTween(float seconds) : Core(seconds, Ease::Linear) {}
    void Apply(int, float) override {}
};

}  // namespace
}  // namespace tween_detail

using namespace tween_detail;

// ---- factories -------------------------------------------------------------

template <TweenValue T>
TweenHandle TweenManager::To(TweenGetter<T> get, TweenSetter<T> set, T end, float duration) {
    return Add(std::make_unique<ValueTween<T>>(std::move(get), std::move(set), end, duration, TweenDefaults{}.ease));
}

template <TweenVector T>
TweenHandle TweenManager::Shake(TweenGetter<T> get, TweenSetter<T> set, float duration,
                                T strength, int vibrato, float randomness, bool fadeOut) {
    return Add(std::make_unique<ShakeTween<T>>(std::move(get), std::move(set), duration, strength, vibrato,
                                               randomness, fadeOut));
}

template <TweenVector T>
TweenHandle TweenManager::Punch(TweenGetter<T> get, TweenSetter<T> set, T punch,
                                float duration, int vibrato, float elasticity) {
    return Add(std::make_unique<PunchTween<T>>(std::move(get), std::move(set), punch, duration, vibrato, elasticity));
}

// The templates are defined in this .cpp, so other translation units can link only against the
// types instantiated here. A new value type needs a line below; Color gets To but neither Shake
// nor Punch.
#define TWEEN_VALUE(T) template TweenHandle TweenManager::To<T>(TweenGetter<T>, TweenSetter<T>, T, float);
#define TWEEN_VECTOR(T)                                                                                 \
    template TweenHandle TweenManager::Shake<T>(TweenGetter<T>, TweenSetter<T>, float, T, int, float, bool); \
    template TweenHandle TweenManager::Punch<T>(TweenGetter<T>, TweenSetter<T>, T, float, int, float);
TWEEN_VALUE(float)
TWEEN_VALUE(Vector2)
TWEEN_VALUE(Vector3)
TWEEN_VALUE(Color)
TWEEN_VECTOR(float)
TWEEN_VECTOR(Vector2)
TWEEN_VECTOR(Vector3)
#undef TWEEN_VALUE
#undef TWEEN_VECTOR

TweenHandle TweenManager::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // There is no getter, so FixStart supplies the start and MakeFrom returns without swapping the
    // ends. If the tween is made relative, Begin still adds the start: from 2 to 5 then ends at 7.
    auto t = std::make_unique<ValueTween<float>>(nullptr, std::move(onValue), to, duration, TweenDefaults{}.ease);
    t->FixStart(from);
    return Add(std::move(t));
}

TweenHandle TweenManager::Typing(std::function<void(const std::string&)> set, std::string text, float duration) {
    return Add(std::make_unique<TypingTween>(std::move(set), std::move(text), duration));
}

TweenHandle TweenManager::DelayedCall(float seconds, std::function<void()> action) {
    auto t = std::make_unique<CallTween>(seconds);
    t->onComplete = std::move(action);
    return Add(std::move(t));
}

// The type is qualified because inside this method plain `Sequence` names the method itself. The
// sequence starts with zero duration and grows with each Insert.
SequenceHandle TweenManager::Sequence() {
    return SequenceHandle(Add(std::make_unique<tween_detail::Sequence>()).Id());
}
