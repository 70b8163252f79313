#pragma once
// Following a moving target step by step, for code that moves things in its own
// per-step calls (physics steps) rather than through the tween manager.
#include <cmath>

#include "platform/tween/Ease.h"
#include "platform/engine/Math.h"

// An eased chase: starts where the value stood at the first Step and lands on the
// target `duration` seconds later, wherever the target has moved by then. T is float,
// Vector2 or Vector3.
template <class T>
class SmoothFollow {
public:
    explicit SmoothFollow(float duration = 1.0f, Ease ease = Ease::InSine) : duration_(duration), ease_(ease) {}

    T Step(T current, T target, float dt) {
        if (!running_) {
            start_ = current;
            running_ = true;
        }
        elapsed_ += dt;
        const float t = duration_ > 0 ? elapsed_ / duration_ : 1.0f;
        return start_ + (target - start_) * Easing::Evaluate(ease_, t);
    }
    bool Arrived() const { return running_ && elapsed_ >= duration_; }
    void Reset() { running_ = false; elapsed_ = 0; }

private:
    float duration_;
    Ease ease_;
    T start_{};
    float elapsed_ = 0;
    bool running_ = false;
};

// Moves `current` toward `target` by `share` of the gap per `referenceStep` seconds,
// compounded for other steps, so the path is the same at any frame rate.
template <class T>
T FollowStep(T current, T target, float share, float dt, float referenceStep = 0.02f) {
    const float s = Mathf::Clamp01(share);
    const float k = s >= 1 ? 1.0f : 1.0f - std::pow(1.0f - s, dt / referenceStep);
    return current + (target - current) * k;
}
