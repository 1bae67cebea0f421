#include "engine/physics/HingeJoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::HingeJoint;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vec3;

constexpr float kStep = 0.02f;

struct TouchCounter final : engine::Component, engine::PhysicsListener {
    int touches = 0;
    void OnCollisionEnter(const engine::Collision&) override { ++touches; }
};

class HingeJointTest : public ::testing::Test {
protected:
    // A small ball at `at` on a hinge about z whose anchor is `anchor` in the ball's space.
    SceneObject& Bob(Vec3 at, Vec3 anchor, Rigidbody* connected = nullptr) {
        SceneObject& o = e.CreateObject("bob");
        o.GetNode().SetPosition(at);
        o.AddComponent<SphereCollider>(Vec3{}, 0.1f);
        o.AddComponent<Rigidbody>();
        HingeJoint& j = o.AddComponent<HingeJoint>();
        j.SetAnchor(anchor);
        j.SetAxis({0, 0, 1});
        j.SetConnectedBody(connected);
        return o;
    }

    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    PhysicsWorld& world = e.GetService<PhysicsWorld>();
};

TEST_F(HingeJointTest, PendulumSwingsAboutItsAxisAndKeepsItsLength) {
    // Released level with its pivot at the world origin, one unit away.
    SceneObject& bob = Bob({1, 0, 0}, {-1, 0, 0});
    float lowest = 0, leftmost = 1, worstLength = 0, worstZ = 0, highestLeft = -1;
    for (int i = 0; i < 150; ++i) {
        world.Step(kStep);
        const Vec3 p = bob.GetNode().Position();
        lowest = std::min(lowest, p.y);
        leftmost = std::min(leftmost, p.x);
        if (p.x < 0) highestLeft = std::max(highestLeft, p.y);
        worstLength = std::max(worstLength, std::fabs(p.Length() - 1));
        worstZ = std::max(worstZ, std::fabs(p.z));
    }
    EXPECT_LT(worstLength, 0.02f);
    EXPECT_LT(worstZ, 1e-3f);
    EXPECT_LT(lowest, -0.98f);
    // It swings up the other side nearly as high as it started, and no higher.
    EXPECT_LT(leftmost, -0.9f);
    EXPECT_LT(highestLeft, 0.05f);
    // It only turns about z.
    const Vec3 forward = bob.GetNode().Forward();
    EXPECT_NEAR(forward.z, 1, 1e-3f);
}

TEST_F(HingeJointTest, LimitsStopTheTurn) {
    SceneObject& bob = Bob({1, 0, 0}, {-1, 0, 0});
    HingeJoint& j = *bob.GetComponent<HingeJoint>();
    j.SetUseLimits(true);
    j.SetLimits({-30, 30});
    float lowest = 0, smallestAngle = 0;
    for (int i = 0; i < 150; ++i) {
        world.Step(kStep);
        lowest = std::min(lowest, bob.GetNode().Position().y);
        smallestAngle = std::min(smallestAngle, j.Angle());
    }
    // Falling turns it clockwise about +z: the angle goes negative and stops at -30 degrees.
    EXPECT_GT(lowest, -std::sin(30 * engine::kDeg2Rad) - 0.03f);
    EXPECT_NEAR(smallestAngle, -30, 2.0f);
    EXPECT_NEAR(bob.GetNode().Position().y, -0.5f, 0.03f);
}

TEST_F(HingeJointTest, ConnectedBodiesHangTogether) {
    // Two links: the upper one hinged to the world, the lower one to the upper.
    SceneObject& upper = Bob({1, 0, 0}, {-1, 0, 0});
    SceneObject& lower = Bob({2, 0, 0}, {-1, 0, 0}, upper.GetComponent<Rigidbody>());
    float worst = 0;
    for (int i = 0; i < 200; ++i) {
        world.Step(kStep);
        const float gap = Vec3::Distance(upper.GetNode().Position(), lower.GetNode().Position());
        worst = std::max(worst, std::fabs(gap - 1));
    }
    EXPECT_LT(worst, 0.03f);
    EXPECT_NEAR(upper.GetNode().Position().Length(), 1, 0.03f);
    // Both have swung down.
    EXPECT_LT(lower.GetNode().Position().y, -0.5f);
}

TEST_F(HingeJointTest, CopyConnectsToTheCopiedBody) {
    SceneObject& root = e.CreateObject("chain");
    SceneObject& link = e.CreateObject("link", &root);
    link.GetNode().SetPosition({1, 0, 0});
    link.AddComponent<SphereCollider>(Vec3{}, 0.1f);
    Rigidbody& linkBody = link.AddComponent<Rigidbody>();
    SceneObject& head = e.CreateObject("head", &root);
    head.GetNode().SetPosition({2, 0, 0});
    head.AddComponent<SphereCollider>(Vec3{}, 0.1f);
    head.AddComponent<Rigidbody>();
    head.AddComponent<HingeJoint>().SetConnectedBody(&linkBody);

    SceneObject& copy = e.Instantiate(root);
    HingeJoint* copiedJoint = copy.GetNode().Find("head")->Owner().GetComponent<HingeJoint>();
    Rigidbody* copiedLink = copy.GetNode().Find("link")->Owner().GetComponent<Rigidbody>();
    ASSERT_NE(copiedJoint, nullptr);
    EXPECT_EQ(copiedJoint->ConnectedBody(), copiedLink);
    EXPECT_NE(copiedLink, &linkBody);
}

TEST_F(HingeJointTest, LosingTheConnectedBodyHoldsToTheWorldWhereItIs) {
    SceneObject& upper = Bob({1, 0, 0}, {-1, 0, 0});
    SceneObject& lower = Bob({2, 0, 0}, {-1, 0, 0}, upper.GetComponent<Rigidbody>());
    for (int i = 0; i < 20; ++i) world.Step(kStep);
    e.Destroy(upper);
    host.RunFrame();
    EXPECT_EQ(lower.GetComponent<HingeJoint>()->ConnectedBody(), nullptr);
    const Vec3 pivot = lower.GetNode().TransformPoint({-1, 0, 0});
    for (int i = 0; i < 100; ++i) world.Step(kStep);
    EXPECT_NEAR(Vec3::Distance(lower.GetNode().Position(), pivot), 1, 0.03f);
}

TEST_F(HingeJointTest, JoinedBodiesCollideOnlyWhenTheJointSaysSo) {
    // Two overlapping balls joined where they overlap; without gravity the joint alone would
    // keep them still.
    world.SetGravity({});
    for (bool enable : {false, true}) {
        SCOPED_TRACE(enable ? "collision on" : "collision off");
        SceneObject& upper = e.CreateObject("upper");
        upper.AddComponent<SphereCollider>(Vec3{}, 0.5f);
        upper.AddComponent<Rigidbody>().SetKinematic(true);
        SceneObject& lower = Bob({0, -0.6f, 0}, {0, 0.3f, 0}, upper.GetComponent<Rigidbody>());
        lower.GetComponent<SphereCollider>()->SetRadius(0.5f);
        lower.GetComponent<HingeJoint>()->SetEnableCollision(enable);
        auto& counter = lower.AddComponent<TouchCounter>();
        for (int i = 0; i < 10; ++i) world.Step(kStep);
        EXPECT_EQ(counter.touches > 0, enable);
        if (!enable) {
            EXPECT_NEAR(lower.GetNode().Position().y, -0.6f, 1e-4f);
        }
        e.Destroy(upper);
        e.Destroy(lower);
        host.RunFrame();
    }
}

TEST_F(HingeJointTest, ARestingChainSleepsAndWakesWhenItsKinematicAnchorMoves) {
    SceneObject& anchor = e.CreateObject("anchor");
    Rigidbody& anchorBody = anchor.AddComponent<Rigidbody>();
    anchorBody.SetKinematic(true);
    // The lower link's joint is made first, so the wake has to travel up and then down.
    SceneObject& lower = e.CreateObject("lower");
    lower.GetNode().SetPosition({0, -2, 0});
    lower.AddComponent<SphereCollider>(Vec3{}, 0.1f);
    Rigidbody& lowerBody = lower.AddComponent<Rigidbody>();
    HingeJoint& lowerJoint = lower.AddComponent<HingeJoint>();
    lowerJoint.SetAnchor({0, 1, 0});
    lowerJoint.SetAxis({0, 0, 1});
    SceneObject& upper = Bob({0, -1, 0}, {0, 1, 0}, &anchorBody);
    Rigidbody& upperBody = *upper.GetComponent<Rigidbody>();
    lowerJoint.SetConnectedBody(&upperBody);
    for (Rigidbody* b : {&lowerBody, &upperBody}) b->SetDrag(2);
    upperBody.SetVelocity({0.5f, 0, 0});

    // It swings, comes to rest and both links fall asleep for good: neither keeps the other
    // awake.
    for (int i = 0; i < 50 * 30 && !(lowerBody.IsSleeping() && upperBody.IsSleeping()); ++i)
        world.Step(kStep);
    ASSERT_TRUE(lowerBody.IsSleeping());
    ASSERT_TRUE(upperBody.IsSleeping());
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    EXPECT_TRUE(lowerBody.IsSleeping());
    EXPECT_TRUE(upperBody.IsSleeping());

    // Moved from code, the anchor takes the sleeping chain with it.
    anchor.GetNode().SetPosition({1, 0, 0});
    world.Step(kStep);
    EXPECT_FALSE(upperBody.IsSleeping());
    EXPECT_FALSE(lowerBody.IsSleeping());
    for (int i = 0; i < 50 * 20; ++i) world.Step(kStep);
    EXPECT_NEAR(upper.GetNode().Position().x, 1, 0.02f);
    EXPECT_NEAR(lower.GetNode().Position().x, 1, 0.02f);
    EXPECT_NEAR(lower.GetNode().Position().y, -2, 0.02f);
}

TEST_F(HingeJointTest, AChainWithAHeavyEndHangsStillAndFallsAsleep) {
    // Four light links under a kinematic anchor and a weight five times theirs: the joints
    // carry the weight from one step to the next, so the chain does not creep.
    SceneObject& anchor = e.CreateObject("anchor");
    Rigidbody* above = &anchor.AddComponent<Rigidbody>();
    above->SetKinematic(true);
    std::vector<Rigidbody*> chain;
    for (int i = 0; i < 5; ++i) {
        const bool weight = i == 4;
        SceneObject& link = Bob({0, -0.2f * static_cast<float>(i + 1), 0}, {0, 0.1f, 0}, above);
        link.GetComponent<SphereCollider>()->SetRadius(weight ? 0.08f : 0.02f);
        Rigidbody& body = *link.GetComponent<Rigidbody>();
        body.SetMass(weight ? 1.0f : 0.2f);
        link.GetComponent<HingeJoint>()->SetAxis(i % 2 == 0 ? Vec3{1, 0, 0} : Vec3{0, 0, 1});
        chain.push_back(&body);
        above = &body;
    }
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    float fastest = 0;
    for (Rigidbody* b : chain) fastest = std::max(fastest, b->Velocity().Length());
    EXPECT_LT(fastest, 0.01f);
    EXPECT_NEAR(chain.back()->GetNode().Position().y, -1, 0.01f);
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    for (Rigidbody* b : chain) EXPECT_TRUE(b->IsSleeping());
}

TEST_F(HingeJointTest, ATwistAcrossTheAxesOfAChainDiesOutAndStaysOut) {
    // The same chain, hanging still; then its weight is spun about the vertical, which none
    // of the hinges allows. The joints take the spin out within two seconds and it stays out:
    // realigning the axes must not leave a turn behind that the next step corrects back.
    SceneObject& anchor = e.CreateObject("anchor");
    Rigidbody* above = &anchor.AddComponent<Rigidbody>();
    above->SetKinematic(true);
    std::vector<Rigidbody*> chain;
    for (int i = 0; i < 5; ++i) {
        const bool weight = i == 4;
        SceneObject& link = Bob({0, -0.2f * static_cast<float>(i + 1), 0}, {0, 0.1f, 0}, above);
        link.GetComponent<SphereCollider>()->SetRadius(weight ? 0.08f : 0.02f);
        Rigidbody& body = *link.GetComponent<Rigidbody>();
        body.SetMass(weight ? 1.0f : 0.2f);
        body.SetAngularDrag(5);
        link.GetComponent<HingeJoint>()->SetAxis(i % 2 == 0 ? Vec3{1, 0, 0} : Vec3{0, 0, 1});
        chain.push_back(&body);
        above = &body;
    }
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    chain.back()->AddTorque({0, 3, 0}, engine::ForceMode::VelocityChange);
    auto fastestTwist = [&] {
        float fastest = 0;
        for (Rigidbody* b : chain) fastest = std::max(fastest, std::fabs(b->AngularVelocity().y));
        return fastest;
    };
    for (int i = 0; i < 50 * 2; ++i) world.Step(kStep);
    EXPECT_LT(fastestTwist(), 0.01f);
    float worst = 0;
    for (int i = 0; i < 50 * 4; ++i) {
        world.Step(kStep);
        worst = std::max(worst, fastestTwist());
    }
    EXPECT_LT(worst, 0.01f);
    for (Rigidbody* b : chain) EXPECT_TRUE(b->IsSleeping());
}

}  // namespace
