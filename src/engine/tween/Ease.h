#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the
// way its value has moved. The curves are the usual ones of game tween libraries.

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

// The ease of every tween that names none. OutQuad (fast start, gentle arrival) is the default
// of the tween library that games of this kind are usually written against, so timings tuned
// there look the same here. Sequences themselves always run on linear time.
constexpr Ease kDefaultEase = Ease::OutQuad;

// How far the back curves overshoot: 1.70158 gives the classic 10 % overshoot of OutBack.
constexpr float kDefaultOvershoot = 1.70158f;

// The eased share for progress t in [0, 1]. `overshootOrAmplitude` is the overshoot of the back
// curves and the amplitude of OutElastic (values below 1 count as 1 there); `period` is the
// period of OutElastic in units of the whole tween (0 means the usual 0.3). Every curve gives
// exactly 0 at t = 0 and exactly 1 at t = 1.
float EaseValue(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
                float period = 0.0f);

}  // namespace engine
