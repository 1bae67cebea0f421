#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/math/Quat.h"
#include "shop/paxlib/GenerateMeshFromReferencePointsService.h"
#include "shop/paxlib/GenerateReferencePointService.h"
#include "shop/paxlib/InterpolateReferencePointsService.h"

namespace {

using engine::Vec3;
using PaxLib::GenerateMeshFromReferencePointsService;
using PaxLib::GenerateReferencePointService;
using PaxLib::InterpolateReferencePointsService;

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(GenerateReferencePointService, StraightPathRunsAlongZOneUnitApart) {
    const std::vector<Vec3> points = GenerateReferencePointService::GeneratePoints();
    ASSERT_EQ(points.size(), 12u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i], (Vec3{0, 0, static_cast<float>(i)}));
}

TEST(GenerateReferencePointService, TurnsTurnThirtyDegreesPerPiece) {
    std::vector<Vec3> list{{0, 0, 0}};
    const Vec3 left = GenerateReferencePointService::ApplyTurnLeft(list, {0, 0, 1});
    ASSERT_EQ(list.size(), 11u);
    ExpectNear(left, engine::Quat::AngleAxis(30, Vec3::Up()) * Vec3{0, 0, 1});
    // Each step is one unit long and turned by 3° more than the one before.
    ExpectNear(list[1], engine::Quat::AngleAxis(3, Vec3::Up()) * Vec3{0, 0, 1});
    const Vec3 back = GenerateReferencePointService::ApplyTurnRight(list, left);
    ExpectNear(back, {0, 0, 1});
    EXPECT_EQ(list.size(), 21u);
    // A left turn about +y bends a +z path towards +x.
    EXPECT_GT(list[10].x, 0);
}

TEST(InterpolateReferencePointsService, DividesEachSegmentAndKeepsEveryPoint) {
    const std::vector<Vec3> points{{0, 0, 0}, {0, 0, 1}, {1, 0, 2}, {1, 0, 3}};
    struct Case {
        int dividedCount;
        size_t perSegment;
    };
    // 10 is cut to 9 (three per segment); 0 and negative counts give one per segment; the last
    // input point follows the samples.
    for (const Case c : {Case{10, 3}, Case{9, 3}, Case{3, 1}, Case{0, 1}, Case{-4, 1}}) {
        SCOPED_TRACE(c.dividedCount);
        const auto out = InterpolateReferencePointsService::Interpolate(points, c.dividedCount);
        ASSERT_EQ(out.size(), 3 * c.perSegment + 1);
        for (size_t i = 0; i < points.size(); ++i) ExpectNear(out[i * c.perSegment], points[i]);
        EXPECT_EQ(out.back(), points.back());
    }
    // The samples inside a segment lie on its curve.
    const auto nine = InterpolateReferencePointsService::Interpolate(points, 9);
    ExpectNear(nine[8], InterpolateReferencePointsService::CatmullRomLast(2.0f / 3, points[1],
                                                                          points[2], points[3]));
}

TEST(InterpolateReferencePointsService, ShortPathsAreRefused) {
    EXPECT_THROW(InterpolateReferencePointsService::Interpolate({{0, 0, 0}, {0, 0, 1}}, 10),
                 std::invalid_argument);
    EXPECT_THROW(InterpolateReferencePointsService::Interpolate({}, 10), std::invalid_argument);
}

TEST(InterpolateReferencePointsService, CurvesMeetTheirEndPoints) {
    const Vec3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 1}, p3{4, 0, 5};
    ExpectNear(InterpolateReferencePointsService::CatmullRom(0, p0, p1, p2, p3), p1);
    ExpectNear(InterpolateReferencePointsService::CatmullRom(1, p0, p1, p2, p3), p2);
    ExpectNear(InterpolateReferencePointsService::CatmullRomFirst(0, p0, p1, p2), p0);
    ExpectNear(InterpolateReferencePointsService::CatmullRomFirst(1, p0, p1, p2), p1);
    ExpectNear(InterpolateReferencePointsService::CatmullRomLast(0, p0, p1, p2), p1);
    ExpectNear(InterpolateReferencePointsService::CatmullRomLast(1, p0, p1, p2), p2);
}

TEST(GenerateMeshFromReferencePointsService, BoxesPerPairOfPoints) {
    const std::vector<Vec3> points{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    const auto mesh = GenerateMeshFromReferencePointsService::Generate(points, 2, 0.5f);
    EXPECT_EQ(mesh->VertexCount(), 48u);
    EXPECT_EQ(mesh->IndexCount(), 72u);
    // The width lies along x, the height below the path.
    EXPECT_EQ(mesh->Bounds().Min(), (Vec3{-1, -0.5f, 0}));
    EXPECT_EQ(mesh->Bounds().Max(), (Vec3{1, 0, 2}));
    // Texture v runs from 0.5 on the first box to 0 on the last; u marks the left side.
    EXPECT_FLOAT_EQ(mesh->UV()[0].y, 0.5f);
    EXPECT_FLOAT_EQ(mesh->UV()[24].y, 0.0f);
    EXPECT_EQ(mesh->UV()[0].x, 0);  // back bottom-left
    EXPECT_EQ(mesh->UV()[1].x, 1);  // back bottom-right
    // Every face points out of its box: the back cap along -z, the top up, the bottom down.
    ExpectNear(mesh->Normals()[0], {0, 0, -1});
    ExpectNear(mesh->Normals()[4], {0, 0, 1});
    ExpectNear(mesh->Normals()[8], {0, 1, 0});
    ExpectNear(mesh->Normals()[12], {0, -1, 0});
    ExpectNear(mesh->Normals()[16], {1, 0, 0});
    ExpectNear(mesh->Normals()[20], {-1, 0, 0});
    EXPECT_EQ(GenerateMeshFromReferencePointsService::Generate({{0, 0, 0}}, 1, 1)->VertexCount(),
              0u);
}

// The volume of a closed, outward-wound triangle mesh (divergence theorem).
float Volume(const engine::Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    float sum = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        sum += Vec3::Dot(v[t[i]], Vec3::Cross(v[t[i + 1]], v[t[i + 2]]));
    return sum / 6;
}

TEST(GenerateMeshFromReferencePointsService, BoxesTurnWithThePath) {
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        float volume;  // width 2 x height 0.5 x path length
    };
    const Case cases[] = {
        {"along +z", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 2},
        {"along +x", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2},
        {"along -x", {{0, 0, 0}, {-1, 0, 0}, {-2, 0, 0}, {-3, 0, 0}}, 3},
        {"diagonal", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}, 2 * std::sqrt(2.0f)},
        // The cross-section hangs straight down, so a climbing box is a sheared one of the same
        // volume.
        {"climbing along x", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = GenerateMeshFromReferencePointsService::Generate(c.points, 2, 0.5f);
        // Outward winding keeps the volume positive; a box laid flat along its path has none.
        EXPECT_NEAR(Volume(*mesh), c.volume, 2e-3f);
        // The width stands across the heading: the strip is 2 wide at the first point.
        EXPECT_NEAR(Vec3::Distance(mesh->Vertices()[0], mesh->Vertices()[1]), 2, 1e-5f);
        EXPECT_NEAR(Vec3::Dot(mesh->Vertices()[1] - mesh->Vertices()[0], c.points[1] - c.points[0]),
                    0, 1e-5f);
    }
}

TEST(GenerateMeshFromReferencePointsService, ContinuousStripSharesVertices) {
    const std::vector<Vec3> points{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    const auto mesh = GenerateMeshFromReferencePointsService::GenerateToTexture(points, 2, 0.5f);
    EXPECT_EQ(mesh->VertexCount(), 12u);
    EXPECT_EQ(mesh->IndexCount(), 60u);
    EXPECT_EQ(mesh->Bounds().Min(), (Vec3{-1, -0.5f, 0}));
    EXPECT_EQ(mesh->Bounds().Max(), (Vec3{1, 0, 2}));
    // Outward faces: the top corners lean up, the bottom ones down.
    EXPECT_GT(mesh->Normals()[0].y, 0);
    EXPECT_LT(mesh->Normals()[2].y, 0);
}

TEST(GenerateMeshFromReferencePointsService, StripTurnsItsWidthWithThePath) {
    // A path along +x: the strip's width now lies along z.
    const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const auto mesh = GenerateMeshFromReferencePointsService::GenerateToTexture(points, 2, 1);
    EXPECT_NEAR(mesh->Bounds().Size().z, 2, 1e-5);
    EXPECT_NEAR(mesh->Bounds().Size().x, 2, 1e-5);
}

}  // namespace
