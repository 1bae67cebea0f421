#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lockkey/CorrectLineController.h"
#include "lockkey/EmissionAnimationController.h"
#include "lockkey/LockKeyRig.h"
#include "support/FreshStore.h"

namespace {

using SOE = SceneObjectExtensions;
constexpr float kSpacing = LockController::kPinSpacing;

class LockControllerTest : public FreshStore {
protected:
    LockKeyRig rig;
};

// --- Layout -------------------------------------------------------------------------------------

struct LayoutCase {
    int pins;
    std::vector<float> offsets;  // from 0.58, per pin
    float cylinderWidth;
};

class PinLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PinLayout, PinsStandAtTheirOffsetsAndTheCylinderSpansThem) {
    const LayoutCase& c = GetParam();
    LockKeyRig rig;
    engine::SceneObject& l = rig.e.Instantiate(*rig.e.LoadTemplate(content::kFixedLockPath));
    auto& lock = *l.GetComponent<LockController>();
    const float bodyWidth = lock.GetWidth();
    lock.Setup(c.pins);
    const auto pins = lock.LockPinControllers();
    ASSERT_EQ(pins.size(), c.offsets.size());
    for (size_t i = 0; i < pins.size(); ++i)
        EXPECT_FLOAT_EQ(SOE::GetLocalPositionX(pins[i]->GetGameObject()), 0.58f - c.offsets[i])
            << "pin " << i;
    EXPECT_FLOAT_EQ(SOE::GetLocalScaleX(*lock._mCylinderContainerObject),
                    c.cylinderWidth / bodyWidth);
    // The body stretches with the cylinder: the lock's width is the cylinder's.
    EXPECT_NEAR(lock.GetWidth(), c.cylinderWidth, 1e-5);
}

std::vector<float> Evenly(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<float>(i) * kSpacing);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PinLayout,
    ::testing::Values(LayoutCase{1, {0.3418124f}, 0.9336248f},
                      LayoutCase{2, {0.1709062f, 0.5127186f}, 0.9336248f},
                      LayoutCase{3, {0.1709062f, 0.3418124f, 0.5127186f}, 0.9336248f},
                      LayoutCase{4, {0.0854531f, 0.2563593f, 0.4272655f, 0.5981717f}, 0.9336248f},
                      LayoutCase{5, Evenly(5), 0.9336248f}, LayoutCase{6, Evenly(6), 5 * kSpacing + 0.25f},
                      LayoutCase{10, Evenly(10), 9 * kSpacing + 0.25f}),
    [](const auto& info) { return std::to_string(info.param.pins) + "Pins"; });

// --- Solving ------------------------------------------------------------------------------------

TEST_F(LockControllerTest, EveryPinIsCorrectAtTheKeysCorrectPositionAndNoneAtItsStart) {
    rig.Build(6, 8);
    rig.host.RunFrame();
    EXPECT_EQ(rig.CorrectCount(), 0);
    rig.SlideTo(rig.key->CorrectPositionX());
    rig.host.RunFrame();
    EXPECT_EQ(rig.CorrectCount(), 6);
}

}  // namespace
