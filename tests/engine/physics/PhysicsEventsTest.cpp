/*
 * Drops balls and moves colliders through a headless engine, then checks which physics events
 * reach the components that listen for them. Recorder is both a component and a listener: the
 * world calls its hooks while the host runs, and the tests read its counters and last seen values
 * afterwards. The tests build objects first, advance time with RunSeconds, and only then compare.
 * They cover solid contacts, triggers, kinematic movement, child colliders, static pairs and
 * destruction from inside a callback.
 */
#include "engine/physics/PhysicsEvents.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::Component;
using engine::PhysicsListener;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vec3;

// Counts what it hears and keeps the last collision it was told of.
class Recorder : public Component, public PhysicsListener {
public:
    int collisionEnters = 0, collisionExits = 0, triggerEnters = 0, triggerExits = 0;
    Collision lastCollision;
    Collider* lastTrigger = nullptr;
    // Off by default, so that other tests only observe; when set, entering the trigger costs the
    // other object its life.
    bool destroyOtherOnTrigger = false;

    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnters;
        // Kept by value so that the test can look at it after the run, long after the callback has
        // returned.
        lastCollision = c;
    }
    void OnCollisionExit(const Collision&) override { ++collisionExits; }
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        lastTrigger = &other;
        // Runs while the event is still being delivered, so the world has to cope with objects
        // being destroyed in the middle of its reporting. After this, lastTrigger must not be
        // followed.
        if (destroyOtherOnTrigger) GetEngine().Destroy(other.Owner());
    }
    void OnTriggerExit(Collider&) override { ++triggerExits; }
};

class PhysicsEventsTest : public ::testing::Test {
protected:
    // A static slab without a Rigidbody. Centred at y = -0.5 and 1 thick, its top lies at y = 0,
    // so a ball of radius 0.5 rests with its centre at 0.5.
    SceneObject& Ground() {
        SceneObject& g = e.CreateObject("ground");
        g.GetNode().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>(Vec3{}, Vec3{20, 1, 20});
        return g;
    }
    SceneObject& Ball(Vec3 at) {
        SceneObject& o = e.CreateObject("ball");
        o.GetNode().SetPosition(at);
        o.AddComponent<SphereCollider>(Vec3{}, 0.5f);
        o.AddComponent<Rigidbody>();
        return o;
    }

    // The order of these members matters: e is taken from host and world from e, and members are
    // initialised in the order they are declared.
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    PhysicsWorld& world = e.GetService<PhysicsWorld>();
};

TEST_F(PhysicsEventsTest, CollisionEnterFiresOnceOnBothSidesWithTheirOwnView) {
    SceneObject& ground = Ground();
    Recorder& groundEar = ground.AddComponent<Recorder>();
    SceneObject& ball = Ball({0, 3, 0});
    Recorder& ballEar = ball.AddComponent<Recorder>();

    host.RunSeconds(3.0);  // falls, lands, settles and sleeps
    EXPECT_EQ(ballEar.collisionEnters, 1);
    EXPECT_EQ(groundEar.collisionEnters, 1);
    // Resting and falling asleep must not count as the contact ending.
    EXPECT_EQ(ballEar.collisionExits, 0);
    EXPECT_EQ(ballEar.triggerEnters, 0);

    const Collision& seenByBall = ballEar.lastCollision;
    EXPECT_EQ(seenByBall.thisCollider, ball.GetComponent<Collider>());
    EXPECT_EQ(seenByBall.collider, ground.GetComponent<Collider>());
    // The ground has a collider but no Rigidbody, so the ball is told of no body on the other
    // side.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    // Stops the test here if there is no contact, since contacts[0] is read next.
    ASSERT_GE(seenByBall.contactCount, 1);
    EXPECT_NEAR(seenByBall.contacts[0].normal.y, 1, 1e-4f);  // from the ground towards the ball
    EXPECT_NEAR(seenByBall.contacts[0].point.y, 0, 0.05f);
    EXPECT_LT(seenByBall.relativeVelocity.y, -5.0f);  // it came down at about 7 m/s
    EXPECT_GT(seenByBall.impulse.y, 0);

    const Collision& seenByGround = groundEar.lastCollision;
    EXPECT_EQ(seenByGround.collider, ball.GetComponent<Collider>());
    EXPECT_EQ(seenByGround.rigidbody, ball.GetComponent<Rigidbody>());
    EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1, 1e-4f);
    // Each side gets its own velocity minus the other's, so the ground sees the ball's fall with
    // the sign turned round.
    EXPECT_GT(seenByGround.relativeVelocity.y, 5.0f);

    // Taken away from code: both sides hear the end once.
    ball.GetNode().SetPosition({0, 10, 0});
    // Short enough that the ball, dropped again from y = 10, falls only about 0.2 m and cannot
    // land a second time.
    host.RunSeconds(0.2);
    EXPECT_EQ(ballEar.collisionExits, 1);
    EXPECT_EQ(groundEar.collisionExits, 1);
    EXPECT_EQ(ballEar.collisionEnters, 1);
}

TEST_F(PhysicsEventsTest, TriggerReportsEnterAndExitOnceAndDoesNotStopTheBody) {
    Ground();
    SceneObject& zone = e.CreateObject("zone");
    zone.GetNode().SetPosition({0, 3, 0});
    // The zone spans y = 2.5 to 3.5, so the ball of radius 0.5 enters with its centre near 4 and
    // has left once it is below 2. At rest its top is at 1, well clear.
    zone.AddComponent<BoxCollider>(Vec3{}, Vec3{2, 1, 2}).SetTrigger(true);
    Recorder& zoneEar = zone.AddComponent<Recorder>();
    SceneObject& ball = Ball({0, 6, 0});
    Recorder& ballEar = ball.AddComponent<Recorder>();

    host.RunSeconds(3.0);
    EXPECT_EQ(zoneEar.triggerEnters, 1);
    EXPECT_EQ(zoneEar.triggerExits, 1);
    EXPECT_EQ(zoneEar.lastTrigger, ball.GetComponent<Collider>());
    EXPECT_EQ(ballEar.triggerEnters, 1);
    EXPECT_EQ(ballEar.triggerExits, 1);
    EXPECT_EQ(ballEar.lastTrigger, zone.GetComponent<Collider>());
    EXPECT_EQ(zoneEar.collisionEnters, 0);
    // It fell through to the ground.
    EXPECT_NEAR(ball.GetNode().Position().y, 0.5f, 0.01f);
    EXPECT_EQ(ballEar.collisionEnters, 1);
}

TEST_F(PhysicsEventsTest, KinematicBodyMovedFromCodeTriggersAStaticZone) {
    SceneObject& zone = e.CreateObject("zone");
    zone.AddComponent<BoxCollider>().SetTrigger(true);
    Recorder& ear = zone.AddComponent<Recorder>();
    SceneObject& mover = e.CreateObject("mover");
    mover.GetNode().SetPosition({5, 0, 0});
    mover.AddComponent<BoxCollider>();
    mover.AddComponent<Rigidbody>().SetKinematic(true);
    // The boxes are 1 wide, so at x = 5 there is a gap of 4 between them; at x = 0.5 they overlap
    // by half.
    host.RunSeconds(0.2);
    EXPECT_EQ(ear.triggerEnters, 0);
    mover.GetNode().SetPosition({0.5f, 0, 0});
    host.RunSeconds(0.2);
    EXPECT_EQ(ear.triggerEnters, 1);
    mover.GetNode().SetPosition({5, 0, 0});
    host.RunSeconds(0.2);
    EXPECT_EQ(ear.triggerExits, 1);
}

TEST_F(PhysicsEventsTest, ListenersOnTheBodyHearItsChildCollidersAndDisabledOnesHearNothing) {
    Ground();
    SceneObject& body = e.CreateObject("body");
    body.GetNode().SetPosition({0, 3, 0});
    body.AddComponent<Rigidbody>();
    Recorder& bodyEar = body.AddComponent<Recorder>();
    Recorder& deaf = body.AddComponent<Recorder>();
    deaf.SetEnabled(false);
    SceneObject& part = e.CreateObject("part", &body);
    // The part has no Rigidbody of its own, so its collider acts for the parent's body, and the
    // contact is reported both on the part and on the body.
    part.AddComponent<BoxCollider>();
    Recorder& partEar = part.AddComponent<Recorder>();

    host.RunSeconds(3.0);
    EXPECT_EQ(bodyEar.collisionEnters, 1);
    EXPECT_EQ(partEar.collisionEnters, 1);
    EXPECT_EQ(deaf.collisionEnters, 0);
    EXPECT_NEAR(body.GetNode().Position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsEventsTest, StaticCollidersAloneNeverReport) {
    SceneObject& a = e.CreateObject("a");
    a.AddComponent<BoxCollider>();
    Recorder& ear = a.AddComponent<Recorder>();
    SceneObject& b = e.CreateObject("b");
    // Overlaps the first box by half, and one of the two is a trigger, yet with no Rigidbody on
    // either side nothing is reported.
    b.GetNode().SetPosition({0.5f, 0, 0});
    b.AddComponent<BoxCollider>().SetTrigger(true);
    host.RunSeconds(0.5);
    EXPECT_EQ(ear.collisionEnters + ear.triggerEnters, 0);
}

TEST_F(PhysicsEventsTest, ListenerMayDestroyWhatEnteredIt) {
    SceneObject& zone = e.CreateObject("zone");
    zone.AddComponent<BoxCollider>(Vec3{}, Vec3{4, 1, 4}).SetTrigger(true);
    Recorder& ear = zone.AddComponent<Recorder>();
    ear.destroyOtherOnTrigger = true;
    std::vector<engine::Handle<SceneObject>> balls;
    // Balls at x = -1, 0 and 1 start level, so they reach the zone together and several are
    // destroyed during the same round of events. Handles are used because they turn false once
    // their object is gone, where a plain reference would dangle.
    for (int i = 0; i < 3; ++i) balls.emplace_back(&Ball({static_cast<float>(i) - 1, 2, 0}));
    host.RunSeconds(1.0);
    EXPECT_EQ(ear.triggerEnters, 3);
    for (const auto& h : balls) EXPECT_FALSE(h);
    // The zone has no body, so nothing is left once the balls are gone.
    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_EQ(ear.triggerExits, 0);  // destroyed ones leave without an exit
}

}  // namespace
