#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress, 0 at t = 0 and
// 1 at t = 1 (Back and Elastic overshoot in between). Input outside [0, 1] is clamped.
#include <string_view>

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
};

namespace Easing {
float Evaluate(Ease ease, float t);
// Name as written in data files ("OutQuad"); false, and `out` untouched, when unknown.
bool Parse(std::string_view name, Ease& out);
}  // namespace Easing
