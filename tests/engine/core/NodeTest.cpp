#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/host/headless/HeadlessHost.h"

namespace {

using engine::Mat4;
using engine::Node;
using engine::Quat;
using engine::Vec3;

// The world placement of a node worked out from scratch, the way a node without any cache
// would: the chain of local matrices from the root down, its inverse, and the chain of rotations.
Mat4 FreshLocalToWorld(const Node& n) {
    const Mat4 local = Mat4::TRS(n.LocalPosition(), n.LocalRotation(), n.LocalScale());
    return n.Parent() != nullptr ? FreshLocalToWorld(*n.Parent()) * local : local;
}
Quat FreshRotation(const Node& n) {
    return n.Parent() != nullptr ? (FreshRotation(*n.Parent()) * n.LocalRotation()).Normalized()
                                 : n.LocalRotation();
}

bool SameBits(const Mat4& a, const Mat4& b) {
    return std::memcmp(&a, &b, sizeof(Mat4)) == 0;
}

// A chain root > arm > hand > finger. Every cached read of every node, taken after each change
// and after the reads that fill the caches, must be bit for bit what a fresh computation gives:
// no change anywhere in the chain may leave a stale placement, inverse or rotation behind.
TEST(NodeTest, CachedPlacementInverseAndRotationAreExactAfterEveryChange) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    engine::SceneObject& root = e.CreateObject("root");
    engine::SceneObject& arm = e.CreateObject("arm", &root);
    engine::SceneObject& hand = e.CreateObject("hand", &arm);
    engine::SceneObject& finger = e.CreateObject("finger", &hand);
    engine::SceneObject& other = e.CreateObject("other");
    other.GetNode().SetLocalPosition({5, -1, 2});
    other.GetNode().SetLocalEulerAngles({0, 90, 0});
    Node* nodes[] = {&root.GetNode(), &arm.GetNode(), &hand.GetNode(), &finger.GetNode()};

    const std::vector<std::function<void()>> changes = {
        [&] {
            root.GetNode().SetLocalPosition({1, 2, 3});
        },
        [&] {
            arm.GetNode().SetLocalEulerAngles({10, 20, 30});
        },
        [&] {
            hand.GetNode().SetLocalScale({2, 0.5f, 1.5f});
        },
        [&] {
            finger.GetNode().SetLocalPosition({0.3f, -0.7f, 0.2f});
        },
        [&] {
            root.GetNode().SetLocalEulerAngles({0, 45, 0});
        },
        [&] {
            hand.GetNode().SetPosition({4, 4, 4});
        },
        [&] {
            finger.GetNode().SetRotation(Quat::Euler({5, 0, 80}));
        },
        [&] {
            arm.GetNode().SetLocalScale({1, 3, 1});
        },
        [&] { hand.GetNode().SetParent(&other.GetNode(), true); },
        [&] {
            other.GetNode().SetLocalPosition({-2, 0, 1});
        },
        [&] { hand.GetNode().SetParent(&arm.GetNode(), false); },
        [&] {
            arm.GetNode().Rotate({0, 0, 33});
        },
        [&] {
            root.GetNode().SetPositionAndRotation({7, 0, 0}, Quat::Euler({90, 0, 0}));
        },
    };
    for (size_t step = 0; step < changes.size(); ++step) {
        changes[step]();
        // Read twice: the first read may fill a cache, the second must return the same.
        for (int read = 0; read < 2; ++read)
            for (Node* n : nodes) {
                SCOPED_TRACE(::testing::Message() << "change " << step << ", node "
                                                  << n->Owner().Name() << ", read " << read);
                const Mat4 world = FreshLocalToWorld(*n);
                EXPECT_TRUE(SameBits(n->LocalToWorld(), world));
                EXPECT_TRUE(SameBits(n->WorldToLocal(), world.Inverse()));
                EXPECT_EQ(n->Rotation(), FreshRotation(*n));
                const Vec3 p{0.25f, -3, 9};
                EXPECT_EQ(n->InverseTransformPoint(p), world.Inverse().MultiplyPoint3x4(p));
            }
    }
}

// Reading a node's rotation before its placement, or its inverse before anything else, must
// not leave the other reads stale when the parent moves afterwards.
TEST(NodeTest, ReadsInAnyOrderFollowAParentThatMoves) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    engine::SceneObject& parent = e.CreateObject("parent");
    engine::SceneObject& child = e.CreateObject("child", &parent);
    child.GetNode().SetLocalPosition({1, 0, 0});
    const Quat before = child.GetNode().Rotation();
    const Mat4 inverseBefore = child.GetNode().WorldToLocal();
    parent.GetNode().SetLocalEulerAngles({0, 0, 90});
    EXPECT_NE(child.GetNode().Rotation(), before);
    EXPECT_EQ(child.GetNode().Rotation(), FreshRotation(child.GetNode()));
    EXPECT_FALSE(SameBits(child.GetNode().WorldToLocal(), inverseBefore));
    EXPECT_TRUE(
        SameBits(child.GetNode().WorldToLocal(), FreshLocalToWorld(child.GetNode()).Inverse()));
    // Setting the world position through the moved parent lands exactly there.
    child.GetNode().SetPosition({3, 2, 1});
    const Vec3 p = child.GetNode().Position();
    EXPECT_NEAR(p.x, 3, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, 1, 1e-5f);
}

}  // namespace
