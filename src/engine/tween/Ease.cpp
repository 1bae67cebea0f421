/*
 * Maps a tween's linear progress to its eased share through one switch of closed formulas.
 * Progress at or beyond 0 and 1 is answered first, so the formulas see only values in between and
 * both ends are exact. The back curves read s as their overshoot, while OutElastic reads it as its
 * amplitude. Nothing is kept between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Vec.h"

namespace engine {
namespace {

// Four parabolas joined end to end. From the second on, t is measured from the middle of its
// piece, where the dip is lowest: 0.5 becomes about -0.045 and gives about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t, float s, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InBack:
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            const float k = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
            u -= 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::OutElastic: {
            const float p = period > 0.0f ? period : 0.3f;
            const float a = s < 1.0f ? 1.0f : s;
            // The phase makes the curve leave from 0: at t = 0 the sine is -1/a, which the
            // amplitude turns into -1. An amplitude below 1 would be outside the domain of asin.
            const float phase = p / (2.0f * kPi) * std::asin(1.0f / a);
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t - phase) * (2.0f * kPi) / p) + 1.0f;
        }
    }
    return t;
}

}  // namespace engine
