#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace {

using engine::Mesh;
using engine::Vec3;

// A tetrahedron whose four corners are shared by its faces.
Mesh Tetrahedron() {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    EXPECT_TRUE(m.SetTriangles({0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3}));
    return m;
}

TEST(Mesh, RefusesTrianglesThatDoNotFitItsVertices) {
    Mesh m = Tetrahedron();
    const std::vector<uint32_t> before = m.Triangles();
    EXPECT_FALSE(m.SetTriangles({0, 1}));         // not a whole triangle
    EXPECT_FALSE(m.SetTriangles({0, 1, 4}));      // no vertex 4
    EXPECT_FALSE(m.SetTriangles({0, 1, 2}, -1));  // no such sub-mesh
    EXPECT_FALSE(m.SetNormals({{0, 1, 0}}));      // one normal for four vertices
    EXPECT_EQ(m.Triangles(), before);
    EXPECT_TRUE(m.Normals().empty());

    const std::vector<uint16_t> small{0, 1, 2};
    EXPECT_TRUE(m.SetTriangles(small, 2));
    EXPECT_EQ(m.SubMeshCount(), 3);
    EXPECT_TRUE(m.Triangles(1).empty());
    EXPECT_EQ(m.Triangles(2), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(m.IndexCount(), 15u);
    EXPECT_TRUE(m.Triangles(7).empty());
}

TEST(Mesh, NewVertexCountDropsAttributesThatNoLongerMatch) {
    Mesh m = Tetrahedron();
    m.RecalculateNormals();
    ASSERT_EQ(m.Normals().size(), 4u);
    m.SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4}});  // same count: kept
    EXPECT_EQ(m.Normals().size(), 4u);
    EXPECT_EQ(m.IndexCount(), 12u);
    EXPECT_EQ(m.Bounds().Size(), (Vec3{2, 3, 4}));
    m.SetVertices({{0, 0, 0}, {1, 1, 1}});
    EXPECT_TRUE(m.Normals().empty());
    EXPECT_EQ(m.IndexCount(), 0u);
    EXPECT_EQ(m.Bounds().center, (Vec3{0.5f, 0.5f, 0.5f}));
}

TEST(Mesh, BoundsPassOverANotANumberCoordinateWhereverItIs) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const std::vector<Vec3>& points :
         {std::vector<Vec3>{{nan, 0, 0}, {-1, 2, 0}, {3, -2, 5}},
          std::vector<Vec3>{{-1, 2, 0}, {0, nan, 9}, {3, -2, 5}},
          std::vector<Vec3>{{-1, 2, 0}, {3, -2, 5}, {0, 0, nan}}}) {
        Mesh m;
        m.SetVertices(points);
        EXPECT_EQ(m.Bounds().Size().x, 4) << points[0].x;
        EXPECT_EQ(m.Bounds().Size().y, 4);
    }
}

TEST(Mesh, IndexFormatWidensPastSixteenBits) {
    Mesh m;
    m.SetVertices(std::vector<Vec3>(65536));
    EXPECT_EQ(m.GetIndexFormat(), Mesh::IndexFormat::UInt16);
    m.SetVertices(std::vector<Vec3>(65537));
    EXPECT_EQ(m.GetIndexFormat(), Mesh::IndexFormat::UInt32);
    EXPECT_TRUE(m.SetTriangles({0, 65535, 65536}));
}

TEST(Mesh, RecalculatedNormalsAverageSharedCornersAndKeepSplitOnesHard) {
    Mesh tetra = Tetrahedron();
    tetra.RecalculateNormals();
    // The corner at the origin is shared by three axis-aligned faces of equal area.
    const Vec3 n0 = tetra.Normals()[0];
    const float third = -1.0f / std::sqrt(3.0f);
    EXPECT_NEAR(n0.x, third, 1e-5f);
    EXPECT_NEAR(n0.y, third, 1e-5f);
    EXPECT_NEAR(n0.z, third, 1e-5f);

    auto box = engine::MeshBuilder::Box({1, 1, 1});
    const std::vector<Vec3> built = box->Normals();
    box->RecalculateNormals();
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_NEAR(box->Normals()[i].x, built[i].x, 1e-6f);
        EXPECT_NEAR(box->Normals()[i].y, built[i].y, 1e-6f);
        EXPECT_NEAR(box->Normals()[i].z, built[i].z, 1e-6f);
    }
}

TEST(Mesh, SmoothShadingJoinsSplitVerticesAndFlatShadingSplitsSharedOnes) {
    auto box = engine::MeshBuilder::Box({2, 2, 2});
    box->RecalculateNormals(Mesh::Shading::Smooth);
    // Every corner of a cube then points along its diagonal.
    for (size_t i = 0; i < box->VertexCount(); ++i) {
        const Vec3 diagonal = box->Vertices()[i].Normalized();
        EXPECT_NEAR(Vec3::Dot(box->Normals()[i], diagonal), 1, 1e-5f);
    }

    Mesh tetra = Tetrahedron();
    tetra.SetColors({engine::Color::Red(), engine::Color::Green(), engine::Color::Black(),
                     engine::Color::White()});
    tetra.RecalculateNormals(Mesh::Shading::Flat);
    ASSERT_EQ(tetra.VertexCount(), 12u);
    ASSERT_EQ(tetra.Colors().size(), 12u);
    const auto& v = tetra.Vertices();
    const auto& t = tetra.Triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vec3 face = Vec3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).Normalized();
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(Vec3::Dot(tetra.Normals()[t[i + k]], face), 1, 1e-6f);
    }
    // The first triangle (0, 2, 1) keeps its corners' colours.
    EXPECT_EQ(tetra.Colors()[t[0]], engine::Color::Red());
    EXPECT_EQ(tetra.Colors()[t[1]], engine::Color::Black());
    EXPECT_EQ(tetra.Bounds().Size(), (Vec3{1, 1, 1}));
}

// The index count is kept with the triangles: whatever changes them changes it.
TEST(Mesh, TheIndexCountFollowsEveryChangeOfTheTriangles) {
    Mesh m = Tetrahedron();
    EXPECT_EQ(m.IndexCount(), 12u);
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}, 1));
    EXPECT_EQ(m.IndexCount(), 15u);
    m.SetSubMeshCount(1);  // the second goes
    EXPECT_EQ(m.IndexCount(), 12u);
    m.RecalculateNormals(Mesh::Shading::Flat);  // new vertices, the same triangles' count
    EXPECT_EQ(m.IndexCount(), 12u);
    const Mesh copy = m;
    EXPECT_EQ(copy.IndexCount(), 12u);
    Mesh assigned;
    assigned = m;
    EXPECT_EQ(assigned.IndexCount(), 12u);
    m.Clear();
    EXPECT_EQ(m.IndexCount(), 0u);
    EXPECT_EQ(copy.IndexCount(), 12u);
    EXPECT_EQ(Mesh().IndexCount(), 0u);
}

}  // namespace
