#include "engine/math/Quat.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Mat4.h"

namespace {

using engine::Quat;
using engine::Vec3;

void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Quat, EulerAppliesZThenXThenY) {
    // Z 90 turns +X into +Y; then X 90 turns +Y into +Z; then Y 90 turns +Z into +X.
    const Quat q = Quat::Euler(90, 90, 90);
    ExpectVec(q * Vec3{1, 0, 0}, {1, 0, 0});
    ExpectVec(Quat::Euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
    ExpectVec(Quat::Euler(90, 0, 0) * Vec3{0, 1, 0}, {0, 0, 1});
    ExpectVec(Quat::Euler(0, 90, 0) * Vec3{0, 0, 1}, {1, 0, 0});
}

struct EulerCase {
    Vec3 in;
    Vec3 readBack;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
    const auto& c = GetParam();
    const Vec3 out = Quat::Euler(c.in).EulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(out[i], 0.0f);
        EXPECT_LT(out[i], 360.0f);
    }
    ExpectVec(out, c.readBack, 2e-2f);
    // The read-back angles describe the same rotation.
    EXPECT_LT(Quat::Angle(Quat::Euler(out), Quat::Euler(c.in)), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{-90, 0, 0}, {270, 0, 0}}, EulerCase{{0, 0, -45}, {0, 0, 315}},
                      EulerCase{{0, 450, 0}, {0, 90, 0}}, EulerCase{{0, 0, 360}, {0, 0, 0}},
                      EulerCase{{30, -120, 200}, {30, 240, 200}},
                      // Beyond ±90 on X the same rotation reads back
                      // with X folded and Y, Z turned by 180.
                      EulerCase{{120, 0, 0}, {60, 180, 180}},
                      // Gimbal lock: all turn goes to Y.
                      EulerCase{{90, 30, 0}, {90, 30, 0}}));

TEST(Mat4, InverseUndoesTRS) {
    const engine::Mat4 m = engine::Mat4::TRS({1, 2, 3}, Quat::Euler(10, 50, 80), {2, 3, 4});
    const Vec3 p{0.5f, -2, 7};
    ExpectVec(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}

TEST(Node, WorldAndLocalPlacementThroughParents) {
    engine::Engine e;
    auto& parent = e.CreateObject("parent");
    auto& child = e.CreateObject("child", &parent);
    parent.GetNode().SetPosition({10, 0, 0});
    parent.GetNode().SetEulerAngles({0, 0, 90});
    parent.GetNode().SetLocalScale({2, 2, 2});
    child.GetNode().SetLocalPosition({1, 0, 0});
    ExpectVec(child.GetNode().Position(), {10, 2, 0});
    ExpectVec(child.GetNode().EulerAngles(), {0, 0, 90});
    ExpectVec(child.GetNode().LossyScale(), {2, 2, 2});

    child.GetNode().SetPosition({10, 4, 0});
    ExpectVec(child.GetNode().LocalPosition(), {2, 0, 0});

    // Reparenting keeps the world placement, or the local one on request.
    child.GetNode().SetParent(nullptr, true);
    ExpectVec(child.GetNode().Position(), {10, 4, 0});
    ExpectVec(child.GetNode().LocalScale(), {2, 2, 2});
    child.GetNode().SetParent(&parent.GetNode(), false);
    ExpectVec(child.GetNode().LocalPosition(), {10, 4, 0});
}

}  // namespace
