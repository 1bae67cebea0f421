#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::MeshCollider;
using engine::PhysicsWorld;
using engine::Quat;
using engine::RaycastHit;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vec3;

void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The eight corners of an axis-aligned box, as a mesh's vertices would list them.
std::vector<Vec3> CubePoints(Vec3 half) {
    std::vector<Vec3> points;
    for (int i = 0; i < 8; ++i)
        points.push_back(
            {i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
    return points;
}

class RaycastTest : public ::testing::Test {
protected:
    SceneObject& Place(const char* name, Vec3 position, int layer = 0) {
        SceneObject& o = e.CreateObject(name);
        o.GetNode().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }

    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    PhysicsWorld& world = e.GetService<PhysicsWorld>();
    RaycastHit hit;
};

enum class Kind { Box, Sphere, ConvexMesh };

// A unit-sized collider of each kind on an object at (0, 0, 0), hit from straight above.
struct KindCase {
    Kind kind;
    float topY;  // where a downward ray through the centre enters
};

class RaycastKinds : public RaycastTest, public ::testing::WithParamInterface<KindCase> {
protected:
    Collider& Make(SceneObject& o) {
        switch (GetParam().kind) {
            case Kind::Box:
                return o.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 1});
            case Kind::Sphere:
                return o.AddComponent<SphereCollider>(Vec3{}, 0.5f);
            case Kind::ConvexMesh:
                return o.AddComponent<MeshCollider>(CubePoints({0.5f, 0.5f, 0.5f}));
        }
        return o.AddComponent<BoxCollider>();
    }
};

TEST_P(RaycastKinds, HitsTheTopWithinTheLengthAndNotBeyond) {
    SceneObject& o = Place("target", {});
    Collider& c = Make(o);
    const float top = GetParam().topY;
    const Vec3 origin{0, 3, 0};

    // Exactly reaching the surface counts; a hair short does not.
    ASSERT_TRUE(world.Raycast(origin, {0, -1, 0}, 3 - top, engine::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &c);
    EXPECT_FLOAT_EQ(hit.distance, 3 - top);
    ExpectVec(hit.point, {0, top, 0});
    ExpectVec(hit.normal, {0, 1, 0});
    EXPECT_FALSE(world.Raycast(origin, {0, -1, 0}, (3 - top) * 0.9999f, engine::kAllLayers, hit));
    // The direction need not be unit.
    ASSERT_TRUE(world.Raycast(origin, {0, -7, 0}, 10, engine::kAllLayers, hit));
    EXPECT_FLOAT_EQ(hit.distance, 3 - top);
    // Pointing away, or sideways past it, misses.
    EXPECT_FALSE(world.Raycast(origin, {0, 1, 0}, 100, engine::kAllLayers, hit));
    EXPECT_FALSE(world.Raycast({0.51f, 3, 0.51f}, {0, -1, 0}, 100, engine::kAllLayers, hit));
}

TEST_P(RaycastKinds, RayStartingInsideDoesNotHitThatCollider) {
    SceneObject& o = Place("target", {});
    Make(o);
    EXPECT_FALSE(world.Raycast({0, 0.1f, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    EXPECT_FALSE(world.Raycast({0, 0.1f, 0}, {0, 1, 0}, 10, engine::kAllLayers, hit));
    // ... but one behind it, further along, is hit.
    SceneObject& below = Place("below", {0, -3, 0});
    Collider& other = below.AddComponent<BoxCollider>();
    ASSERT_TRUE(world.Raycast({0, 0.1f, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &other);
    EXPECT_FLOAT_EQ(hit.distance, 2.6f);
}

TEST_P(RaycastKinds, FollowsTheObjectWhenItMoves) {
    SceneObject& o = Place("target", {});
    Make(o);
    ASSERT_TRUE(world.Raycast({0, 3, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    o.GetNode().SetPosition({5, 0, 0});
    EXPECT_FALSE(world.Raycast({0, 3, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    ASSERT_TRUE(world.Raycast({5, 3, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    ExpectVec(hit.point, {5, GetParam().topY, 0});
}

INSTANTIATE_TEST_SUITE_P(Kinds, RaycastKinds,
                         ::testing::Values(KindCase{Kind::Box, 0.5f}, KindCase{Kind::Sphere, 0.5f},
                                           KindCase{Kind::ConvexMesh, 0.5f}));

TEST_F(RaycastTest, RotatedAndStretchedBoxIsHitOnItsTrueSurface) {
    // A 1 x 1 x 1 box stretched to 2 x 1 x 1 and turned 45 degrees about z: its +x face's
    // corner edge now points up-right, and a ray from above meets the slanted face.
    SceneObject& o = Place("box", {});
    o.GetNode().SetLocalScale({2, 1, 1});
    o.GetNode().SetLocalEulerAngles({0, 0, 45});
    o.AddComponent<BoxCollider>();

    // Down through the centre: the top is where the long face (half-height 0.5 along the
    // turned y axis) and the end face (half-length 1 along the turned x axis) meet the
    // vertical. At x = 0 the upper face y' = 0.5 gives y = 0.5 / cos 45.
    ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    const float s = std::sqrt(0.5f);
    EXPECT_NEAR(hit.point.y, 0.5f / s, 1e-4f);
    ExpectVec(hit.normal, {-s, s, 0});  // the turned +y face

    // Far right at x = 1: the ray enters through the turned +x end face (x' = 1):
    // points with x' = 1 satisfy x*cos + y*sin = 1, so y = (1 - x cos) / sin = sqrt(2) - 1.
    ASSERT_TRUE(world.Raycast({1, 5, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, std::sqrt(2.0f) - 1, 1e-4f);
    ExpectVec(hit.normal, {s, s, 0});

    // The stretched box reaches right to its corner x' = 1, y' = -0.5, at x = 1.5 cos 45.
    EXPECT_TRUE(world.Raycast({1.5f * s - 0.01f, 5, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    EXPECT_FALSE(world.Raycast({1.5f * s + 0.01f, 5, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
}

TEST_F(RaycastTest, ChildColliderUsesTheWholeParentChain) {
    SceneObject& parent = Place("parent", {10, 0, 0});
    parent.GetNode().SetLocalScale({1, 4, 1});
    SceneObject& child = e.CreateObject("child", &parent);
    child.GetNode().SetLocalPosition({0, 1, 0});  // world y = 4
    child.AddComponent<BoxCollider>(Vec3{0, 0.25f, 0}, Vec3{1, 0.5f, 1});
    // Local y from 0 to 0.5 above the child: world 4 .. 6.
    ASSERT_TRUE(world.Raycast({10, 20, 0}, {0, -1, 0}, 100, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-4f);
    ASSERT_TRUE(world.Raycast({10, 5, 3}, {0, 0, -1}, 100, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    ExpectVec(hit.normal, {0, 0, 1});
}

TEST_F(RaycastTest, SphereGrowsWithTheLargestScaleAxis) {
    SceneObject& o = Place("ball", {});
    o.GetNode().SetLocalScale({1, 3, 2});
    o.AddComponent<SphereCollider>(Vec3{}, 0.5f);
    // Radius 0.5 * 3 in every direction.
    ASSERT_TRUE(world.Raycast({5, 0, 0}, {-1, 0, 0}, 100, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    ExpectVec(hit.normal, {1, 0, 0});
}

TEST_F(RaycastTest, ConvexMeshIsHitOnItsHullFaces) {
    // A square pyramid: apex up at y = 1, base 2 x 2 at y = 0, with points inside to drop.
    const std::vector<Vec3> points = {{-1, 0, -1}, {1, 0, -1},   {1, 0, 1},      {-1, 0, 1},
                                      {0, 1, 0},   {0, 0.2f, 0}, {0.1f, 0.1f, 0}};
    SceneObject& o = Place("pyramid", {});
    MeshCollider& mesh = o.AddComponent<MeshCollider>(points);
    EXPECT_EQ(mesh.Hull().Vertices().size(), 5u);
    EXPECT_EQ(mesh.Hull().Faces().size(), 5u);
    // A downward ray at x = 0.5 meets the +x slope at y = 0.5.
    ASSERT_TRUE(world.Raycast({0.5f, 5, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);
    const float s = std::sqrt(0.5f);
    ExpectVec(hit.normal, {s, s, 0});
    // From below it meets the base.
    ASSERT_TRUE(world.Raycast({0.5f, -5, 0.5f}, {0, 1, 0}, 10, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    ExpectVec(hit.normal, {0, -1, 0});
}

// The world normal of a hull face is kept from one ray to the next while the collider stands
// still; every stretch, turn or new shape must give the new normal, never the kept one.
TEST_F(RaycastTest, ConvexMeshNormalsFollowEveryChangeOfPlacementAndShape) {
    // A square pyramid, apex up at y = 1: a downward ray at x = 0.2 enters its +x slope.
    const std::vector<Vec3> pyramid = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}};
    SceneObject& o = Place("pyramid", {});
    MeshCollider& mesh = o.AddComponent<MeshCollider>(pyramid);
    const float s = std::sqrt(0.5f);
    const Quat tilt = Quat::Euler({0, 0, 10});
    struct Change {
        const char* what;
        std::function<void()> apply;
        Vec3 normal;
    };
    const std::vector<Change> changes = {
        {"as built", [] {}, {s, s, 0}},
        {"stretched",
         [&] {
             o.GetNode().SetLocalScale({1, 2, 1});
         },
         Vec3{2, 1, 0}.Normalized()},
        {"tilted", [&] { o.GetNode().SetLocalRotation(tilt); }, tilt * Vec3{2, 1, 0}.Normalized()},
        {"a cube instead",
         [&] {
             o.GetNode().SetLocalScale({1, 1, 1});
             o.GetNode().SetLocalRotation(Quat::Identity());
             mesh.SetMesh(CubePoints({0.5f, 0.5f, 0.5f}));
         },
         {0, 1, 0}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        for (int read = 0; read < 2;
             ++read) {  // the first ray works the normal out, the second keeps it
            ASSERT_TRUE(world.Raycast({0.2f, 5, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
            ExpectVec(hit.normal, c.normal);
        }
    }
}

TEST_F(RaycastTest, NonConvexMeshIsHitOnItsTriangles) {
    // Two triangles forming a V seen from the front: the notch between them lets a ray pass
    // that the hull would stop.
    const std::vector<Vec3> v = {{-1, 1, 0}, {-1, 0, 1}, {0, 0, 0}, {1, 1, 0}, {1, 0, 1}};
    const std::vector<uint32_t> tris = {0, 1, 2, 2, 4, 3};
    SceneObject& o = Place("v", {});
    MeshCollider& mesh = o.AddComponent<MeshCollider>(v, tris, false);
    EXPECT_FALSE(world.Raycast({0, 5, 0.2f}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    mesh.SetConvex(true);
    EXPECT_TRUE(world.Raycast({0, 5, 0.2f}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    mesh.SetConvex(false);
    // Either side of a triangle is hit, and the normal faces the ray.
    ASSERT_TRUE(world.Raycast({-0.8f, 5, 0.1f}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    EXPECT_GT(hit.normal.y, 0);
    ASSERT_TRUE(world.Raycast({-0.8f, -5, 0.1f}, {0, 1, 0}, 10, engine::kAllLayers, hit));
    EXPECT_LT(hit.normal.y, 0);
}

TEST_F(RaycastTest, LayerMaskSelectsWhatTheRaySees) {
    constexpr int kKey = 8;
    SceneObject& near = Place("near", {0, 2, 0}, 0);
    near.AddComponent<BoxCollider>();
    SceneObject& far = Place("far", {0, -2, 0}, kKey);
    Collider& key = far.AddComponent<BoxCollider>();

    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::LayerBit(kKey), hit));
    EXPECT_EQ(hit.collider, &key);
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::kAllLayers, hit));
    EXPECT_EQ(&hit.collider->Owner(), &near);
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::LayerBit(3), hit));
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, 0, hit));
    // The layer is read at cast time.
    far.SetLayer(3);
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::LayerBit(kKey), hit));
}

TEST_F(RaycastTest, NearestOfSeveralWinsWhateverTheirOrder) {
    for (float y : {-4.0f, 6.0f, 1.0f, -1.0f}) Place("box", {0, y, 0}).AddComponent<BoxCollider>();
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100, engine::kAllLayers, hit));
    EXPECT_FLOAT_EQ(hit.distance, 3.5f);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, -1, 0}, 100, engine::kAllLayers, hit));
    EXPECT_FLOAT_EQ(hit.distance, 0.5f);
}

// A ray on one layer reads only that layer's colliders, in the order a ray on every layer reads
// them: of two at the same distance the same one wins either way.
TEST_F(RaycastTest, OneLayerAndEveryLayerAgreeOnTiesAndOnLayerChanges) {
    constexpr int kKey = 8;
    SceneObject& other = Place("other", {0, 0, 0}, 3);
    other.AddComponent<BoxCollider>();
    SceneObject& first = Place("first", {0, 0, 0}, kKey);
    Collider& a = first.AddComponent<BoxCollider>();
    SceneObject& second = Place("second", {0, 0, 0}, kKey);
    second.AddComponent<BoxCollider>();
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::LayerBit(kKey), hit));
    EXPECT_EQ(hit.collider, &a);
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20,
                              engine::LayerBit(kKey) | engine::LayerBit(5), hit));
    EXPECT_EQ(hit.collider, &a);
    // Moving the winner to another layer leaves the other one for the key's layer.
    first.SetLayer(5);
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::LayerBit(kKey), hit));
    EXPECT_EQ(&hit.collider->Owner(), &second);
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::LayerBit(5), hit));
    EXPECT_EQ(hit.collider, &a);
    // A ray on several layers takes the colliders in the order they came, not layer by layer:
    // the earlier one wins the tie though its layer is the higher.
    second.SetLayer(2);
    ASSERT_TRUE(
        world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::LayerBit(2) | engine::LayerBit(5), hit));
    EXPECT_EQ(hit.collider, &a);
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::LayerBit(2), hit));
    EXPECT_EQ(&hit.collider->Owner(), &second);
}

TEST_F(RaycastTest, TriggersAreSkippedUnlessAsked) {
    SceneObject& t = Place("trigger", {0, 2, 0});
    Collider& trigger = t.AddComponent<BoxCollider>();
    trigger.SetTrigger(true);
    SceneObject& s = Place("solid", {0, -2, 0});
    Collider& solid = s.AddComponent<BoxCollider>();
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &solid);
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::kAllLayers, hit, true));
    EXPECT_EQ(hit.collider, &trigger);
}

TEST_F(RaycastTest, DisabledInactiveAndDestroyedCollidersAreSkipped) {
    SceneObject& top = Place("top", {0, 4, 0});
    Collider& topCollider = top.AddComponent<BoxCollider>();
    SceneObject& middle = Place("middle", {0, 2, 0});
    middle.AddComponent<BoxCollider>();
    SceneObject& bottom = Place("bottom", {0, 0, 0});
    Collider& bottomCollider = bottom.AddComponent<BoxCollider>();

    topCollider.SetEnabled(false);
    middle.SetActive(false);
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &bottomCollider);
    EXPECT_EQ(world.ColliderCount(), 1u);

    topCollider.SetEnabled(true);
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &topCollider);

    e.Destroy(top);
    host.RunFrame();
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &bottomCollider);
    EXPECT_EQ(world.ColliderCount(), 1u);
}

TEST_F(RaycastTest, CopiedCollidersAreInTheWorldOnTheirOwn) {
    SceneObject& original = Place("original", {0, 0, 0});
    original.AddComponent<MeshCollider>(CubePoints({0.5f, 0.5f, 0.5f}));
    SceneObject& copy = e.Instantiate(original);
    copy.GetNode().SetPosition({3, 0, 0});
    EXPECT_EQ(world.ColliderCount(), 2u);
    ASSERT_TRUE(world.Raycast({3, 5, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    EXPECT_EQ(&hit.collider->Owner(), &copy);
    ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
    EXPECT_EQ(&hit.collider->Owner(), &original);
}

// Casts keep what they know of the colliders between calls; every change made between two casts
// of one frame must show in the second.
TEST_F(RaycastTest, ChangesBetweenCastsOfOneFrameAreSeen) {
    SceneObject& holder = Place("holder", {0, 0, 0});
    SceneObject& child = e.CreateObject("child", &holder);
    BoxCollider& box = child.AddComponent<BoxCollider>();
    auto topAt = [&](float x) {
        return world.Raycast({x, 10, 0}, {0, -1, 0}, 20, engine::kAllLayers, hit) ? hit.point.y
                                                                                  : -100.0f;
    };
    EXPECT_FLOAT_EQ(topAt(0), 0.5f);
    child.GetNode().SetLocalPosition({0, 1, 0});  // the collider's own node moves
    EXPECT_FLOAT_EQ(topAt(0), 1.5f);
    holder.GetNode().SetPosition({3, 0, 0});  // an ancestor moves
    EXPECT_FLOAT_EQ(topAt(0), -100.0f);
    EXPECT_FLOAT_EQ(topAt(3), 1.5f);
    box.SetSize({1, 3, 1});  // the shape changes
    EXPECT_FLOAT_EQ(topAt(3), 2.5f);
    box.SetTrigger(true);
    EXPECT_FLOAT_EQ(topAt(3), -100.0f);
    box.SetTrigger(false);
    child.SetLayer(5);
    EXPECT_FALSE(world.Raycast({3, 10, 0}, {0, -1, 0}, 20, engine::LayerBit(0), hit));
    EXPECT_TRUE(world.Raycast({3, 10, 0}, {0, -1, 0}, 20, engine::LayerBit(5), hit));
    SceneObject& later = Place("later", {3, 4, 0});  // a collider added between casts
    later.AddComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(topAt(3), 4.5f);
}

TEST_F(RaycastTest, DegenerateQueriesMiss) {
    Place("box", {}).AddComponent<BoxCollider>();
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, 0, 0}, 10, engine::kAllLayers, hit));
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, -1, engine::kAllLayers, hit));
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, NAN, engine::kAllLayers, hit));
    EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, INFINITY, engine::kAllLayers, hit));
}

TEST_F(RaycastTest, RaycastAllListsHitsNearestFirstAndKeepsTheNearestWhenFull) {
    for (float y : {-4.0f, 6.0f, 1.0f, -1.0f}) Place("box", {0, y, 0}).AddComponent<BoxCollider>();
    std::array<RaycastHit, 8> many;
    ASSERT_EQ(world.RaycastAll({0, 10, 0}, {0, -1, 0}, 100, engine::kAllLayers, many), 4u);
    EXPECT_FLOAT_EQ(many[0].distance, 3.5f);
    EXPECT_FLOAT_EQ(many[1].distance, 8.5f);
    EXPECT_FLOAT_EQ(many[2].distance, 10.5f);
    EXPECT_FLOAT_EQ(many[3].distance, 13.5f);

    std::array<RaycastHit, 2> few;
    ASSERT_EQ(world.RaycastAll({0, 10, 0}, {0, -1, 0}, 100, engine::kAllLayers, few), 2u);
    EXPECT_FLOAT_EQ(few[0].distance, 3.5f);
    EXPECT_FLOAT_EQ(few[1].distance, 8.5f);
    EXPECT_EQ(world.RaycastAll({0, 10, 0}, {0, -1, 0}, 9, engine::kAllLayers, many), 2u);
}

}  // namespace
