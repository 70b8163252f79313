/*
 * Turns linear progress into eased progress by closed formulas and finds a curve by its name in a
 * constant table. Evaluate clamps its input first, so the formulas only have to hold on [0, 1].
 * Bounce and elastic are written once, in their Out form: In is that curve turned half a turn, 1 -
 * f(1 - t), and InOut joins half-size copies of both at t = 0.5.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <utility>

#include "platform/engine/Math.h"

namespace {
constexpr float kBack = 1.70158f;            // the usual overshoot: about 10 %
// InOutBack draws each half at half height. This constant overshoots by about 20 %, which halves
// to the same 10 %.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;        // share of the duration per swing

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    // Shifting t to the middle of the arc makes its lowest point the added constant: t = 1.5 /
    // 2.75 gives 0.75, and both edges of the arc reach 1.
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    if (t <= 0) return 0;
    // Pinned because the formula ends slightly off: at t = 1 it gives about 1.0005.
    if (t >= 1) return 1;
    constexpr float c = 2 * Mathf::PI / kElasticPeriod;
    return std::pow(2.0f, -10 * t) * std::sin((t - kElasticPeriod / 4) * c) + 1;
}

constexpr std::pair<std::string_view, Ease> kNames[] = {
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},         {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
    {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},         {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},     {"OutBounce", Ease::OutBounce},     {"InOutBounce", Ease::InOutBounce},
    {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
};
}  // namespace

namespace Easing {
float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    const float half = Mathf::PI / 2;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * half);
        case Ease::OutSine: return std::sin(t * half);
        case Ease::InOutSine: return (1 - std::cos(t * Mathf::PI)) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
        case Ease::InOutCubic: { float u = 1 - t; return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u; }
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: { float u = t - 1; return 1 + u * u * ((kBack + 1) * u + kBack); }
        case Ease::InOutBack: {
            float u = 2 * t;
            if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            // The second half runs u from -1 to 0; at t = 0.5 it gives (-1 + 2) / 2 = 0.5, where
            // the first half ends.
            u -= 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::InElastic: return 1 - OutElastic(1 - t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic:
            return t < 0.5f ? (1 - OutElastic(1 - 2 * t)) / 2 : (1 + OutElastic(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which then runs linear.
    return t;
}

bool Parse(std::string_view name, Ease& out) {
    // The match is exact, case included.
    for (const auto& [n, e] : kNames)
        if (n == name) { out = e; return true; }
    return false;
}
}  // namespace Easing
