#include "engine/canvas/Image.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/canvas/CanvasFixture.h"

namespace {

using engine::Image;
using engine::UiMesh;
using engine::Vec2;

class ImageTest : public canvastest::CanvasFixture {
protected:
    void SetUp() override {
        canvas = &MakeCanvas();
        image = &MakeImage(canvas->Owner(), "image", {0, 0}, {200, 100});  // x ±100, y ±50
        texture = engine::Texture::Solid(64, 32, engine::Color::White());
        image->sprite = engine::Sprite::FromTexture(texture);
    }
    UiMesh Mesh() {
        UiMesh mesh;
        image->BuildMesh(mesh);
        return mesh;
    }
    static Vec2 Min(const UiMesh& m) {
        Vec2 lo{1e9f, 1e9f};
        for (const auto& v : m.Vertices())
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        return lo;
    }
    static Vec2 Max(const UiMesh& m) {
        Vec2 hi{-1e9f, -1e9f};
        for (const auto& v : m.Vertices())
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
        return hi;
    }
    engine::Canvas* canvas = nullptr;
    Image* image = nullptr;
    std::shared_ptr<engine::Texture> texture;
};

TEST_F(ImageTest, FillCoversItsShareOfTheRectFromItsOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 min, max;  // of the filled geometry
    };
    using M = Image::FillMethod;
    const Case cases[] = {
        {M::Horizontal, Image::OriginLeft, true, 0.25f, {-100, -50}, {-50, 50}},
        {M::Horizontal, Image::OriginRight, true, 0.25f, {50, -50}, {100, 50}},
        {M::Horizontal, Image::OriginLeft, true, 1, {-100, -50}, {100, 50}},
        {M::Vertical, Image::OriginBottom, true, 0.25f, {-100, -50}, {100, -25}},
        {M::Vertical, Image::OriginTop, true, 0.25f, {-100, 25}, {100, 50}},
        {M::Vertical, Image::OriginBottom, true, 1, {-100, -50}, {100, 50}},
        // Radial: a quarter from the top, clockwise, is the upper right quarter.
        {M::Radial360, Image::Origin360Top, true, 0.25f, {0, 0}, {100, 50}},
        {M::Radial360, Image::Origin360Top, false, 0.25f, {-100, 0}, {0, 50}},
        {M::Radial360, Image::Origin360Bottom, false, 0.5f, {0, -50}, {100, 50}},
        {M::Radial360, Image::Origin360Left, true, 0.125f, {-100, 0}, {0, 50}},
        {M::Radial360, Image::Origin360Right, true, 1, {-100, -50}, {100, 50}},
    };
    image->type = Image::Type::Filled;
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        const UiMesh m = Mesh();
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin
                                        << " amount " << c.amount);
        EXPECT_NEAR(m.Area(), 200 * 100 * c.amount, 1e-2);
        EXPECT_NEAR(Min(m).x, c.min.x, 1e-3);
        EXPECT_NEAR(Min(m).y, c.min.y, 1e-3);
        EXPECT_NEAR(Max(m).x, c.max.x, 1e-3);
        EXPECT_NEAR(Max(m).y, c.max.y, 1e-3);
    }
    for (M method : {M::Horizontal, M::Vertical, M::Radial360}) {
        image->fillMethod = method;
        image->fillAmount = 0;
        EXPECT_EQ(Mesh().TriangleCount(), 0u);
        image->fillAmount = -1;  // out of range counts as the nearer end
        EXPECT_EQ(Mesh().TriangleCount(), 0u);
        image->fillAmount = 3;
        EXPECT_NEAR(Mesh().Area(), 200 * 100, 1e-2);
    }
}

TEST_F(ImageTest, RadialTrianglesWindCounterClockwise) {
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    for (bool clockwise : {true, false}) {
        image->fillClockwise = clockwise;
        image->fillAmount = 0.6f;
        const UiMesh m = Mesh();
        ASSERT_GT(m.TriangleCount(), 0u);
        for (size_t i = 0; i < m.Indices().size(); i += 3) {
            const Vec2 a = m.Vertices()[m.Indices()[i]].position;
            const Vec2 b = m.Vertices()[m.Indices()[i + 1]].position;
            const Vec2 c = m.Vertices()[m.Indices()[i + 2]].position;
            EXPECT_GE((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y), 0);
        }
    }
}

TEST_F(ImageTest, FillUvsFollowTheFilledPart) {
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillAmount = 0.25f;
    const UiMesh m = Mesh();
    float maxU = 0;
    for (const auto& v : m.Vertices()) maxU = std::max(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.25f);
    ASSERT_EQ(m.Batches().size(), 1u);
    EXPECT_EQ(m.Batches()[0].texture, texture);
}

TEST_F(ImageTest, SlicedKeepsBordersAndCanLeaveOutTheCentre) {
    auto sprite = std::make_shared<engine::Sprite>(*image->sprite);
    sprite->border = {10, 10, 10, 10};
    image->sprite = sprite;
    image->type = Image::Type::Sliced;
    UiMesh m = Mesh();
    EXPECT_EQ(m.TriangleCount(), 18u);
    EXPECT_NEAR(m.Area(), 200 * 100, 1e-2);
    bool innerCorner = false;
    for (const auto& v : m.Vertices())
        innerCorner =
            innerCorner || (v.position == Vec2{-90, -40} && v.uv.x > 0.15f && v.uv.x < 0.16f);
    EXPECT_TRUE(innerCorner);  // 10 of 64 pixels across
    image->fillCenter = false;
    m = Mesh();
    EXPECT_EQ(m.TriangleCount(), 16u);
    EXPECT_NEAR(m.Area(), 200 * 100 - 180 * 80, 1e-2);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteByThePivot) {
    image->preserveAspect = true;  // 64×32 sprite in a 200×100 rect fits exactly
    EXPECT_EQ(Min(Mesh()), (Vec2{-100, -50}));
    image->GetRectTransform()->SetSizeDelta({100, 100});
    EXPECT_EQ(Min(Mesh()), (Vec2{-50, -25}));
    EXPECT_EQ(Max(Mesh()), (Vec2{50, 25}));
    image->GetRectTransform()->SetPivot({0.5f, 0});
    EXPECT_EQ(Min(Mesh()), (Vec2{-50, 0}));
}

TEST_F(ImageTest, NativeSizeIsTheSpritesPixelSizeAtTheReferencePixelsPerUnit) {
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform()->Size(), (Vec2{64, 32}));
    auto sharp = std::make_shared<engine::Sprite>(*image->sprite);
    sharp->pixelsPerUnit = 200;
    image->sprite = sharp;
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform()->Size(), (Vec2{32, 16}));
}

TEST_F(ImageTest, WithoutASpriteItIsAPlainColouredQuad) {
    image->sprite = nullptr;
    image->color = engine::Color(0.2f, 0.4f, 0.6f, 0.8f);
    const UiMesh m = Mesh();
    ASSERT_EQ(m.VertexCount(), 4u);
    EXPECT_EQ(m.Vertices()[0].color, image->color);
    EXPECT_EQ(m.Batches()[0].texture, nullptr);
}

TEST_F(ImageTest, ARawImageDrawsItsTextureThroughItsUvRect) {
    auto& raw = MakeRect(canvas->Owner(), "raw", {0, 0}, {10, 10}).AddComponent<engine::RawImage>();
    raw.texture = texture;
    raw.uvRect = {0.5f, 0, 0.5f, 1};
    raw.SetNativeSize();
    EXPECT_EQ(raw.GetRectTransform()->Size(), (Vec2{32, 32}));
    UiMesh m;
    raw.BuildMesh(m);
    ASSERT_EQ(m.VertexCount(), 4u);
    EXPECT_EQ(m.Vertices()[0].uv, (Vec2{0.5f, 0}));
    EXPECT_EQ(m.Vertices()[2].uv, (Vec2{1, 1}));
    EXPECT_EQ(m.Batches()[0].texture, texture);
}

TEST_F(ImageTest, TheCanvasScalerSetsTheReferencePixelsPerUnit) {
    canvas->Owner().AddComponent<engine::CanvasScaler>().referencePixelsPerUnit = 50;
    // One sprite pixel is one canvas unit at 50 pixels per unit; this sprite has 100.
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform()->Size(), (Vec2{32, 16}));
}

}  // namespace
