// Painted textures: a size at once, pixels when first asked for, painted once while they are
// there, and painted again only for a reader who asks after they were given up.

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include "engine/render/ImageCodec.h"

namespace {

using engine::Color;
using engine::Texture;

// A 3 x 2 picture whose pixel (x, y) is (10 x, 20 y, 7, 255); counts its paintings.
struct Counted {
    int paints = 0;
    std::shared_ptr<Texture> Make(int width = 3, int height = 2) {
        return Texture::Painted(width, height, "counted", [this, width, height] {
            ++paints;
            std::vector<uint8_t> rgba;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    rgba.insert(rgba.end(), {static_cast<uint8_t>(10 * x),
                                             static_cast<uint8_t>(20 * y), 7, 255});
            return rgba;
        });
    }
};

TEST(PaintedTexture, HasItsSizeAtOnceAndItsPixelsOnlyWhenFirstRead) {
    Counted counted;
    const uint64_t before = Texture::PaintCount();
    std::shared_ptr<const Texture> t = counted.Make();
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(t->name, "counted");
    EXPECT_TRUE(t->HasPainter());
    EXPECT_TRUE(t->rgba.empty());
    EXPECT_FALSE(t->IsValid());
    EXPECT_EQ(counted.paints, 0);
    const uint64_t revision = t->key.Revision();

    EXPECT_EQ(t->PixelAt(2, 1), Color::Rgb8(20, 20, 7, 255));
    EXPECT_EQ(counted.paints, 1);
    EXPECT_TRUE(t->IsValid());
    EXPECT_EQ(Texture::PaintCount(), before + 1);
    // Painting is not a change: a host that drew nothing yet has nothing to send again.
    EXPECT_EQ(t->key.Revision(), revision);

    // Painted once while the pixels are there, however often they are read.
    EXPECT_TRUE(t->Paint());
    EXPECT_EQ(t->PixelAt(0, 0), Color::Rgb8(0, 0, 7, 255));
    EXPECT_EQ(t->PixelAt(5, 5), Color::Clear());  // outside
    EXPECT_EQ(counted.paints, 1);
    EXPECT_EQ(Texture::PaintCount(), before + 1);
}

TEST(PaintedTexture, WritingAPixelPaintsFirstAndCountsAChange) {
    Counted counted;
    std::shared_ptr<Texture> t = counted.Make();
    const uint64_t revision = t->key.Revision();
    t->SetPixel(1, 0, Color::Red());
    EXPECT_EQ(counted.paints, 1);
    EXPECT_EQ(t->PixelAt(1, 0), Color::Red());
    EXPECT_EQ(t->PixelAt(2, 1), Color::Rgb8(20, 20, 7, 255));  // the rest as painted
    EXPECT_GT(t->key.Revision(), revision);
    EXPECT_EQ(counted.paints, 1);
}

// Pixels given up (as a drawing host gives up a GPU-only texture's after their upload) are
// painted again for the next reader; the key stays, as the picture does.
TEST(PaintedTexture, PixelsGivenUpArePaintedAgainWhenAskedFor) {
    Counted counted;
    std::shared_ptr<Texture> t = counted.Make();
    ASSERT_TRUE(t->Paint());
    const uint64_t revision = t->key.Revision();
    std::vector<uint8_t>().swap(t->rgba);
    EXPECT_FALSE(t->IsValid());
    EXPECT_EQ(t->PixelAt(1, 1), Color::Rgb8(10, 20, 7, 255));
    EXPECT_EQ(counted.paints, 2);
    EXPECT_EQ(t->key.Revision(), revision);
}

TEST(PaintedTexture, PixelsOfTheWrongSizeBecomeABlankPictureOfTheTexturesSize) {
    for (const engine::TextureFormat format :
         {engine::TextureFormat::RGBA32, engine::TextureFormat::RGB24}) {
        int paints = 0;
        auto t = Texture::Painted(
            4, 2, "short",
            [&] {
                ++paints;
                return std::vector<uint8_t>(12, 200);
            },
            format);
        ASSERT_TRUE(t->Paint());
        EXPECT_EQ(t->rgba.size(), 4u * 2 * 4);
        const float alpha = format == engine::TextureFormat::RGB24 ? 1.0f : 0.0f;
        EXPECT_EQ(t->PixelAt(3, 1), Color(0, 0, 0, alpha));
        EXPECT_EQ(t->format, format);
        EXPECT_EQ(paints, 1);
    }
    // No size, no painting: nothing to show.
    int paints = 0;
    auto empty = Texture::Painted(0, 5, "empty", [&] {
        ++paints;
        return std::vector<uint8_t>{};
    });
    EXPECT_FALSE(empty->Paint());
    EXPECT_EQ(paints, 0);
}

// The encoders read a painted texture's pixels as any reader does.
TEST(PaintedTexture, EncodersPaintFirst) {
    Counted counted;
    const std::vector<uint8_t> png = engine::EncodeToPNG(*counted.Make());
    EXPECT_EQ(counted.paints, 1);
    const std::optional<Texture> back = engine::DecodeImage(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PixelAt(2, 1), Color::Rgb8(20, 20, 7, 255));
    EXPECT_FALSE(engine::EncodeToEXR(*counted.Make()).empty());
    EXPECT_FALSE(engine::EncodeToJPG(*counted.Make()).empty());
    const std::vector<Texture> icons{*counted.Make()};
    EXPECT_FALSE(engine::EncodeToICO(icons).empty());
    EXPECT_EQ(counted.paints, 4);
}

}  // namespace
