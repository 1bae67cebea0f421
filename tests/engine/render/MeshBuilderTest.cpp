#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
namespace mb = engine::MeshBuilder;

std::array<float, 3> Key(Vec3 p) {
    return {p.x, p.y, p.z};
}

// Every edge, keyed by its end positions, is used once in each direction: the surface is
// closed and its triangles agree on one turning direction.
bool IsClosedAndConsistent(const Mesh& m) {
    std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> directed;
    const auto& v = m.Vertices();
    const auto tris = m.AllTriangles();
    for (size_t t = 0; t < tris.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const Vec3 a = v[tris[t + k]], b = v[tris[t + (k + 1) % 3]];
            ++directed[{Key(a), Key(b)}];
        }
    for (const auto& [edge, count] : directed) {
        if (count != 1) return false;
        auto reverse = directed.find({edge.second, edge.first});
        if (reverse == directed.end() || reverse->second != 1) return false;
    }
    return true;
}

struct ShapeCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> build;
    Vec3 size;            // expected bounds size
    size_t vertices = 0;  // 0: not checked
    size_t triangles = 0;
    bool convex = true;
    bool closed = true;
    Vec3 centre{};  // expected bounds centre
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ConvexShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ConvexShapes, AreExactlySizedOutwardAndConsistentlyWound) {
    const ShapeCase& c = GetParam();
    const auto mesh = c.build();
    ASSERT_NE(mesh, nullptr);
    const Mesh& m = *mesh;
    if (c.vertices != 0) {
        EXPECT_EQ(m.VertexCount(), c.vertices);
    }
    if (c.triangles != 0) {
        EXPECT_EQ(m.IndexCount(), c.triangles * 3);
    }

    const Vec3 size = m.Bounds().Size();
    EXPECT_NEAR(size.x, c.size.x, 1e-5f);
    EXPECT_NEAR(size.y, c.size.y, 1e-5f);
    EXPECT_NEAR(size.z, c.size.z, 1e-5f);
    EXPECT_NEAR(m.Bounds().center.x, c.centre.x, 1e-5f);
    EXPECT_NEAR(m.Bounds().center.y, c.centre.y, 1e-5f);
    EXPECT_NEAR(m.Bounds().center.z, c.centre.z, 1e-5f);

    ASSERT_EQ(m.Normals().size(), m.VertexCount());
    ASSERT_EQ(m.UV().size(), m.VertexCount());
    const Vec3 centre = m.Bounds().center;
    for (size_t i = 0; i < m.VertexCount(); ++i) {
        EXPECT_NEAR(m.Normals()[i].Length(), 1.0f, 1e-4f) << c.name << " vertex " << i;
        if (c.convex) {
            EXPECT_GT(Vec3::Dot(m.Normals()[i], m.Vertices()[i] - centre), 0)
                << c.name << " vertex " << i;
        }
        EXPECT_GE(m.UV()[i].x, 0);
        EXPECT_LE(m.UV()[i].x, 1);
        EXPECT_GE(m.UV()[i].y, 0);
        EXPECT_LE(m.UV()[i].y, 1);
    }
    // Each face turns counter-clockwise about the normals of its corners.
    const auto tris = m.AllTriangles();
    for (size_t t = 0; t < tris.size(); t += 3) {
        const Vec3 a = m.Vertices()[tris[t]], b = m.Vertices()[tris[t + 1]],
                   d = m.Vertices()[tris[t + 2]];
        const Vec3 face = Vec3::Cross(b - a, d - a);
        EXPECT_GT(face.Length(), 0) << c.name << " triangle " << t / 3 << " is degenerate";
        const Vec3 n = m.Normals()[tris[t]] + m.Normals()[tris[t + 1]] + m.Normals()[tris[t + 2]];
        EXPECT_GT(Vec3::Dot(face, n), 0) << c.name << " triangle " << t / 3;
    }
    if (c.closed) {
        EXPECT_TRUE(IsClosedAndConsistent(m)) << c.name;
    }
}

const Vec2 kKeyOutline[] = {
    // A key blade seen from the side: a handle step, three cuts of different depths, a tip.
    {0, 0},       {3, 0},       {3.4f, 0.4f}, {3, 0.8f},    {2.6f, 0.8f},
    {2.4f, 0.5f}, {2.2f, 0.8f}, {1.8f, 0.8f}, {1.6f, 0.3f}, {1.4f, 0.8f},
    {1.0f, 0.8f}, {0.8f, 0.6f}, {0.6f, 0.8f}, {0, 0.8f},
};

INSTANTIATE_TEST_SUITE_P(
    MeshBuilder, ConvexShapes,
    ::testing::Values(
        ShapeCase{"box",
                  [] {
                      return mb::Box({1, 2, 3});
                  },
                  {1, 2, 3},
                  24,
                  12},
        ShapeCase{"rounded_box",
                  [] {
                      return mb::RoundedBox({2, 1, 3}, 0.25f, 3);
                  },
                  {2, 1, 3}},
        ShapeCase{"rounded_box_all_round",
                  [] {
                      return mb::RoundedBox({1, 1, 1}, 2, 4);
                  },
                  {1, 1, 1}},
        ShapeCase{"cylinder_y",
                  [] { return mb::Cylinder(0.5f, 2, 16); },
                  {1, 2, 1},
                  17 * 2 + 2 * 18,
                  16 * 2 + 2 * 16},
        ShapeCase{
            "cylinder_x", [] { return mb::Cylinder(0.5f, 2, 16, true, mb::Axis::X); }, {2, 1, 1}},
        ShapeCase{"cylinder_z",
                  [] { return mb::Cylinder(0.25f, 3, 12, true, mb::Axis::Z); },
                  {0.5f, 0.5f, 3}},
        ShapeCase{"open_cylinder",
                  [] { return mb::Cylinder(1, 1, 8, false); },
                  {2, 1, 2},
                  18,
                  16,
                  true,
                  false},
        ShapeCase{"sphere",
                  [] { return mb::Sphere(1.5f, 24, 12); },
                  {3, 3, 3},
                  25 * 13,
                  24 * 12 * 2 - 2 * 24},
        ShapeCase{"capsule", [] { return mb::Capsule(0.5f, 3, 16, 4); }, {1, 3, 1}},
        ShapeCase{"capsule_z", [] { return mb::Capsule(0.5f, 2, 16, 4, mb::Axis::Z); }, {1, 1, 2}},
        ShapeCase{"cone", [] { return mb::Cone(1, 2, 20); }, {2, 2, 2}, 20 * 3 + 22, 40},
        ShapeCase{"extruded_key",
                  [] { return mb::Extrude(kKeyOutline, 0.2f); },
                  {3.4f, 0.8f, 0.2f},
                  14 * 2 + 14 * 4,
                  12 * 2 + 14 * 2,
                  false,
                  true,
                  {1.7f, 0.4f, 0}},
        ShapeCase{"tube",
                  [] {
                      const Vec3 path[] = {{0, -1, 0}, {0, 0, 0}, {0, 1, 0}};
                      const float radii[] = {0.5f};
                      return mb::Tube(path, radii, 16);
                  },
                  {1, 2, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(MeshBuilder, ExtrudedKeyOutlineIsCentredInDepthAndKeepsItsOwnCoordinates) {
    const auto m = mb::Extrude(kKeyOutline, 0.2f);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->Bounds().Min().x, 0, 1e-6f);
    EXPECT_NEAR(m->Bounds().Max().x, 3.4f, 1e-6f);
    EXPECT_NEAR(m->Bounds().Min().z, -0.1f, 1e-6f);
    EXPECT_NEAR(m->Bounds().Max().z, 0.1f, 1e-6f);
}

TEST(MeshBuilder, FlatShapesFaceTheirDocumentedSide) {
    const auto plane = mb::Plane(4, 2, 3, 2);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->VertexCount(), 4u * 3u);
    EXPECT_EQ(plane->IndexCount(), 3u * 2u * 6u);
    EXPECT_NEAR(plane->Bounds().Size().x, 4, 1e-6f);
    EXPECT_NEAR(plane->Bounds().Size().z, 2, 1e-6f);
    const auto quad = mb::Quad(2, 1);
    ASSERT_NE(quad, nullptr);
    for (const auto& [mesh, facing] :
         {std::pair{plane, Vec3::Up()}, std::pair{quad, Vec3::Back()}}) {
        const auto& v = mesh->Vertices();
        const auto& t = mesh->Triangles();
        for (size_t i = 0; i < t.size(); i += 3)
            EXPECT_GT(Vec3::Dot(Vec3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]), facing),
                      0);
        for (const Vec3& n : mesh->Normals()) EXPECT_EQ(n, facing);
    }
}

TEST(MeshBuilder, TorusNormalsPointAwayFromTheTubeCentreLine) {
    const float major = 1.0f, minor = 0.25f;
    const auto m = mb::Torus(major, minor, 24, 12, mb::Axis::Z);  // a ring in the XY plane
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->Bounds().Size().x, 2 * (major + minor), 1e-5f);
    EXPECT_NEAR(m->Bounds().Size().y, 2 * (major + minor), 1e-5f);
    EXPECT_NEAR(m->Bounds().Size().z, 2 * minor, 1e-5f);
    for (size_t i = 0; i < m->VertexCount(); ++i) {
        const Vec3 p = m->Vertices()[i];
        const Vec3 onCircle = Vec3{p.x, p.y, 0}.Normalized() * major;
        const Vec3 out = p - onCircle;
        EXPECT_NEAR(out.Length(), minor, 1e-5f);
        EXPECT_NEAR(Vec3::Dot(m->Normals()[i], out.Normalized()), 1, 1e-4f);
    }
    EXPECT_TRUE(IsClosedAndConsistent(*m));
}

TEST(MeshBuilder, TubeFollowsABentPathWithPerPointRadiiAndKeepsItsThickness) {
    const Vec3 path[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {2, 0, 2}};
    const float radii[] = {0.2f, 0.2f, 0.1f, 0.1f};
    const auto m = mb::Tube(path, radii, 12);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(IsClosedAndConsistent(*m));
    // Ring i lies around path point i at that point's radius, in the plane across the path.
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j <= 12; ++j) {
            const Vec3 p = m->Vertices()[i * 13 + j];
            EXPECT_NEAR(Vec3::Distance(p, path[i]), radii[i], 1e-5f) << i << "," << j;
        }
    // Side normals point away from the path (a thin tube is locally a cylinder).
    for (size_t k = 0; k < 4 * 13; ++k) {
        const Vec3 out = m->Vertices()[k] - path[k / 13];
        EXPECT_GT(Vec3::Dot(m->Normals()[k], out), 0);
    }
}

TEST(MeshBuilder, RepeatedPathPointsKeepTheFirstOnesRadius) {
    const Vec3 path[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const float radii[] = {0.1f, 0.2f, 0.9f, 0.3f};
    const auto m = mb::Tube(path, radii, 8, false);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->VertexCount(), 3u * 9u);
    const float expected[] = {0.1f, 0.2f, 0.3f};
    for (size_t ring = 0; ring < 3; ++ring)
        EXPECT_NEAR(m->Vertices()[ring * 9].y * m->Vertices()[ring * 9].y +
                        m->Vertices()[ring * 9].z * m->Vertices()[ring * 9].z,
                    expected[ring] * expected[ring], 1e-6f);
}

TEST(MeshBuilder, RibbonFacesUpAndSpansItsWidths) {
    const Vec3 path[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}};
    const float widths[] = {0.4f, 0.2f, 0.2f};
    const auto m = mb::Ribbon(path, widths);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->VertexCount(), 6u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(Vec3::Distance(m->Vertices()[2 * i], m->Vertices()[2 * i + 1]), widths[i],
                    1e-5f);
    const auto& v = m->Vertices();
    const auto& t = m->Triangles();
    for (size_t i = 0; i < t.size(); i += 3)
        EXPECT_GT(Vec3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).y, 0);
    for (const Vec3& n : m->Normals()) EXPECT_NEAR(n.y, 1, 1e-5f);
}

TEST(MeshBuilder, RefusesInputItCannotShape) {
    const Vec3 onePoint[] = {{1, 1, 1}, {1, 1, 1}};
    const float r[] = {0.1f};
    EXPECT_EQ(mb::Tube(onePoint, r), nullptr);
    const Vec3 path[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const float twoRadii[] = {0.1f, 0.2f};
    EXPECT_EQ(mb::Tube(path, twoRadii), nullptr);  // neither one per point nor one for all
    const Vec2 bowTie[] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    EXPECT_EQ(mb::Extrude(bowTie, 1), nullptr);
    const Vec2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(mb::Extrude(square, 0), nullptr);
    EXPECT_EQ(mb::Sphere(0), nullptr);
    EXPECT_EQ(mb::Box({1, 0, 1}), nullptr);
    const float negative[] = {-0.1f};
    EXPECT_EQ(mb::Ribbon(path, negative), nullptr);
}

// --- Ear clipping -------------------------------------------------------------------------------

float TriangulatedArea(std::span<const Vec2> polygon, const std::vector<uint32_t>& tris) {
    float total = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        const Vec2 a = polygon[tris[i]], b = polygon[tris[i + 1]], c = polygon[tris[i + 2]];
        const float area = 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        EXPECT_GT(area, 0) << "triangle " << i / 3 << " is not counter-clockwise";
        total += area;
    }
    return total;
}

TEST(Triangulate, ConcaveKeyOutlineCoversExactlyItsArea) {
    const auto tris = mb::Triangulate(kKeyOutline);
    ASSERT_EQ(tris.size(), (std::size(kKeyOutline) - 2) * 3);
    const float area = mb::SignedArea(kKeyOutline);
    EXPECT_GT(area, 0);
    EXPECT_NEAR(TriangulatedArea(kKeyOutline, tris), area, 1e-5f);
}

TEST(Triangulate, ClockwiseOutlineGivesCounterClockwiseTriangles) {
    std::vector<Vec2> reversed(std::rbegin(kKeyOutline), std::rend(kKeyOutline));
    const auto tris = mb::Triangulate(reversed);
    ASSERT_FALSE(tris.empty());
    EXPECT_NEAR(TriangulatedArea(reversed, tris), -mb::SignedArea(reversed), 1e-5f);
}

TEST(Triangulate, CollinearAndRepeatedPointsAreAllowed) {
    // An L shape with a point in the middle of an edge, a repeat and a closing point.
    const Vec2 l[] = {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}};
    const auto tris = mb::Triangulate(l);
    ASSERT_FALSE(tris.empty());
    EXPECT_NEAR(TriangulatedArea(l, tris), 3.0f, 1e-6f);
}

TEST(Triangulate, RefusesDegenerateAndSelfCrossingOutlines) {
    const Vec2 line[] = {{0, 0}, {1, 0}, {2, 0}};
    const Vec2 two[] = {{0, 0}, {1, 1}};
    const Vec2 bowTie[] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    // Touches itself: the notch's tip lies on the opposite edge.
    const Vec2 pinched[] = {{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}};
    EXPECT_TRUE(mb::Triangulate(line).empty());
    EXPECT_TRUE(mb::Triangulate(two).empty());
    EXPECT_TRUE(mb::Triangulate(bowTie).empty());
    EXPECT_TRUE(mb::Triangulate(pinched).empty());
}

}  // namespace
