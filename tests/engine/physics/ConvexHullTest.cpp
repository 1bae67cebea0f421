/*
 * Builds convex hulls from point clouds and boxes and checks their shape, containment and ray
 * entry. The tests that build a solid pass it to ExpectClosedPolyhedron, which checks topology and
 * planes whatever the input was; exact counts, bounds and hits are then checked per case. Clouds
 * with duplicate, inner, coplanar or collinear points are included because Build must reduce or
 * thicken them to a closed solid.
 */
#include "engine/physics/ConvexHull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::ConvexHull;
using engine::Vec3;

// Vertices, edges and faces of a closed convex polyhedron satisfy V - E + F = 2, and every edge
// joins two different faces whose outlines both contain it.
void ExpectClosedPolyhedron(const ConvexHull& h) {
    // Signed, because v - e drops below zero on the way: a cube gives 8 - 12 + 6 = 2.
    const auto v = static_cast<long>(h.Vertices().size());
    const auto e = static_cast<long>(h.Edges().size());
    const auto f = static_cast<long>(h.Faces().size());
    EXPECT_EQ(v - e + f, 2);
    for (const auto& edge : h.Edges()) EXPECT_NE(edge.faceA, edge.faceB);
    // Each face's vertices lie on its plane; all vertices lie inside every plane.
    for (const auto& face : h.Faces()) {
        EXPECT_NEAR(face.plane.normal.Length(), 1.0f, 1e-5f);
        // A face stores no vertices itself: first and count select a run in FaceVertices(), whose
        // entries index Vertices().
        for (uint32_t k = 0; k < face.count; ++k)
            EXPECT_NEAR(face.plane.Distance(h.Vertices()[h.FaceVertices()[face.first + k]]), 0,
                        1e-4f);
        // One-sided, since Distance is positive outside the plane and inner vertices may lie far
        // on the negative side.
        for (const Vec3& p : h.Vertices()) EXPECT_LE(face.plane.Distance(p), 1e-4f);
    }
}

// Returns 4 * sides points: a ring at y = 0 and one at height, each point listed twice.
std::vector<Vec3> Prism(int sides, float radius, float height) {
    std::vector<Vec3> points;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(sides);
        for (float y : {0.0f, height}) {
            // Twice, as a mesh with separate side and cap vertices lists them.
            points.push_back({radius * std::cos(a), y, radius * std::sin(a)});
            points.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        }
    }
    return points;
}

TEST(ConvexHull, CubeWithDuplicatesAndInnerPointsHasSixQuadFaces) {
    std::vector<Vec3> points;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs of x, y and z, so i = 5 gives (1, -1, 1).
        const Vec3 corner{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
        points.push_back(corner);
        points.push_back(corner);
        // Halfway to the centre, so strictly inside; the hull must drop it.
        points.push_back(corner * 0.5f);
    }
    points.push_back({1, 0, 0});  // in the middle of a face
    points.push_back({1, 1, 0});  // in the middle of an edge
    const ConvexHull h = ConvexHull::Build(points);
    EXPECT_EQ(h.Vertices().size(), 8u);
    EXPECT_EQ(h.Faces().size(), 6u);
    EXPECT_EQ(h.Edges().size(), 12u);
    for (const auto& f : h.Faces()) EXPECT_EQ(f.count, 4u);
    ExpectClosedPolyhedron(h);
    EXPECT_TRUE(h.Contains({0.99f, -0.99f, 0.5f}));
    EXPECT_FALSE(h.Contains({1.01f, 0, 0}));
}

TEST(ConvexHull, BoxMatchesTheHullOfItsCorners) {
    const ConvexHull h = ConvexHull::Box({1, 2, 3}, {0.5f, 1, 2});
    EXPECT_EQ(h.Faces().size(), 6u);
    EXPECT_EQ(h.Edges().size(), 12u);
    ExpectClosedPolyhedron(h);
    EXPECT_EQ(h.LocalBounds().center, (Vec3{1, 2, 3}));
    EXPECT_EQ(h.LocalBounds().extents, (Vec3{0.5f, 1, 2}));
}

TEST(ConvexHull, PrismKeepsItsCapsAsSingleFaces) {
    const ConvexHull h = ConvexHull::Build(Prism(24, 0.1f, 0.5f));
    // The 96 input points hold 48 distinct ones. 24 sides and 2 caps make 26 faces, and 24 edges
    // on each ring plus 24 uprights make 72. A cap left as triangles would raise both counts.
    EXPECT_EQ(h.Vertices().size(), 48u);
    EXPECT_EQ(h.Faces().size(), 26u);
    EXPECT_EQ(h.Edges().size(), 72u);
    ExpectClosedPolyhedron(h);
}

TEST(ConvexHull, EveryInputPointLiesInsideARandomCloudsHull) {
    // A fixed seed and wrapping unsigned arithmetic give the same cloud on every run. The shift
    // leaves 24 bits, which a float holds exactly, and dividing by 2^24 puts the fraction in [0,
    // 1).
    uint32_t state = 12345;
    auto next = [&state](float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
    };
    std::vector<Vec3> points;
    for (int i = 0; i < 300; ++i) points.push_back({next(-1, 1), next(-2, 2), next(-0.5f, 0.5f)});
    const ConvexHull h = ConvexHull::Build(points);
    ExpectClosedPolyhedron(h);
    for (const Vec3& p : points)
        for (const auto& f : h.Faces()) EXPECT_LE(f.plane.Distance(p), 1e-4f);
    // Every hull vertex is one of the input points.
    for (const Vec3& v : h.Vertices()) {
        bool found = false;
        // Exact comparison: it holds only while Build keeps input coordinates unchanged, without
        // averaging or moving them.
        for (const Vec3& p : points) found = found || p == v;
        EXPECT_TRUE(found);
    }
}

TEST(ConvexHull, FlatStraightAndSinglePointCloudsAreThickened) {
    // Four corners and their centre, all at y = 0. The slab made from them has 6 faces, so the
    // centre point must add none.
    const std::vector<Vec3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0.5f, 0, 0.5f}};
    const ConvexHull flat = ConvexHull::Build(square);
    ExpectClosedPolyhedron(flat);
    EXPECT_EQ(flat.Faces().size(), 6u);
    EXPECT_GT(flat.LocalBounds().extents.y, 0);
    EXPECT_LT(flat.LocalBounds().extents.y, 0.01f);
    EXPECT_TRUE(flat.Contains({0.5f, 0, 0.5f}));

    const std::vector<Vec3> line = {{0, 0, 0}, {0, 1, 0}, {0, 0.5f, 0}};
    const ConvexHull straight = ConvexHull::Build(line);
    ExpectClosedPolyhedron(straight);
    EXPECT_TRUE(straight.Contains({0, 0.5f, 0}));

    const std::vector<Vec3> one = {{3, 3, 3}, {3, 3, 3}};
    const ConvexHull point = ConvexHull::Build(one);
    ExpectClosedPolyhedron(point);
    EXPECT_TRUE(point.Contains({3, 3, 3}));

    // With no points there is nothing to thicken, so the hull stays empty.
    EXPECT_TRUE(ConvexHull::Build({}).Empty());
}

TEST(ConvexHull, RayEntryReportsTheEnteredFaceAndRefusesInsideOrigins) {
    const ConvexHull h = ConvexHull::Box({}, {1, 1, 1});
    float t = 0;
    int face = -1;
    // ASSERT, because face starts at -1 and indexes Faces() below. The ray covers the 4 units from
    // x = -5 to x = -1 at 2 per unit of t, so t = 2.
    ASSERT_TRUE(h.RayEntry({-5, 0.5f, 0}, {2, 0, 0}, t, face));
    EXPECT_FLOAT_EQ(t, 2.0f);  // the direction's length scales t
    EXPECT_EQ(h.Faces()[face].plane.normal, (Vec3{-1, 0, 0}));
    EXPECT_FALSE(h.RayEntry({0, 0, 0}, {1, 0, 0}, t, face));
    // Runs parallel to the box at y = 2, above its top at y = 1.
    EXPECT_FALSE(h.RayEntry({-5, 2, 0}, {1, 0, 0}, t, face));
    // On the surface heading in: hit at 0; heading out: no hit.
    ASSERT_TRUE(h.RayEntry({-1, 0, 0}, {1, 0, 0}, t, face));
    EXPECT_EQ(t, 0.0f);
    EXPECT_FALSE(h.RayEntry({-1, 0, 0}, {-1, 0, 0}, t, face));
}

}  // namespace
