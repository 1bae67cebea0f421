/*
 * Checks the easing curves by sampling EaseValue. A table gives one row per curve, and the
 * parameterised test runs the same end point, known point and range checks on it. Separate tests
 * cover the overshoot parameter and the default curve.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Ease;
using engine::EaseValue;

struct EaseCase {
    Ease ease;
    const char* name;
    float quarter;   // value at t = 0.25
    float half;      // value at t = 0.5
    bool overshoot;  // leaves [0, 1] somewhere
};

class EaseCurveTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurveTest, EndsExactlyAndPassesItsKnownPoints) {
    const EaseCase c = GetParam();
    EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f) << c.name;
    EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f) << c.name;
    // Times outside [0, 1] are clamped to the ends: -0.5 gives exactly 0 and 1.5 exactly 1, even
    // for curves that overshoot in between.
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f) << c.name;
    EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f) << c.name;
    EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.quarter, 1e-4f) << c.name;
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-4f) << c.name;
    // Starting at the range's own limits, lo and hi move just when a sample leaves it. InBack
    // reaches -0.0877 at t = 0.5, so lo drops past the 1e-4 tolerance and the row must say true.
    float lo = 0, hi = 1;
    for (int i = 1; i < 1000; ++i) {
        const float v = EaseValue(c.ease, static_cast<float>(i) / 1000.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo < -1e-4f || hi > 1.0f + 1e-4f, c.overshoot) << c.name;
}

// The points follow from the curves' formulas: InQuad at 0.25 is 0.25² = 0.0625, and OutQuad is
// its mirror, 1 - 0.75² = 0.4375.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseCurveTest,
    ::testing::Values(EaseCase{Ease::Linear, "Linear", 0.25f, 0.5f, false},
                      EaseCase{Ease::InQuad, "InQuad", 0.0625f, 0.25f, false},
                      EaseCase{Ease::OutQuad, "OutQuad", 0.4375f, 0.75f, false},
                      EaseCase{Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f, false},
                      EaseCase{Ease::InCubic, "InCubic", 0.015625f, 0.125f, false},
                      EaseCase{Ease::OutCubic, "OutCubic", 0.578125f, 0.875f, false},
                      EaseCase{Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f, false},
                      EaseCase{Ease::InSine, "InSine", 0.0761205f, 0.2928932f, false},
                      EaseCase{Ease::OutSine, "OutSine", 0.3826834f, 0.7071068f, false},
                      EaseCase{Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f, false},
                      EaseCase{Ease::InBack, "InBack", -0.0641365f, -0.0876975f, true},
                      EaseCase{Ease::OutBack, "OutBack", 0.8174097f, 1.0876975f, true},
                      EaseCase{Ease::InOutBack, "InOutBack", -0.0996818f, 0.5f, true},
                      EaseCase{Ease::OutBounce, "OutBounce", 0.4726562f, 0.765625f, false},
                      EaseCase{Ease::OutElastic, "OutElastic", 0.7008444f, 0.9783663f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EaseTest, OutBackOvershootGrowsWithItsParameter) {
    // Highest of 999 samples strictly inside the range. With s = 0 the top sample is t = 0.999,
    // where a cubic arrival gives 1 - 0.001³, within the 1e-6 allowed.
    auto peak = [](float s) {
        float hi = 0;
        for (int i = 1; i < 1000; ++i)
            hi = std::max(hi, EaseValue(Ease::OutBack, static_cast<float>(i) / 1000.0f, s));
        return hi;
    };
    EXPECT_NEAR(peak(engine::kDefaultOvershoot), 1.1f, 2e-3f);  // the classic 10 %
    EXPECT_GT(peak(5.0f), 1.45f);
    EXPECT_NEAR(peak(0.0f), 1.0f, 1e-6f);  // no overshoot: an ordinary cubic arrival
}

TEST(EaseTest, TheProjectDefaultIsOutQuad) {
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

}  // namespace
