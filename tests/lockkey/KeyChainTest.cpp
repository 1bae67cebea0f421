/*
 * Checks how a key chain attaches to a handle, how it takes on a head scaled to a common size, and
 * how its links behave when the handle jumps. Each chain is built by hand with one link and a
 * marker for the head; heads come from templates registered on the fly. Scale and parenting are
 * checked right after the call, while the behaviour of the link needs frames run on the headless
 * host.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "lockkey/KeyChainController.h"
#include "lockkey/KeyChainHeadController.h"

namespace {

using engine::Vec3;

class KeyChainTest : public ::testing::Test {
protected:
    // A chain of one link under a root, with its head marker below the link.
    KeyChainController& Chain() {
        auto& root = e.CreateObject("chain");
        // The root stays inactive until the link body and the marker are assigned, so the chain
        // does not start with empty references.
        root.SetActive(false);
        auto& link = e.CreateObject("Link", &root);
        auto& body = link.AddComponent<engine::Rigidbody>();
        auto& marker = e.CreateObject("HeadPosition", &root);
        marker.GetNode().SetLocalPosition({0, -0.5f, 0});
        auto& chain = root.AddComponent<KeyChainController>();
        chain._mHeadConnectedBody = &body;
        chain._mHeadPositionObject = &marker;
        root.SetActive(true);
        return chain;
    }

    // A head whose body is a box of `size`, hanging from a hook with a switched-off hinge.
    const engine::SceneObject& HeadTemplate(Vec3 size) {
        // Only x and z enter the path, so sizes used in one engine must differ in one of them to
        // get templates of their own.
        const std::string path = "Heads/" + std::to_string(size.x) + std::to_string(size.z);
        e.RegisterTemplate(path, [size](engine::SceneObject& root) {
            auto& head = root.AddComponent<KeyChainHeadController>();
            auto& hook = root.GetEngine().CreateObject("Hook", &root);
            hook.AddComponent<engine::Rigidbody>();
            // Off in the template; attaching the head to a chain is what must switch it on.
            hook.AddComponent<engine::HingeJoint>().SetEnabled(false);
            auto& body = root.GetEngine().CreateObject("Body", &hook);
            head._mHookObject = &hook;
            head._mBoundBodyRenderer = &body.AddComponent<engine::MeshRenderer>(
                engine::MeshBuilder::Box(size), engine::Material::Create("m"));
        });
        return *e.LoadTemplate(path);
    }

    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
};

TEST_F(KeyChainTest, SetHandleHangsTheChainAtTheHandleScaledTwentyTimes) {
    KeyChainController& chain = Chain();
    auto& handle = e.CreateObject("handle");
    handle.GetNode().SetPosition({3, 1, 0});
    handle.GetNode().SetEulerAngles({0, 0, 30});
    handle.GetNode().SetLocalScale(Vec3::One() * 0.01f);
    // Placed away from the handle, so that a chain which kept its world position when reparented
    // would fail the checks.
    chain.GetNode().SetPosition({-5, 0, 2});
    chain.SetHandle(handle);
    EXPECT_EQ(chain.Owner().Parent(), &handle);
    EXPECT_EQ(chain.GetNode().LocalPosition(), Vec3{});
    EXPECT_EQ(chain.GetNode().LocalScale(), Vec3::One() * 20);
    EXPECT_NEAR(Vec3::Distance(chain.GetNode().Position(), {3, 1, 0}), 0, 1e-5f);
    // The chain's own 20 times the handle's 0.01 gives 0.2 in the world.
    EXPECT_NEAR(chain.GetNode().LossyScale().x, 0.2f, 1e-5f);
}

TEST_F(KeyChainTest, SetHeadScalesTheLargestSideToOneAndAHalf) {
    struct Case {
        // The scale is 1.5 / largest side, with that side once in x, once in z and once in y: 1.5
        // / 3 = 0.5, 1.5 / 0.75 = 2, 1.5 / 1.5 = 1.
        Vec3 size;
        float scale;
    } cases[] = {{{3, 1, 1}, 0.5f}, {{0.5f, 0.5f, 0.75f}, 2}, {{1, 1.5f, 1}, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size.x);
        KeyChainController& chain = Chain();
        KeyChainHeadController* head = chain.SetHead(HeadTemplate(k.size));
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(chain.Head(), head);
        engine::SceneObject& o = head->Owner();
        EXPECT_EQ(o.Parent(), &chain.Owner());
        EXPECT_EQ(o.GetNode().LocalPosition(), (Vec3{0, -0.5f, 0}));
        EXPECT_NEAR(o.GetNode().LocalScale().x, k.scale, 1e-5f);
        EXPECT_NEAR(o.GetNode().LocalScale().y, k.scale, 1e-5f);
        EXPECT_NEAR(o.GetNode().LocalScale().z, k.scale, 1e-5f);
        // The hinge holds it to the chain's last link now.
        engine::HingeJoint* joint = head->Joint();
        ASSERT_NE(joint, nullptr);
        EXPECT_TRUE(joint->Enabled());
        EXPECT_EQ(joint->ConnectedBody(), chain._mHeadConnectedBody.Get());
        e.Destroy(chain.Owner());
        host.RunFrame();
    }
}

TEST_F(KeyChainTest, TheLinksKeepTheirWorldPlaceWhenTheChainMovesAndSwingAfter) {
    auto& handle = e.CreateObject("handle");
    KeyChainController& chain = Chain();
    chain.SetHandle(handle);
    // Undoes the factor of 20 from the call above, so the link's offset stays in plain units.
    chain.GetNode().SetLocalScale(Vec3::One());
    engine::Node& link = chain.GetNode().Find("Link")->Owner().GetNode();
    host.RunFrame();
    const Vec3 before = link.Position();
    // The handle jumps sideways between two frames: the link stays where it was.
    handle.GetNode().SetPosition({1, 0, 0});
    host.RunFrame();
    // A plain child would have moved by 1 with its parent. The tolerance is wider than for the
    // chain because the link is a physics body and may swing a little within the frame.
    EXPECT_NEAR(link.Position().x, before.x, 1e-2f);
    EXPECT_NEAR(chain.GetNode().Position().x, 1, 1e-6f);
}

}  // namespace
