#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "shop/BoxAnimation.h"
#include "shop/CoinDemo.h"
#include "shop/PutAroundCircleService.h"
#include "shop/TreasureContainerController.h"
#include "shop/TreasureController.h"
#include "shop/paxlib/GravityController.h"

namespace {

using engine::Vec3;

constexpr int kEffectLayer = 10;

class TreasureTest : public ::testing::Test {
protected:
    void SetUp() override { e.SetLayerName(kEffectLayer, "Effect"); }

    // An orthographic camera looking along +z at the origin, `halfHeight` tall, square.
    engine::Camera& SquareCamera(float halfHeight) {
        auto& o = e.CreateObject("camera");
        o.GetNode().SetPosition({0, 0, -10});
        auto& camera = o.AddComponent<engine::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = halfHeight;
        camera.SetAspect(1);
        return camera;
    }

    // A treasure template: a box of `size` standing on the root's origin, with a falling body.
    const engine::SceneObject& TreasureTemplate(Vec3 size) {
        e.RegisterTemplate("Treasures/Test", [size](engine::SceneObject& root) {
            auto& treasure = root.AddComponent<TreasureController>();
            root.AddComponent<engine::Rigidbody>();
            root.AddComponent<PaxLib::GravityController>();
            auto& body = root.GetEngine().CreateObject("Body", &root);
            body.GetNode().SetLocalPosition({0, size.y / 2, 0});
            treasure._mRenderer = &body.AddComponent<engine::MeshRenderer>(
                engine::MeshBuilder::Box(size), engine::Material::Create("m"));
            body.AddComponent<engine::BoxCollider>(Vec3{}, size);
        });
        return *e.LoadTemplate("Treasures/Test");
    }

    // The reveal's container on a director, with a background and a burst.
    TreasureContainerController& Container() {
        auto& bg = e.CreateObject("bg");
        bg.SetLayer(kEffectLayer);
        auto material = engine::Material::Create("dark", {0, 0, 0, 0.6f});
        bg.AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Quad(20, 20), material);
        auto& burst = e.CreateObject("burst");
        auto& particles = burst.AddComponent<engine::ParticleSystem>();
        particles.main.looping = false;
        particles.Stop(true, true);  // it played as it was added
        auto& holder = e.CreateObject("holder");
        auto& o = e.CreateObject("reveal");
        o.SetActive(false);
        auto& c = o.AddComponent<TreasureContainerController>();
        c._mBgRenderer = bg.GetComponent<engine::Renderer>();
        c._mParticleSystem = &particles;
        c._mTreasureContainerObject = &holder;
        o.SetActive(true);
        host.RunFrame();
        return c;
    }

    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
};

TEST_F(TreasureTest, ContainerStartHidesTheBackgroundAndKeepsItsAlpha) {
    TreasureContainerController& c = Container();
    EXPECT_FALSE(c._mBgRenderer->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(c.BgOriginalAlpha(), 0.6f);
    EXPECT_EQ(c._mBgRenderer->GetMaterial()->color.a, 0);
}

TEST_F(TreasureTest, SetTreasureFitsTheTighterDirectionAndTakesThePhysicsAway) {
    engine::Camera& camera = SquareCamera(2);  // 4 x 4 units
    TreasureContainerController& c = Container();
    struct Case {
        Vec3 size;
        float scale;  // 80 % of 4 over the tighter side
    } cases[] = {{{2, 1, 1}, 1.6f}, {{1, 2, 1}, 1.6f}, {{0.5f, 0.5f, 3}, 6.4f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size.x);
        c.SetTreasure(TreasureTemplate(k.size), camera);
        engine::SceneObject* t = c.TreasureObject();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Parent(), c._mTreasureContainerObject.Get());
        EXPECT_EQ(t->Layer(), kEffectLayer);
        EXPECT_EQ(t->GetNode().Find("Body")->Owner().Layer(), kEffectLayer);
        EXPECT_NEAR(t->GetNode().LocalScale().x, k.scale, 1e-4f);
        EXPECT_NEAR(t->GetNode().LocalScale().z, k.scale, 1e-4f);
        // Its foot half its height below the centre, so it stands centred.
        EXPECT_NEAR(t->GetNode().Position().y, -0.5f * k.scale * k.size.y, 1e-4f);
        const engine::Bounds b = t->GetComponent<TreasureController>()->GetBounds();
        EXPECT_NEAR(std::max(b.Size().x, b.Size().y), 3.2f, 1e-3f);
        // The body, the gravity and the collider are off at once and gone by the frame's end.
        auto* body = t->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->Enabled());
        host.RunFrame();
        EXPECT_EQ(t->GetComponentInChildren<engine::Rigidbody>(true), nullptr);
        EXPECT_EQ(t->GetComponentInChildren<PaxLib::GravityController>(true), nullptr);
        EXPECT_EQ(t->GetComponentInChildren<engine::Collider>(true), nullptr);
        // It does not fall.
        const float y = t->GetNode().Position().y;
        host.RunSeconds(0.5);
        EXPECT_EQ(t->GetNode().Position().y, y);
        e.Destroy(*t);
        host.RunFrame();
    }
}

TEST_F(TreasureTest, ShowBurstsAtSixTenthsAndSpinsFromOneSecond) {
    engine::Camera& camera = SquareCamera(2);
    TreasureContainerController& c = Container();
    c.SetTreasure(TreasureTemplate({2, 1, 1}), camera);
    int shown = 0;
    c.delegateDidShow += [&] { ++shown; };
    c.Show();
    engine::SceneObject& holder = *c._mTreasureContainerObject;
    EXPECT_TRUE(c._mBgRenderer->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(holder.GetNode().Position().y, -0.8f);
    auto* treasure = c.TreasureObject()->GetComponent<TreasureController>();

    host.RunFrames(18);  // 0.3 s: shrinking, turning, rising
    EXPECT_EQ(shown, 0);
    EXPECT_LT(holder.GetNode().LocalScale().x, 0.9f);
    EXPECT_LT(holder.GetNode().Position().y, 0);
    host.RunFrames(17);  // 0.583 s
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(c._mParticleSystem->IsPlaying());
    host.RunFrames(2);  // 0.617 s
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(c._mParticleSystem->IsPlaying());
    EXPECT_NEAR(c._mBgRenderer->GetMaterial()->color.a, 0.6f, 1e-4f);
    EXPECT_NEAR(holder.GetNode().LocalScale().x, 0.5f, 0.02f);
    host.RunFrames(22);  // 0.983 s
    EXPECT_FALSE(treasure->NeedRotation());
    host.RunFrames(2);  // 1.017 s
    EXPECT_TRUE(treasure->NeedRotation());
    EXPECT_EQ(shown, 1);
    // Back at its size and place, the six turns ending where they began.
    EXPECT_NEAR(holder.GetNode().LocalScale().x, 1, 1e-4f);
    EXPECT_NEAR(holder.GetNode().Position().y, 0, 1e-4f);
    const engine::Quat q = holder.GetNode().LocalRotation();
    EXPECT_NEAR(std::fabs(q.w), 1, 1e-4f);
}

TEST_F(TreasureTest, ATreasureSpinsByItsSpeedEachFrameAndGoesWhenNoCameraSeesIt) {
    SquareCamera(2);
    engine::SceneObject& t = e.Instantiate(TreasureTemplate({1, 1, 1}));
    auto& treasure = *t.GetComponent<TreasureController>();
    treasure.DisableRigid();
    treasure._mRotationSpeed = 2;
    host.RunFrames(10);
    EXPECT_NEAR(t.GetNode().EulerAngles().y, 0, 1e-4f);
    treasure.StartRotation();
    host.RunFrames(30);
    EXPECT_NEAR(t.GetNode().EulerAngles().y, 60, 1e-3f);

    engine::Handle<engine::SceneObject> handle = &t;
    t.GetNode().SetPosition({50, 0, 0});
    host.RunFrame();
    EXPECT_FALSE(handle);
}

TEST_F(TreasureTest, PutAroundCircleStartsAtTheTopAndGoesClockwiseByName) {
    auto& centre = e.CreateObject("circle");
    centre.GetNode().SetPosition({1, 2, 3});
    auto& service = centre.AddComponent<PutAroundCircleService>();
    service._radius = 2;
    for (const char* name : {"b", "a", "d", "c"}) {
        auto& child = e.CreateObject(name, &centre);
        child.GetNode().SetLocalEulerAngles({10, 20, 0});
    }
    service.PutAround();
    struct Expect {
        const char* name;
        Vec3 position;
        float z;
    } expected[] = {
        {"a", {1, 4, 3}, 0}, {"b", {3, 2, 3}, 90}, {"c", {1, 0, 3}, 180}, {"d", {-1, 2, 3}, 270}};
    for (const Expect& x : expected) {
        SCOPED_TRACE(x.name);
        const engine::Node& n = *centre.GetNode().Find(x.name);
        EXPECT_NEAR(Vec3::Distance(n.Position(), x.position), 0, 1e-4f);
        const Vec3 euler = n.LocalEulerAngles();
        EXPECT_NEAR(euler.z, x.z, 1e-3f);
        EXPECT_NEAR(euler.x, 10, 1e-3f);
        EXPECT_NEAR(euler.y, 20, 1e-3f);
    }
    EXPECT_TRUE(PutAroundCircleService::NameLess("apple", "Banana"));
    EXPECT_TRUE(PutAroundCircleService::NameLess("a", "A"));
    EXPECT_FALSE(PutAroundCircleService::NameLess("A", "a"));
    EXPECT_FALSE(PutAroundCircleService::NameLess("b", "b"));
}

TEST_F(TreasureTest, BoxAnimationThrowsTheBoxUpAfterHalfASecond) {
    e.GetService<engine::PhysicsWorld>().SetGravity({0, -10, 0});
    auto& box = e.CreateObject("box");
    box.AddComponent<engine::BoxCollider>();
    auto& body = box.AddComponent<engine::Rigidbody>();
    body.SetMass(10);
    box.AddComponent<BoxAnimation>();
    host.RunSeconds(0.45);
    EXPECT_LT(body.Velocity().y, 0);
    host.RunSeconds(0.15);
    // One step of 4000 N on 10 kg: +8 units per second, against about 0.6 s of falling.
    EXPECT_NEAR(body.Velocity().y, 8 - 10 * 0.6f, 0.5f);
}

TEST_F(TreasureTest, CoinDemoOpensTheBoxAndBurstsTheCoinsLater) {
    auto& coins = e.CreateObject("coinParticle");
    auto& particles = coins.AddComponent<engine::ParticleSystem>();
    particles.main.looping = false;
    particles.Stop(true, true);  // it played as it was added
    auto& box = e.CreateObject("treasureBox");
    auto clip = std::make_shared<engine::AnimationClip>("open", engine::WrapMode::Once);
    clip->AnimateLocalScale("", {{0, Vec3::One()}, {1, Vec3::One() * 2}});
    box.AddComponent<engine::Animation>().AddClip(clip);
    auto& demo = e.CreateObject("demo").AddComponent<CoinDemo>();
    host.RunFrame();
    demo.treasureBoxOpen();
    host.RunFrame();
    EXPECT_TRUE(box.GetComponent<engine::Animation>()->IsPlaying("open"));
    host.RunSeconds(0.3);
    EXPECT_FALSE(particles.IsPlaying());
    host.RunSeconds(0.15);
    EXPECT_TRUE(particles.IsPlaying());
}

}  // namespace
