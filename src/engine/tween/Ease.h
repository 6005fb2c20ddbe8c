#pragma once
// Easing curves: map the linear progress t in [0, 1] of a tween to the progress of its value.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad, // the library's default
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
};

// The eased progress at t. Every curve gives 0 at t = 0 and 1 at t = 1; OutBack overshoots on the way.
float EaseValue(Ease ease, float t);

} // namespace engine
