#pragma once
// Keyframed curves: a value given at a few times and interpolated between them, as clips and
// particle modules use them.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

enum class Interpolation : uint8_t {
    Linear,    // straight lines between keys
    Constant,  // each key holds until the next one (steps)
    Smooth,    // cubic through the keys with automatic tangents that never overshoot them
};

template <class T>
struct Keyframe {
    float time = 0;
    T value{};
};

// A float curve. Before its first key it holds the first value, after its last the last one; an
// empty curve is 1 everywhere (a neutral multiplier).
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe<float>> keys,
                   Interpolation interpolation = Interpolation::Linear);

    static AnimationCurve Constant(float value) { return AnimationCurve({{0, value}}); }
    static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
        return AnimationCurve({{t0, v0}, {t1, v1}});
    }

    void AddKey(float time, float value);
    float Evaluate(float time) const;
    size_t KeyCount() const { return times_.size(); }
    float LastTime() const { return times_.empty() ? 0.0f : times_.back(); }

private:
    std::vector<float> times_;
    std::vector<float> values_;
    Interpolation interpolation_ = Interpolation::Linear;
};

namespace anim_detail {
// Evaluates `count` keys of `stride` floats each (times ascending) at `time` into `out`.
void EvaluateKeys(const float* times, const float* values, int stride, size_t count, float time,
                  Interpolation interpolation, float* out);
}  // namespace anim_detail

}  // namespace engine
