#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::BoxCollider;
using engine::ForceMode;
using engine::MeshCollider;
using engine::PhysicsWorld;
using engine::Quat;
using engine::Rigidbody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vec3;

constexpr float kStep = 0.02f;

void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A pin-like part: a 16-sided prism from y = 0 (its pivot, the lower end) to y = height.
std::vector<Vec3> PinPoints(float radius, float height) {
    std::vector<Vec3> points;
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * engine::kPi * static_cast<float>(i) / 16.0f;
        points.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
        points.push_back({radius * std::cos(a), height, radius * std::sin(a)});
    }
    return points;
}

class RigidbodyTest : public ::testing::Test {
protected:
    // The ground: a 20 x 1 x 20 box whose top is at y = 0.
    SceneObject& Ground(float bounciness = 0) {
        SceneObject& g = e.CreateObject("ground");
        g.GetNode().SetPosition({0, -0.5f, 0});
        auto& box = g.AddComponent<BoxCollider>(Vec3{}, Vec3{20, 1, 20});
        box.SetMaterial({0.6f, bounciness});
        return g;
    }
    Rigidbody& Body(SceneObject& o, float mass = 1) {
        Rigidbody& b = o.AddComponent<Rigidbody>();
        b.SetMass(mass);
        return b;
    }
    SceneObject& Ball(Vec3 at, float radius = 0.5f) {
        SceneObject& o = e.CreateObject("ball");
        o.GetNode().SetPosition(at);
        o.AddComponent<SphereCollider>(Vec3{}, radius);
        return o;
    }
    SceneObject& Cube(Vec3 at, Vec3 size = Vec3::One()) {
        SceneObject& o = e.CreateObject("cube");
        o.GetNode().SetPosition(at);
        o.AddComponent<BoxCollider>(Vec3{}, size);
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kStep);
    }

    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    PhysicsWorld& world = e.GetService<PhysicsWorld>();
};

// --- Forces -------------------------------------------------------------------------------------

struct ModeCase {
    ForceMode mode;
    bool immediate;  // the velocity changes at once, not over the next step
    float expectedSpeed;
};

class ForceModes : public RigidbodyTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModes, ChangeVelocityByTheirRule) {
    // Mass 2, no gravity, a push of 10 along x.
    SceneObject& o = Ball({});
    Rigidbody& b = Body(o, 2);
    b.SetUseGravity(false);
    b.AddForce({10, 0, 0}, GetParam().mode);
    EXPECT_FLOAT_EQ(b.Velocity().x, GetParam().immediate ? GetParam().expectedSpeed : 0.0f);
    Steps(1);
    EXPECT_NEAR(b.Velocity().x, GetParam().expectedSpeed, 1e-5f);
    // Continuous forces last one step only.
    Steps(1);
    EXPECT_NEAR(b.Velocity().x, GetParam().expectedSpeed, 1e-5f);
    EXPECT_NEAR(o.GetNode().Position().x, 2 * kStep * GetParam().expectedSpeed, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ModeCase{ForceMode::Force, false, 10 / 2.0f * kStep},
                                           ModeCase{ForceMode::Acceleration, false, 10 * kStep},
                                           ModeCase{ForceMode::Impulse, true, 10 / 2.0f},
                                           ModeCase{ForceMode::VelocityChange, true, 10}));

TEST_F(RigidbodyTest, GravityAcceleratesThroughTheFrameLoop) {
    SceneObject& o = Ball({0, 100, 0});
    Rigidbody& b = Body(o);
    host.RunSeconds(1.0);
    EXPECT_NEAR(b.Velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(o.GetNode().Position().y, 100 - 0.5f * 9.81f, 0.15f);
    world.SetGravity({0, 0, 0});
    const float vy = b.Velocity().y;
    host.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(b.Velocity().y, vy);
}

TEST_F(RigidbodyTest, AnAccelerationEachStepAddsToGravityRegardlessOfMass) {
    // What a scene's extra-gravity component does: 100 units/s^2 down, every step.
    for (float mass : {1.0f, 7.0f}) {
        SceneObject& o = Ball({0, 1000, 0});
        Rigidbody& b = Body(o, mass);
        for (int i = 0; i < 50; ++i) {
            b.AddForce({0, -100, 0}, ForceMode::Acceleration);
            world.Step(kStep);
        }
        EXPECT_NEAR(b.Velocity().y, -(100 + 9.81f), 1e-2f);
    }
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesGravityAndContacts) {
    Ground();
    SceneObject& o = Cube({0, 3, 0});
    Rigidbody& b = Body(o);
    b.SetKinematic(true);
    b.AddForce({0, 100, 0}, ForceMode::Impulse);
    b.AddForce({5, 0, 0}, ForceMode::Acceleration);
    b.AddTorque({0, 10, 0}, ForceMode::VelocityChange);
    b.AddExplosionForce(100, {0, 0, 0}, 10);
    b.SetVelocity({1, 1, 1});
    Steps(50);
    ExpectVec(o.GetNode().Position(), {0, 3, 0}, 0);
    ExpectVec(b.Velocity(), {}, 0);
    ExpectVec(b.AngularVelocity(), {}, 0);

    // Moved from code it goes where it is put, and a dynamic body resting on it stays put.
    o.GetNode().SetPosition({0, 1, 0});
    SceneObject& top = Cube({0, 2.2f, 0});
    Body(top);
    Steps(100);
    EXPECT_NEAR(top.GetNode().Position().y, 2.0f, 0.01f);
    ExpectVec(o.GetNode().Position(), {0, 1, 0}, 0);
}

// --- Explosions ---------------------------------------------------------------------------------

TEST_F(RigidbodyTest, ExplosionPushesAwayFromTheCentreWithLinearFalloff) {
    // A ball of radius 0.5 at distance 3: its nearest point is 2.5 from the centre.
    SceneObject& o = Ball({3, 0, 0});
    Rigidbody& b = Body(o, 2);
    b.AddExplosionForce(12, {0, 0, 0}, 6, 0, ForceMode::Impulse);
    const float falloff = 1 - 2.5f / 6;
    ExpectVec(b.Velocity(), {12 * falloff / 2, 0, 0}, 1e-4f);
    ExpectVec(b.AngularVelocity(), {}, 1e-4f);  // through the centre of mass: no spin
}

struct FalloffCase {
    float distance;  // of the ball's centre from the explosion
    float radius;
    float expected;  // speed after an impulse of 10 on a body of mass 1
};

class ExplosionFalloff : public RigidbodyTest, public ::testing::WithParamInterface<FalloffCase> {};

TEST_P(ExplosionFalloff, ScalesWithDistanceToTheNearestPoint) {
    const FalloffCase& c = GetParam();
    SceneObject& o = Ball({0, 0, c.distance});
    Rigidbody& b = Body(o);
    b.AddExplosionForce(10, {0, 0, 0}, c.radius, 0, ForceMode::Impulse);
    EXPECT_NEAR(b.Velocity().Length(), c.expected, 1e-4f);
    if (c.expected > 0) {
        EXPECT_GT(b.Velocity().z, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Distances, ExplosionFalloff,
    ::testing::Values(FalloffCase{1.5f, 4, 10 * (1 - 1.0f / 4)},  // surface at 1
                      FalloffCase{2.5f, 4, 10 * (1 - 2.0f / 4)},
                      FalloffCase{4.5f, 4, 0},   // surface exactly at the radius
                      FalloffCase{4.6f, 4, 0},   // beyond the radius
                      FalloffCase{50, 0, 10}));  // radius 0: full force everywhere

TEST_F(RigidbodyTest, UpwardsModifierLowersTheApparentCentreOnly) {
    SceneObject& o = Ball({3, 0, 0});
    Rigidbody& b = Body(o);
    b.AddExplosionForce(10, {0, 0, 0}, 10, 2, ForceMode::Impulse);
    // The nearest point is (2.5, 0, 0): the direction comes from (0, -2, 0), the falloff
    // from the true centre.
    const Vec3 dir = Vec3{2.5f, 2, 0}.Normalized();
    const Vec3 v = b.Velocity();
    EXPECT_NEAR(v.Length(), 10 * (1 - 2.5f / 10), 1e-4f);
    ExpectVec(v.Normalized(), dir, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionOffTheCentreOfMassSpinsTheBody) {
    SceneObject& o = Cube({3, 0, 0});
    Rigidbody& b = Body(o);
    // The nearest point of the cube to (0, 1, 0) is its corner edge at (2.5, 0.5, z).
    b.AddExplosionForce(10, {0, 1, 0}, 10, 0, ForceMode::Impulse);
    const Vec3 dir = Vec3{2.5f, -0.5f, 0}.Normalized();
    ExpectVec(b.Velocity().Normalized(), dir, 1e-4f);
    // Pushed at its upper left towards lower right: it turns clockwise about z.
    EXPECT_LT(b.AngularVelocity().z, -0.1f);
    EXPECT_NEAR(b.AngularVelocity().x, 0, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionInsideTheBodyActsOnTheCentreOfMass) {
    SceneObject& o = Cube({0, 0, 0}, {2, 2, 2});
    Rigidbody& b = Body(o);
    b.AddExplosionForce(10, {0.5f, 0, 0}, 4, 0, ForceMode::Impulse);
    // Distance 0.5 from the centre of mass; direction from the blast to it.
    ExpectVec(b.Velocity(), {-10 * (1 - 0.5f / 4), 0, 0}, 1e-4f);
}

TEST_F(RigidbodyTest, BlastFromALockThrowsRuntimeAddedPinParts) {
    // As a forced opening does: a convex mesh collider and a body added at run time to a pin
    // part, then an explosion impulse of 5 from the lock's position, radius 20.
    SceneObject& lock = e.CreateObject("lock");
    lock.GetNode().SetPosition({0, 0, 0});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 3; ++i) {
        SceneObject& part = e.CreateObject("part", &lock);
        part.GetNode().SetLocalPosition({0.58f - 0.17f * static_cast<float>(i), 0.1f, 0});
        part.AddComponent<MeshCollider>(PinPoints(0.03f, 0.2f));
        Rigidbody& b = part.AddComponent<Rigidbody>();
        b.AddExplosionForce(5, lock.GetNode().Position(), 20, 0, ForceMode::Impulse);
        bodies.push_back(&b);
    }
    for (Rigidbody* b : bodies) {
        const float distance =
            (b->Owner().GetComponent<MeshCollider>()->ClosestPoint({}) - Vec3{}).Length();
        EXPECT_NEAR(b->Velocity().Length(), 5 * (1 - distance / 20), 0.05f);
        EXPECT_GT(b->Velocity().y, 0);  // the pin parts sit above the lock's centre
    }
}

// --- Mass properties ----------------------------------------------------------------------------

TEST_F(RigidbodyTest, CentreOfMassAndInertiaComeFromTheColliders) {
    // A part whose pivot is its lower end, stretched twice in y.
    SceneObject& pin = e.CreateObject("pin");
    pin.GetNode().SetLocalScale({1, 2, 1});
    pin.AddComponent<MeshCollider>(PinPoints(0.1f, 1));
    Rigidbody& b = Body(pin);
    ExpectVec(b.CenterOfMass(), {0, 1, 0}, 1e-4f);

    // A 1 x 2 x 3 box of mass 12: principal moments 13, 10 and 5.
    SceneObject& box = Cube({5, 0, 0}, {1, 2, 3});
    Rigidbody& bb = Body(box, 12);
    const engine::Mat3 inv = bb.InverseInertiaWorld();
    EXPECT_NEAR(inv.m[0][0], 1 / 13.0f, 1e-5f);
    EXPECT_NEAR(inv.m[1][1], 1 / 10.0f, 1e-5f);
    EXPECT_NEAR(inv.m[2][2], 1 / 5.0f, 1e-5f);
    EXPECT_NEAR(inv.m[0][1], 0, 1e-6f);
    ExpectVec(bb.CenterOfMass(), {}, 1e-5f);

    // A body turning about its centre of mass keeps that point still.
    b.SetUseGravity(false);
    b.SetAngularVelocity({0, 0, 3});
    Steps(20);
    ExpectVec(b.WorldCenterOfMass(), {0, 1, 0}, 1e-3f);
    EXPECT_GT(Quat::Angle(pin.GetNode().Rotation(), Quat::Identity()), 30.0f);
}

// --- Contacts -----------------------------------------------------------------------------------

struct DropCase {
    const char* name;
    bool sphere;
    Vec3 tilt;       // initial Euler angles
    float restingY;  // centre height when resting on the ground
};

class Drops : public RigidbodyTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, BodyFallingOntoTheGroundComesToRestOnIt) {
    const DropCase& c = GetParam();
    Ground();
    SceneObject& o = c.sphere ? Ball({0, 3, 0}) : Cube({0, 3, 0});
    o.GetNode().SetEulerAngles(c.tilt);
    Rigidbody& b = Body(o);
    float lowest = 100;
    for (int i = 0; i < 300; ++i) {  // 6 s
        world.Step(kStep);
        lowest = std::min(lowest, o.GetNode().Position().y);
    }
    EXPECT_NEAR(o.GetNode().Position().y, c.restingY, 0.01f);
    EXPECT_GT(lowest, c.restingY - 0.05f);  // it never sank through
    EXPECT_LT(b.Velocity().Length(), 0.05f);
    EXPECT_LT(b.AngularVelocity().Length(), 0.1f);
    EXPECT_TRUE(b.IsSleeping());
    if (!c.sphere) {
        // It lies on a face: one of its axes points straight up or down.
        const Vec3 axes[3] = {o.GetNode().Right(), o.GetNode().Up(), o.GetNode().Forward()};
        float best = 0;
        for (const Vec3& a : axes) best = std::max(best, std::fabs(a.y));
        EXPECT_GT(best, 0.999f);
    }
    // Resting stays resting.
    const Vec3 rest = o.GetNode().Position();
    Steps(100);
    ExpectVec(o.GetNode().Position(), rest, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Drops,
                         ::testing::Values(DropCase{"cube", false, {}, 0.5f},
                                           DropCase{"tilted", false, {20, 35, 50}, 0.5f},
                                           DropCase{"edge", false, {0, 0, 40}, 0.5f},
                                           DropCase{"ball", true, {}, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, BounceKeepsNoMoreThanTheRestitutionAllowsAndSettles) {
    Ground(1.0f);
    SceneObject& o = Ball({0, 2.5f, 0});
    o.GetComponent<SphereCollider>()->SetMaterial({0.6f, 1.0f});
    Rigidbody& b = Body(o);
    b.SetAngularDrag(0);
    // Fall of 2 to the ground, then up again: the first apex comes back near 2.5.
    float apex = 0;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
        world.Step(kStep);
        if (b.Velocity().y > 0) bounced = true;
        if (bounced) apex = std::max(apex, o.GetNode().Position().y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(apex, 2.2f);
    EXPECT_LT(apex, 2.55f);

    // Half restitution loses energy each bounce and settles.
    SceneObject& soft = Ball({5, 2.5f, 0});
    soft.GetComponent<SphereCollider>()->SetMaterial({0.6f, 0.5f});
    Rigidbody& sb = Body(soft);
    float softApex = 0;
    bounced = false;
    for (int i = 0; i < 500; ++i) {
        world.Step(kStep);
        if (sb.Velocity().y > 0) bounced = true;
        if (bounced && i < 100) softApex = std::max(softApex, soft.GetNode().Position().y);
    }
    EXPECT_TRUE(bounced);
    // e = (1 + 0.5) / 2 = 0.75 against this ground: apex near 0.5 + 2 * 0.75^2.
    EXPECT_GT(softApex, 0.5f + 2 * 0.5f * 0.5f);
    EXPECT_LT(softApex, 0.5f + 2 * 0.75f * 0.75f + 0.1f);
    EXPECT_NEAR(soft.GetNode().Position().y, 0.5f, 0.01f);
    EXPECT_LT(sb.Velocity().Length(), 0.05f);
}

TEST_F(RigidbodyTest, BlownPinPartsFlyFallAndSettleWithoutGainingEnergy) {
    Ground();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 10; ++i)
        for (int part = 0; part < 5; ++part) {
            SceneObject& o = e.CreateObject("part");
            o.GetNode().SetPosition(
                {0.58f - 0.17f * static_cast<float>(i), 1 + 0.25f * static_cast<float>(part), 0});
            o.AddComponent<MeshCollider>(PinPoints(0.04f, 0.2f));
            Rigidbody& b = o.AddComponent<Rigidbody>();
            b.AddExplosionForce(5, {-0.2f, 0.8f, 0}, 20, 0, ForceMode::Impulse);
            bodies.push_back(&b);
        }
    auto energy = [&] {
        float total = 0;
        for (Rigidbody* b : bodies)
            total += 0.5f * b->Velocity().SqrLength() + 9.81f * b->WorldCenterOfMass().y;
        return total;
    };
    const float start = energy();
    float highest = start;
    for (int i = 0; i < 250; ++i) {  // 5 s
        world.Step(kStep);
        highest = std::max(highest, energy());
    }
    // Contacts only ever take energy away (a little slack for the integrator).
    EXPECT_LT(highest, start * 1.02f + 1);
    for (Rigidbody* b : bodies) {
        EXPECT_TRUE(b->IsSleeping());
        EXPECT_LT(b->Velocity().Length(), 0.01f);
        // Everything lies on the ground or on other pin parts, nothing below it.
        EXPECT_GT(b->WorldCenterOfMass().y, 0.0f);
        EXPECT_LT(b->WorldCenterOfMass().y, 0.6f);
    }
}

struct ImpactCase {
    float massA, massB, bounciness;
    float expectedA, expectedB;  // x velocities after the impact
};

class HeadOnImpacts : public RigidbodyTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(HeadOnImpacts, ConserveMomentumAndFollowTheRestitution) {
    const ImpactCase& c = GetParam();
    world.SetGravity({});
    SceneObject& a = Ball({-2, 0, 0});
    SceneObject& b = Ball({0, 0, 0});
    a.GetComponent<SphereCollider>()->SetMaterial({0, c.bounciness});
    b.GetComponent<SphereCollider>()->SetMaterial({0, c.bounciness});
    Rigidbody& ra = Body(a, c.massA);
    Rigidbody& rb = Body(b, c.massB);
    ra.SetAngularDrag(0);
    rb.SetAngularDrag(0);
    ra.SetVelocity({3, 0, 0});
    Steps(60);
    EXPECT_NEAR(ra.Velocity().x, c.expectedA, 0.02f);
    EXPECT_NEAR(rb.Velocity().x, c.expectedB, 0.02f);
    EXPECT_NEAR(c.massA * ra.Velocity().x + c.massB * rb.Velocity().x, c.massA * 3, 1e-3f);
    EXPECT_NEAR(ra.Velocity().y, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Masses, HeadOnImpacts,
                         ::testing::Values(ImpactCase{1, 1, 1, 0, 3},         // exchange
                                           ImpactCase{1, 1, 0, 1.5f, 1.5f},   // stick together
                                           ImpactCase{1, 3, 1, -1.5f, 1.5f},  // light one bounces
                                           ImpactCase{3, 1, 0, 2.25f, 2.25f}));

struct SlopeCase {
    float degrees;
    bool slides;  // friction 0.6 holds up to atan(0.6), about 31 degrees
};

class Slopes : public RigidbodyTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, FrictionHoldsABoxBelowTheFrictionAngleOnly) {
    const float degrees = GetParam().degrees;
    SceneObject& slope = e.CreateObject("slope");
    slope.GetNode().SetEulerAngles({0, 0, degrees});
    slope.AddComponent<BoxCollider>(Vec3{0, -0.5f, 0}, Vec3{20, 1, 4});
    // A box resting on the slope's surface, turned with it.
    SceneObject& box = e.CreateObject("box");
    box.GetNode().SetRotation(slope.GetNode().Rotation());
    box.GetNode().SetPosition(slope.GetNode().TransformPoint({0, 0.5f, 0}));
    box.AddComponent<BoxCollider>();
    Body(box);
    const Vec3 start = box.GetNode().Position();
    Steps(100);
    const float moved = Vec3::Distance(box.GetNode().Position(), start);
    if (GetParam().slides)
        EXPECT_GT(moved, 0.5f);
    else
        EXPECT_LT(moved, 0.01f);
    // Sliding or not, it stays on the surface and does not tip.
    EXPECT_NEAR(slope.GetNode().InverseTransformPoint(box.GetNode().Position()).y, 0.5f, 0.01f);
    EXPECT_LT(Quat::Angle(box.GetNode().Rotation(), slope.GetNode().Rotation()), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Angles, Slopes,
                         ::testing::Values(SlopeCase{10, false}, SlopeCase{25, false},
                                           SlopeCase{40, true}));

TEST_F(RigidbodyTest, StackedBoxesStayStacked) {
    Ground();
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = Cube({0, 0.5f + 1.01f * static_cast<float>(i), 0});
        Body(o);
        boxes.push_back(&o);
    }
    Steps(250);
    for (int i = 0; i < 3; ++i) {
        ExpectVec(boxes[i]->GetNode().Position(), {0, 0.5f + static_cast<float>(i), 0}, 0.02f);
    }
}

TEST_F(RigidbodyTest, FastBodyDoesNotPassThroughAThinFloor) {
    SceneObject& floor = e.CreateObject("floor");
    floor.AddComponent<BoxCollider>(Vec3{}, Vec3{10, 0.05f, 10});
    SceneObject& o = Ball({0, 3, 0}, 0.1f);
    Rigidbody& b = Body(o);
    b.SetVelocity({0, -60, 0});  // 1.2 units per step
    Steps(30);
    EXPECT_GT(o.GetNode().Position().y, 0);
}

TEST_F(RigidbodyTest, TeleportedBodyMovesFromItsNewPlaceAndWakes) {
    Ground();
    SceneObject& o = Cube({0, 0.5f, 0});
    Rigidbody& b = Body(o);
    Steps(60);
    ASSERT_TRUE(b.IsSleeping());
    o.GetNode().SetPosition({4, 5, 0});
    Steps(1);
    EXPECT_FALSE(b.IsSleeping());
    EXPECT_LT(o.GetNode().Position().y, 5.0f);
    EXPECT_NEAR(o.GetNode().Position().x, 4.0f, 1e-4f);
    Steps(150);
    ExpectVec(o.GetNode().Position(), {4, 0.5f, 0}, 0.01f);
}

TEST_F(RigidbodyTest, SleepingBodyFallsWhenItsSupportGoes) {
    SceneObject& ground = Ground();
    SceneObject& o = Cube({0, 0.5f, 0});
    Rigidbody& b = Body(o);
    Steps(60);
    ASSERT_TRUE(b.IsSleeping());
    e.Destroy(ground);
    host.RunFrame();  // destruction happens at the end of the frame
    Steps(50);
    EXPECT_FALSE(b.IsSleeping());
    EXPECT_LT(o.GetNode().Position().y, -1.0f);
}

TEST_F(RigidbodyTest, DestroyedBodyLeavesItsCollidersStatic) {
    Ground();
    SceneObject& o = Cube({0, 3, 0});
    Rigidbody& b = Body(o);
    EXPECT_EQ(world.BodyCount(), 1u);
    e.Destroy(b);
    host.RunFrame();
    EXPECT_EQ(world.BodyCount(), 0u);
    Steps(50);
    ExpectVec(o.GetNode().Position(), {0, 3, 0}, 0);
    EXPECT_EQ(o.GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
}

}  // namespace

// --- Drawing between steps ----------------------------------------------------------------------

namespace {

// Records, in its update, where its object stands for the game's code.
struct Watcher : engine::Component {
    std::vector<float> seen;
    void OnUpdate() override { seen.push_back(GetNode().Position().y); }
};

TEST_F(RigidbodyTest, ABodyIsDrawnBetweenItsStepsAndTheGameSeesItsSteps) {
    engine::HeadlessHost exact;  // its own frame loop: 60 frames a second over 50 steps
    engine::Engine& en = exact.GetEngine();
    SceneObject& o = en.CreateObject("falling");
    o.AddComponent<Rigidbody>();
    Watcher& watcher = o.AddComponent<Watcher>();
    std::vector<float> drawn, fractions;
    for (int f = 0; f < 12; ++f) {
        exact.RunFrame();
        drawn.push_back(o.GetNode().Position().y);
        fractions.push_back(en.Time().fixedStepFraction);
    }
    // The steps' own heights (free fall on a 0.02 s step, semi-implicit Euler).
    auto stepHeight = [](int n) { return -9.81f * kStep * kStep * n * (n + 1) / 2; };
    double t = 0;
    for (int f = 0; f < 12; ++f) {
        t += 1.0 / 60;
        const int after = static_cast<int>(std::floor(t / kStep + 1e-6));
        SCOPED_TRACE(f);
        // Drawn `fraction` of the way from the step before the last one to the last one.
        if (after >= 1) {
            const float from = after >= 2 ? stepHeight(after - 1) : 0;
            const float expected = from + (stepHeight(after) - from) * fractions[f];
            EXPECT_NEAR(drawn[f], expected, 1e-5f);
        }
    }
    // Every drawn frame moves, also those without a step of their own.
    for (int f = 2; f < 12; ++f) EXPECT_LT(drawn[f], drawn[f - 1]) << f;
    // What updates saw is a step's height each time.
    for (size_t f = 0; f < watcher.seen.size(); ++f) {
        bool onAStep = false;
        for (int n = 0; n <= 12; ++n) onAStep |= std::fabs(watcher.seen[f] - stepHeight(n)) < 1e-5f;
        EXPECT_TRUE(onAStep) << f << ": " << watcher.seen[f];
    }
}

TEST_F(RigidbodyTest, DrawingBetweenStepsChangesNoResultAndYieldsToCode) {
    // Two worlds, the same fall: one run frame by frame (drawn between steps), one stepped.
    engine::HeadlessHost framed;
    SceneObject& a = framed.GetEngine().CreateObject("a");
    Rigidbody& drawnBody = a.AddComponent<Rigidbody>();
    drawnBody.SetDrag(0.5f);
    SceneObject& b = e.CreateObject("b");
    Rigidbody& steppedBody = b.AddComponent<Rigidbody>();
    steppedBody.SetDrag(0.5f);
    for (auto [frames, steps] : {std::pair{7, 5}, std::pair{53, 45}}) {
        framed.RunFrames(frames);
        Steps(steps);
        // The bodies are where the steps left them; only the drawing lags up to a step.
        ExpectVec(drawnBody.WorldCenterOfMass(), b.GetNode().Position(), 1e-6f);
        ExpectVec(drawnBody.Velocity(), steppedBody.Velocity(), 1e-6f);
        EXPECT_LE(a.GetNode().Position().y, 0);
        EXPECT_GE(a.GetNode().Position().y - b.GetNode().Position().y, 0);
        EXPECT_LE(a.GetNode().Position().y - b.GetNode().Position().y,
                  -steppedBody.Velocity().y * kStep + 1e-5f);
    }
    // Moved from code between steps: drawn where code put it, and the next step starts there.
    a.GetNode().SetPosition({0, 10, 0});
    framed.GetEngine().Tick(0.001);  // a frame without a step
    ExpectVec(a.GetNode().Position(), {0, 10, 0}, 1e-6f);
    framed.RunFrames(2);
    EXPECT_LT(drawnBody.WorldCenterOfMass().y, 10);
    EXPECT_GT(a.GetNode().Position().y, 9.5f);
    EXPECT_LE(a.GetNode().Position().y, 10);
}

}  // namespace
