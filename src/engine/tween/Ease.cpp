/*
 * Evaluates one closed-form curve per enumerator, without state or clamping, so a t outside [0, 1]
 * extrapolates.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

float EaseValue(Ease ease, float t) {
    constexpr float halfPi = std::numbers::pi_v<float> / 2.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad: {
        const float u = t * 2.0f;
        if (u < 1.0f) {
            return 0.5f * u * u;
        }
        // Continues the first half from 0.5 at u = 1; t = 0.75 gives u = 1.5 and 0.875.
        return -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
    }
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
        float u = t * 2.0f;
        if (u < 1.0f) {
            return 0.5f * u * u * u;
        }
        u -= 2.0f;
        return 0.5f * (u * u * u + 2.0f);
    }
    case Ease::InSine:
        return 1.0f - std::cos(t * halfPi);
    case Ease::OutSine:
        return std::sin(t * halfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f);
    case Ease::OutBack: {
        constexpr float s = 1.70158f;
        const float u = t - 1.0f;
        // The constant s sets the overshoot: t = 0.5 already gives about 1.088.
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    }
    // Reached only by a value that is none of the enumerators.
    return t;
}

} // namespace engine
