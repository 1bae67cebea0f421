/*
 * Evaluates keyframed values by finding the two keys around a time and blending them, or holding
 * the end values outside the keys. EvaluateKeys works on plain arrays in which key i starts at
 * values[i * stride], so one routine serves single floats and values of several components.
 * AnimationCurve keeps its times sorted as keys are added, which the binary search relies on, and
 * evaluates itself with a stride of 1.
 */
#include "engine/anim/Curve.h"

#include <algorithm>

namespace engine {
namespace anim_detail {
namespace {

// The tangent at key i (per second) of one component: the slope between its neighbours, flat
// at the ends and at local extremes so that the curve never swings past a key.
float Tangent(const float* times, const float* values, int stride, size_t count, size_t i, int c) {
    if (i == 0 || i + 1 >= count) return 0.0f;
    const float prev = values[(i - 1) * stride + c];
    const float here = values[i * stride + c];
    const float next = values[(i + 1) * stride + c];
    // Equality counts as an extreme, so a plateau such as 0, 1, 1 stays flat. For values 0, 1, 4
    // at times 0, 1, 3 the slope is 4 / 3.
    if ((here >= prev && here >= next) || (here <= prev && here <= next)) return 0.0f;
    const float span = times[i + 1] - times[i - 1];
    return span > 0 ? (next - prev) / span : 0.0f;
}

}  // namespace

void EvaluateKeys(const float* times, const float* values, int stride, size_t count, float time,
                  Interpolation interpolation, float* out) {
    if (count == 0) {
        for (int c = 0; c < stride; ++c) out[c] = 1.0f;
        return;
    }
    if (count == 1 || time <= times[0]) {
        for (int c = 0; c < stride; ++c) out[c] = values[c];
        return;
    }
    if (time >= times[count - 1]) {
        for (int c = 0; c < stride; ++c) out[c] = values[(count - 1) * stride + c];
        return;
    }
    // The key at or before `time`.
    const size_t i = static_cast<size_t>(std::upper_bound(times, times + count, time) - times) - 1;
    // The early returns leave `time` strictly between the first and last key, so key i + 1 exists.
    // Among inner keys of equal time the search picks the last, which makes the value jump there.
    const float t0 = times[i], t1 = times[i + 1];
    const float span = t1 - t0;
    const float u = span > 0 ? (time - t0) / span : 1.0f;
    for (int c = 0; c < stride; ++c) {
        const float v0 = values[i * stride + c];
        const float v1 = values[(i + 1) * stride + c];
        switch (interpolation) {
            case Interpolation::Constant:
                out[c] = v0;
                break;
            case Interpolation::Linear:
                out[c] = v0 + (v1 - v0) * u;
                break;
            case Interpolation::Smooth: {
                // Tangents are per second, while u runs from 0 to 1 over the segment; multiplying
                // by span converts them.
                const float m0 = Tangent(times, values, stride, count, i, c) * span;
                const float m1 = Tangent(times, values, stride, count, i + 1, c) * span;
                const float u2 = u * u, u3 = u2 * u;
                // The cubic Hermite form: it gives v0 at u = 0 and v1 at u = 1. From 0 to 1 with
                // flat tangents, u = 0.25 yields 0.15625.
                out[c] = (2 * u3 - 3 * u2 + 1) * v0 + (u3 - 2 * u2 + u) * m0 +
                         (-2 * u3 + 3 * u2) * v1 + (u3 - u2) * m1;
                break;
            }
        }
    }
}

}  // namespace anim_detail

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe<float>> keys,
                               Interpolation interpolation)
    : interpolation_(interpolation) {
    for (const auto& k : keys) AddKey(k.time, k.value);
}

void AnimationCurve::AddKey(float time, float value) {
    // A key goes after those of equal time, so it adds a step instead of replacing one. The same
    // index serves both arrays and keeps them parallel.
    const size_t at =
        static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin());
    times_.insert(times_.begin() + static_cast<std::ptrdiff_t>(at), time);
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(at), value);
}

float AnimationCurve::Evaluate(float time) const {
    float out = 1.0f;
    anim_detail::EvaluateKeys(times_.data(), values_.data(), 1, times_.size(), time, interpolation_,
                              &out);
    return out;
}

}  // namespace engine
