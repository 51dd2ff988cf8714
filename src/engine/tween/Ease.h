#pragma once

#include <string_view>

namespace engine {

// The easing functions of tweens: each maps normalised time 0..1 to progress, 0 at 0 and 1 at 1
// (Back and Elastic overshoot on the way).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Progress at normalised time `t` (clamped to 0..1); exactly 0 at 0 and 1 at 1 for every ease.
float EaseValue(Ease ease, float t);
std::string_view EaseName(Ease ease);

// The ease a tween uses when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

}  // namespace engine
