// The CPU side of the GPU layer: batching, draw order, shader text and primitive meshes. No GL
// context exists in the tests, and none of this needs one.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/host/gl/DrawList.h"
#include "engine/host/gl/PrimitiveMeshes.h"
#include "engine/host/gl/QuadBatch.h"
#include "engine/host/gl/ShaderSource.h"
#include "engine/math/Quat.h"

namespace {

using namespace engine;
using namespace engine::gl;

Quad Unit() {
    return Quad::FromRect({0, 0, 1, 1}, Color::White());
}

TEST(QuadBatch, ABatchTakesTexturesUntilItsSlotsAreFull) {
    constexpr auto kSlots = static_cast<TextureId>(QuadBatch::kTextureSlots);
    struct Case {
        std::vector<TextureId> textures;  // the texture of each quad, in drawing order
        size_t batches;
    };
    std::vector<TextureId> full, over, back;
    for (TextureId t = 1; t <= kSlots; ++t) full.push_back(t);
    over = full;
    over.push_back(kSlots + 1);  // one more than a batch holds
    back = over;
    back.push_back(1);  // painter's order kept: the first texture again is in the new batch
    const Case cases[] = {
        {{}, 0},           {{0, 0, 0, 0}, 1}, {{1, 2, 3}, 1}, {{1, 1, 2, 2, 1}, 1},
        {{5, 0, 5, 0}, 1},  // plain colour samples nothing, so it joins any batch
        {full, 1},         {over, 2},         {back, 2},
    };
    for (const Case& c : cases) {
        QuadBatch b;
        for (TextureId t : c.textures) b.Add(Unit(), t);
        ASSERT_EQ(b.Batches().size(), c.batches);
        uint32_t next = 0;
        for (const auto& batch : b.Batches()) {
            EXPECT_EQ(batch.firstVertex, next * 4);
            EXPECT_EQ(batch.firstIndex, next * 6);
            EXPECT_LE(batch.textureCount, QuadBatch::kTextureSlots);
            for (uint32_t q = next; q < next + batch.vertexCount / 4; ++q) {
                // Each quad's vertices name the slot that holds its texture.
                const QuadVertex& v = b.Vertices()[q * 4];
                if (c.textures[q] != 0) {
                    ASSERT_LT(v.slot, batch.textureCount);
                    EXPECT_EQ(batch.textures[v.slot], c.textures[q]);
                }
            }
            next += batch.vertexCount / 4;
        }
        EXPECT_EQ(next, c.textures.size());
    }
    QuadBatch b;
    for (TextureId t : back) b.Add(Unit(), t);
    EXPECT_EQ(b.Batches()[1].textureCount, 2);
    EXPECT_EQ(b.Batches()[1].textures[0], kSlots + 1);
    EXPECT_EQ(b.Batches()[1].textures[1], 1u);
}

TEST(QuadBatch, TextSharesABatchWithImagesUntilAClipChanges) {
    // Panels, labels of two fonts and plain colour: one call. A clipped label starts a new one.
    QuadStyle clipped = QuadStyle::Text(7);
    clipped.clipped = true;
    clipped.clip = {0, 0, 50, 50};
    const QuadStyle steps[] = {QuadStyle::Textured(3),
                               QuadStyle::Text(7),
                               QuadStyle::Textured(3),
                               QuadStyle::Text(7),
                               QuadStyle{},
                               QuadStyle::Text(8),
                               clipped,
                               clipped};
    QuadBatch b;
    for (const QuadStyle& s : steps) b.Add(Unit(), s);
    ASSERT_EQ(b.Batches().size(), 2u);
    EXPECT_EQ(b.Batches()[0].textureCount, 3);
    EXPECT_EQ(b.Batches()[0].textures[0], 3u);
    EXPECT_EQ(b.Batches()[0].textures[1], 7u);
    EXPECT_EQ(b.Batches()[0].textures[2], 8u);
    EXPECT_EQ(b.Batches()[0].vertexCount, 6u * 4);
    EXPECT_TRUE(b.Batches()[1].clipped);
    EXPECT_EQ(b.Batches()[1].vertexCount, 2u * 4);
    // Each vertex tells the shader what it is and where its texture is.
    const auto& v = b.Vertices();
    EXPECT_EQ(v[0].mode, static_cast<uint8_t>(QuadMode::Textured));
    EXPECT_EQ(v[4].mode, static_cast<uint8_t>(QuadMode::Text));
    EXPECT_EQ(v[4].slot, 1);
    EXPECT_EQ(v[16].mode, static_cast<uint8_t>(QuadMode::Solid));
    EXPECT_EQ(v[20].slot, 2);
    EXPECT_EQ(v[24].slot, 0);  // the clipped batch's own first slot
}

TEST(QuadBatch, AFullBatchStartsAnother) {
    QuadBatch b;
    for (uint32_t i = 0; i < QuadBatch::kMaxQuadsPerBatch + 3; ++i) b.Add(Unit(), 1);
    ASSERT_EQ(b.Batches().size(), 2u);
    EXPECT_EQ(b.Batches()[0].vertexCount, QuadBatch::kMaxVerticesPerBatch);
    EXPECT_EQ(b.Batches()[1].vertexCount, 12u);
    // Indices count from their batch's first vertex, so 16 bits always reach.
    EXPECT_EQ(b.Indices()[b.Batches()[0].indexCount - 1], QuadBatch::kMaxVerticesPerBatch - 4);
    EXPECT_EQ(b.Indices()[b.Batches()[1].firstIndex], 0);
}

TEST(QuadBatch, TrianglesKeepTheirIndicesAndDropOnesOutOfRange) {
    std::vector<QuadVertex> fan(5, QuadVertex{});
    const std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3, 0, 3, 9, 0, 3, 4};
    QuadBatch b;
    b.Add(Unit(), QuadStyle{});
    b.AddTriangles(fan, indices, QuadStyle::Textured(2));
    ASSERT_EQ(b.Batches().size(), 1u);
    EXPECT_EQ(b.TriangleCount(), 2u + 3u);  // the triangle naming vertex 9 is left out
    EXPECT_EQ(b.VertexCount(), 4u + 5u);
    const std::vector<uint16_t> tail(b.Indices().end() - 9, b.Indices().end());
    EXPECT_EQ(tail, (std::vector<uint16_t>{4, 5, 6, 4, 6, 7, 4, 7, 8}));

    // More vertices than 16-bit indices reach: the triangles still all arrive.
    std::vector<QuadVertex> big(QuadBatch::kMaxVerticesPerBatch + 10, QuadVertex{});
    std::vector<uint32_t> far;
    for (uint32_t i = 0; i + 2 < big.size(); i += 3000) far.insert(far.end(), {i, i + 1, i + 2});
    QuadBatch c;
    c.AddTriangles(big, far, QuadStyle{});
    EXPECT_EQ(c.TriangleCount(), far.size() / 3);
    for (const auto& batch : c.Batches())
        EXPECT_LE(batch.vertexCount, QuadBatch::kMaxVerticesPerBatch);
}

TEST(QuadBatch, VerticesCarryCornersUvsAndTint) {
    QuadBatch b;
    b.Add(Quad::FromRect({10, 20, 30, 40}, Color(1, 0.5f, 0, 0.25f), {0.5f, 0, 0.5f, 1}, 2), 9);
    const auto& v = b.Vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[0].y, 20);
    EXPECT_FLOAT_EQ(v[2].x, 40);
    EXPECT_FLOAT_EQ(v[2].y, 60);
    EXPECT_FLOAT_EQ(v[2].z, 2);
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[1].u, 1.0f);
    EXPECT_FLOAT_EQ(v[3].v, 1.0f);
    EXPECT_EQ(v[1].r, 255);
    EXPECT_EQ(v[1].g, 128);
    EXPECT_EQ(v[1].b, 0);
    EXPECT_EQ(v[1].a, 64);
}

TEST(DrawList, OpaqueInOrderThenTransparentFarthestFirst) {
    // A camera at the origin looking along +Z.
    const Mat4 viewProjection =
        Mat4::Perspective(60, 1, 0.1f, 100) * Mat4::LookTo({0, 0, 0}, Quat::Identity());
    MaterialParams opaque, glass;
    glass.transparent = true;
    DrawList list;
    list.Add(1, Mat4::Translate({0, 0, 5}), glass);    // 0: near glass
    list.Add(2, Mat4::Translate({0, 0, 50}), opaque);  // 1
    list.Add(3, Mat4::Translate({0, 0, 20}), glass);   // 2: far glass
    list.Add(4, Mat4::Translate({0, 0, 2}), opaque);   // 3
    list.Add(5, Mat4::Translate({1, 0, 20}), glass);   // 4: as far as 2, submitted later
    EXPECT_EQ(list.Order(viewProjection), (std::vector<uint32_t>{1, 3, 2, 4, 0}));

    // Orthographic cameras sort the same way.
    const Mat4 ortho =
        Mat4::Orthographic(-5, 5, -5, 5, 0.1f, 100) * Mat4::LookTo({0, 0, 0}, Quat::Identity());
    EXPECT_EQ(list.Order(ortho), (std::vector<uint32_t>{1, 3, 2, 4, 0}));
}

TEST(DrawList, PaletteDrawsKeepTheirOwnPalettes) {
    DrawList list;
    const PaletteSlot a[] = {PaletteSlot::Of(Mat4::Translate({1, 0, 0}), Color::White())};
    const PaletteSlot b[] = {PaletteSlot::Of(Mat4::Translate({2, 0, 0}), Color::White()),
                             PaletteSlot::Hidden()};
    list.AddPalette(7, a, {});
    list.Add(8, Mat4::Identity(), {});
    list.AddPalette(9, b, {});
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.Palette(list.At(0)).size(), 1u);
    EXPECT_EQ(list.Palette(list.At(1)).size(), 0u);
    ASSERT_EQ(list.Palette(list.At(2)).size(), 2u);
    EXPECT_EQ(list.Palette(list.At(2))[0].Apply({0, 0, 0}), (Vec3{2, 0, 0}));
    EXPECT_EQ(list.Palette(list.At(2))[1].Apply({5, 6, 7}), (Vec3{0, 0, 0}));  // draws nothing
}

TEST(PaletteChange, OnlyTheRunsOfSlotsThatChangedAreSent) {
    auto at = [](float x, Color tint = Color::White()) {
        return PaletteSlot::Of(Mat4::Translate({x, 0, 0}), tint);
    };
    const std::vector<PaletteSlot> before = {at(0), at(1), at(2), at(3)};
    struct Case {
        std::vector<PaletteSlot> after;
        PaletteChange expected;  // placements first, count, looks first, count
    };
    const Case cases[] = {
        {before, {0, 0, 0, 0}},
        {{at(0), at(1.5f), at(2), at(3)}, {1, 1, 0, 0}},
        {{at(0.5f), at(1), at(2), at(3.5f)}, {0, 4, 0, 0}},  // one run from the first to the last
        {{at(0), at(1), at(2, Color(1, 0, 0)), at(3)}, {0, 0, 2, 1}},
        {{at(0), at(1), at(2), at(3), at(4)}, {4, 1, 4, 1}},  // a new slot is sent whole
        {{at(0), at(1)}, {0, 0, 0, 0}},                       // fewer slots: nothing to send
    };
    for (const Case& c : cases) {
        const PaletteChange got = PaletteChange::Between(before, c.after);
        EXPECT_EQ(got.placementsFirst * 10 + got.placementsCount,
                  c.expected.placementsFirst * 10 + c.expected.placementsCount);
        EXPECT_EQ(got.looksFirst * 10 + got.looksCount,
                  c.expected.looksFirst * 10 + c.expected.looksCount);
        EXPECT_EQ(got.Bytes(), c.expected.placementsCount * kPalettePlacementBytes +
                                   c.expected.looksCount * kPaletteLookBytes);
    }
    // A mesh's first palette is sent whole.
    EXPECT_EQ(PaletteChange::Between({}, before).Bytes(), 4 * (48u + 32u));
}

TEST(ShaderSource, DialectsDifferOnlyInTheirHeader) {
    for (auto stage : {ShaderStage::Vertex, ShaderStage::Fragment}) {
        const std::string desktop = MeshShaderSource(GlDialect::Desktop330, stage);
        const std::string web = MeshShaderSource(GlDialect::Es300, stage);
        EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u);
        EXPECT_EQ(web.rfind("#version 300 es\n", 0), 0u);
        EXPECT_NE(web.find("precision"), std::string::npos);
        EXPECT_EQ(desktop.substr(DialectHeader(GlDialect::Desktop330, stage).size()),
                  web.substr(DialectHeader(GlDialect::Es300, stage).size()));
    }
    // The lit shader has what low-poly models need to read well.
    const std::string fs = MeshShaderSource(GlDialect::Es300, ShaderStage::Fragment);
    for (const char* u : {"uWrap", "uRim", "uEmission", "uAmbient", "uLightDirection"})
        EXPECT_NE(fs.find(u), std::string::npos) << u;
    // The palette block as the GL device lays it out: the placements, then the looks.
    const std::string vs = MeshShaderSource(GlDialect::Es300, ShaderStage::Vertex);
    EXPECT_NE(vs.find("const int kPaletteSlots = " + std::to_string(kPaletteSlots) + ";"),
              std::string::npos);
    EXPECT_LT(vs.find("uPlacements[kPaletteSlots * 3]"), vs.find("uLooks[kPaletteSlots * 2]"));
    EXPECT_LE(kPaletteSlots * (kPalettePlacementBytes + kPaletteLookBytes), 16384u);
}

// Each triangle of a closed mesh faces away from its centre: its winding, seen from outside,
// agrees with the outward normal. In the engine's left-handed space that is (b - a) × (c - a)
// pointing inwards.
void ExpectOutwardWinding(const MeshData& m) {
    const Vec3 centre = m.ComputeBounds().center;
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position;
        const Vec3 b = m.vertices[m.indices[i + 1]].position;
        const Vec3 c = m.vertices[m.indices[i + 2]].position;
        const Vec3 cross = Vec3::Cross(b - a, c - a);
        const Vec3 outward = (a + b + c) / 3 - centre;
        EXPECT_LT(Vec3::Dot(cross, outward), 0) << "triangle " << i / 3;
        EXPECT_GT(Vec3::Dot(m.vertices[m.indices[i]].normal, outward), 0) << "normal " << i / 3;
    }
}

TEST(PrimitiveMeshes, BoxAndCylinderAreClosedAndFaceOutwards) {
    const MeshData box = MakeBox({2, 4, 6});
    EXPECT_EQ(box.vertices.size(), 24u);
    EXPECT_EQ(box.indices.size(), 36u);
    EXPECT_EQ(box.ComputeBounds().extents, (Vec3{1, 2, 3}));
    ExpectOutwardWinding(box);

    const MeshData cyl = MakeCylinder(0.5f, 2, 12);
    EXPECT_EQ(cyl.indices.size(), 12u * 6 + 2 * 12 * 3);
    EXPECT_NEAR(cyl.ComputeBounds().extents.x, 0.5f, 1e-6);
    EXPECT_NEAR(cyl.ComputeBounds().extents.y, 1.0f, 1e-6);
    ExpectOutwardWinding(cyl);
    for (uint32_t index : cyl.indices) EXPECT_LT(index, cyl.vertices.size());
}

TEST(PrimitiveMeshes, QuadFacesTheDefaultCamera) {
    const MeshData q = MakeQuad({2, 1}, Color::Red());
    ASSERT_EQ(q.indices.size(), 6u);
    const Vec3 a = q.vertices[q.indices[0]].position, b = q.vertices[q.indices[1]].position,
               c = q.vertices[q.indices[2]].position;
    // Seen from -Z (the default camera's side) it winds the way the box's -Z face does.
    EXPECT_GT(Vec3::Cross(b - a, c - a).z, 0);
    EXPECT_EQ(q.vertices[0].normal, (Vec3{0, 0, -1}));
    EXPECT_EQ(q.vertices[0].color[0], 255);
    EXPECT_EQ(q.vertices[0].color[1], 0);
    // Texture u grows to the right as that camera sees it (+X).
    EXPECT_LT(q.vertices[0].position.x, q.vertices[1].position.x);
    EXPECT_LT(q.vertices[0].uv.x, q.vertices[1].uv.x);
}

}  // namespace
