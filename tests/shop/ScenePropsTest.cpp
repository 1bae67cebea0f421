#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "shop/FadeWhiteController.h"
#include "shop/RandomColorController.h"
#include "shop/RandomSkinController.h"
#include "shop/WakuController.h"
#include "shop/paxlib/EditorMarkController.h"
#include "shop/paxlib/GravityController.h"
#include "shop/paxlib/NotifyCollisionEventController.h"
#include "shop/paxlib/ParticleManager.h"
#include "shop/paxlib/ParticleSuicideController.h"
#include "shop/paxlib/RotationController.h"

namespace {

using engine::Vec3;

class ScenePropsTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();

    engine::MeshRenderer& AddCube(engine::SceneObject& o) {
        return o.AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Box({1, 1, 1}),
                                                    engine::Material::Create("m"));
    }
};

TEST_F(ScenePropsTest, GravityPushesDynamicBodiesOnlyOnTopOfTheWorldsGravity) {
    e.GetService<engine::PhysicsWorld>().SetGravity({0, -10, 0});
    auto& dynamic = e.CreateObject("dynamic");
    auto& body = dynamic.AddComponent<engine::Rigidbody>();
    body.SetMass(5);  // the push ignores mass
    dynamic.AddComponent<PaxLib::GravityController>();
    auto& kinematic = e.CreateObject("kinematic");
    auto& still = kinematic.AddComponent<engine::Rigidbody>();
    still.SetKinematic(true);
    kinematic.AddComponent<PaxLib::GravityController>();

    host.RunSeconds(1);
    // 50 steps of 0.02 s at 110 units per second squared.
    EXPECT_NEAR(body.Velocity().y, -110, 1.0);
    EXPECT_EQ(still.Velocity().y, 0);
    EXPECT_EQ(kinematic.GetNode().Position().y, 0);
}

TEST_F(ScenePropsTest, RotationIsPerFrame) {
    auto& o = e.CreateObject("fan");
    auto& spin = o.AddComponent<PaxLib::RotationController>();
    spin.SpeedY = 2;
    host.RunFrames(60);
    EXPECT_NEAR(o.GetNode().EulerAngles().y, 120, 1e-2);
    spin.Stop();
    host.RunFrames(10);
    EXPECT_NEAR(o.GetNode().EulerAngles().y, 120, 1e-2);
}

TEST_F(ScenePropsTest, RotationAboutXGoesOnPastTheUpright) {
    auto& o = e.CreateObject("wheel");
    auto& spin = o.AddComponent<PaxLib::RotationController>();
    spin.SpeedX = 3;
    // 60 frames: 180° about x, through the 90° where angles read back flip to another triple.
    host.RunFrames(60);
    const Vec3 up = o.GetNode().Up();
    EXPECT_NEAR(up.y, -1, 1e-3);
}

TEST_F(ScenePropsTest, EditorMarksAreNotDrawn) {
    auto& o = e.CreateObject("mark");
    auto& r = AddCube(o);
    o.AddComponent<PaxLib::EditorMarkController>();
    EXPECT_FALSE(r.Enabled());
}

TEST_F(ScenePropsTest, WakuGrowsOnTheAxesThatAreNotFixed) {
    auto& o = e.CreateObject("frame");
    o.GetNode().SetLocalScale({2, 1, 1});
    auto& waku = o.AddComponent<WakuController>();
    waku.FixScaleZ = true;
    waku.Hide(0.3f);
    host.RunSeconds(0.3);
    EXPECT_EQ(o.GetNode().LocalScale(), (Vec3{3, 1.5f, 1}));
}

TEST_F(ScenePropsTest, FadeWhitePreparesOpaqueAndFadesOut) {
    auto& o = e.CreateObject("flash");
    auto& r = AddCube(o);
    r.GetMaterial()->color = engine::Color::White().WithAlpha(0.2f);
    auto& fade = o.AddComponent<FadeWhiteController>();
    fade.Prepare();
    EXPECT_EQ(r.GetMaterial()->color.a, 1);
    fade.FadeOut(0.5f);
    host.RunSeconds(0.25);
    EXPECT_GT(r.GetMaterial()->color.a, 0);
    EXPECT_LT(r.GetMaterial()->color.a, 1);
    host.RunSeconds(0.25);
    EXPECT_EQ(r.GetMaterial()->color.a, 0);
}

TEST_F(ScenePropsTest, RandomColourAndSkinDressEveryRendererAlike) {
    engine::Random::InitState(7);
    auto& group = e.CreateObject("boxes");
    group.SetActive(false);
    auto& a = AddCube(e.CreateObject("a", &group));
    auto& b = AddCube(e.CreateObject("b", &group));
    auto& colours = group.AddComponent<RandomColorController>();
    colours._mRenderers = {&a, &b};
    colours._mColors = {engine::Color::Red(), engine::Color::Green()};
    group.SetActive(true);
    const engine::Color drawn = a.GetMaterial()->color;
    EXPECT_TRUE(drawn == engine::Color::Red() || drawn == engine::Color::Green());
    EXPECT_EQ(b.GetMaterial()->color, drawn);

    auto& skins = e.CreateObject("skins");
    skins.SetActive(false);
    auto& c = AddCube(e.CreateObject("c", &skins));
    auto& controller = skins.AddComponent<RandomSkinController>();
    controller._mRenderers = {&c};
    controller.Materials = {engine::Material::Create("only")};
    skins.SetActive(true);
    EXPECT_EQ(c.SharedMaterial(), controller.Materials[0]);
}

}  // namespace

namespace {

class ParticleEffectsTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();

    static void Effect(engine::SceneObject& o, float duration, bool playOnCreate) {
        auto& system = o.AddComponent<engine::ParticleSystem>();
        system.main.duration = duration;
        system.main.looping = false;
        system.main.playOnCreate = playOnCreate;
    }
};

TEST_F(ParticleEffectsTest, ASelfPlayingEffectGoesTwiceItsDurationAfterItStarts) {
    auto& o = e.CreateObject("sparks");
    o.SetActive(false);
    Effect(o, 1.5f, true);
    o.AddComponent<PaxLib::ParticleSuicideController>();
    o.SetActive(true);
    engine::Handle<engine::SceneObject> sparks = &o;
    host.RunSeconds(2.95);
    EXPECT_TRUE(sparks);
    host.RunSeconds(0.1);
    EXPECT_FALSE(sparks);
}

TEST_F(ParticleEffectsTest, AnEffectThatWaitsGoesOnlyAfterPlay) {
    auto& o = e.CreateObject("puff");
    o.SetActive(false);
    Effect(o, 0.5f, false);
    auto& suicide = o.AddComponent<PaxLib::ParticleSuicideController>();
    o.SetActive(true);
    engine::Handle<engine::SceneObject> puff = &o;
    host.RunSeconds(3);
    EXPECT_TRUE(puff);
    suicide.Play();
    host.RunSeconds(1.05);
    EXPECT_FALSE(puff);
}

TEST_F(ParticleEffectsTest, ShowPlacesACopyAndTimesItsEnd) {
    e.RegisterTemplate("Effects/coins",
                       [](engine::SceneObject& root) { Effect(root, 0.5f, true); });
    auto& parent = e.CreateObject("parent");
    parent.GetNode().SetPosition({10, 0, 0});

    engine::ParticleSystem* kept =
        PaxLib::ParticleManager::Show("Effects/coins", {1, 2, 3}, &parent, true, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Owner().Parent(), &parent);
    EXPECT_EQ(kept->Owner().GetNode().Position(), (Vec3{1, 2, 3}));

    engine::ParticleSystem* reset =
        PaxLib::ParticleManager::Show("Effects/coins", {1, 2, 3}, &parent, false, true);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->Owner().GetNode().Position(), (Vec3{10, 0, 0}));
    engine::Handle<engine::SceneObject> timed = &reset->Owner();
    engine::Handle<engine::SceneObject> stays = &kept->Owner();
    host.RunSeconds(0.55);
    EXPECT_FALSE(timed);
    EXPECT_TRUE(stays);

    EXPECT_EQ(PaxLib::ParticleManager::Show("Effects/none", {}, nullptr, true, true), nullptr);
}

}  // namespace

namespace {

TEST_F(ScenePropsTest, CollisionsAndTriggersReachTheBoundHandlers) {
    e.GetService<engine::PhysicsWorld>().SetGravity({0, -10, 0});
    auto& floor = e.CreateObject("floor");
    floor.AddComponent<engine::BoxCollider>(Vec3{}, Vec3{10, 1, 10});
    auto& notify = floor.AddComponent<PaxLib::NotifyCollisionEventController>();
    int collisions = 0, triggers = 0, notes = 0;
    engine::Collider* hitBy = nullptr;
    notify._mCollisionEventListeners.Add([&](const engine::Collision& c) {
        ++collisions;
        hitBy = c.collider;
    });
    notify._mTriggerEventListeners.Add([&](engine::Collider&) { ++triggers; });
    notify._mNotifyEventListeners.Add([&] { ++notes; });

    auto& gate = e.CreateObject("gate");
    gate.GetNode().SetPosition({0, 2, 0});
    gate.AddComponent<engine::BoxCollider>(Vec3{}, Vec3{2, 0.2f, 2}).SetTrigger(true);
    auto& gateNotify = gate.AddComponent<PaxLib::NotifyCollisionEventController>();
    gateNotify._mTriggerEventListeners.Add([&](engine::Collider&) { ++triggers; });

    auto& ball = e.CreateObject("ball");
    ball.GetNode().SetPosition({0, 4, 0});
    auto& ballCollider = ball.AddComponent<engine::SphereCollider>(Vec3{}, 0.3f);
    ball.AddComponent<engine::Rigidbody>();

    host.RunSeconds(2);
    EXPECT_EQ(triggers, 1);  // the ball fell through the gate once
    EXPECT_EQ(collisions, 1);
    EXPECT_EQ(hitBy, &ballCollider);
    EXPECT_EQ(notes, 0);
    notify.Notify();
    EXPECT_EQ(notes, 1);
}

}  // namespace
