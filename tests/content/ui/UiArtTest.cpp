#include "content/ui/UiArt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace content;

// Pictures painted in code show only their shapes: outside them the texture is transparent, or
// every sprite would sit on a black square.
TEST(UiArt, PicturesAreTransparentAroundTheirShapes) {
    const engine::Texture& panel = *art::RoundedPanel()->texture;
    EXPECT_EQ(panel.PixelAt(0, 0).a, 0.0f);                               // outside a round corner
    EXPECT_EQ(panel.PixelAt(panel.width / 2, panel.height / 2).a, 1.0f);  // inside
    const engine::Texture& circle = *art::Circle()->texture;
    EXPECT_EQ(circle.PixelAt(1, 1).a, 0.0f);
    EXPECT_EQ(circle.PixelAt(circle.width / 2, circle.height / 2).a, 1.0f);

    // Each face of the emoji sheet is a disc in its cell: its corners are clear, its middle not.
    const auto sheet = art::EmojiSheet();
    for (int i = 0; i < art::kEmojiCount; ++i) {
        const engine::Rect r = sheet->At(i)->rect;
        const int x = static_cast<int>(r.x),
                  top = sheet->texture->height - 1 - static_cast<int>(r.y + r.height - 1);
        EXPECT_EQ(sheet->texture->PixelAt(x + 1, top + 1).a, 0.0f) << "face " << i;
        EXPECT_GT(
            sheet->texture
                ->PixelAt(x + static_cast<int>(r.width / 2), top + static_cast<int>(r.height / 2))
                .a,
            0.9f)
            << "face " << i;
    }
}

// The home-screen icon: the plain one is the plaque with clear corners; the maskable one is
// opaque to its edges with all of the gold key inside the circle every launcher mask keeps.
TEST(UiArt, AppIconsKeepTheKeyWhereMasksLeaveIt) {
    for (const bool maskable : {false, true})
        for (const int size : {48, 192, 512}) {
            SCOPED_TRACE(testing::Message() << size << (maskable ? " maskable" : " plain"));
            const engine::Texture icon = art::AppIcon(size, maskable);
            ASSERT_EQ(icon.width, size);
            ASSERT_EQ(icon.height, size);
            EXPECT_EQ(icon.PixelAt(0, 0).a, maskable ? 1.0f : 0.0f);
            EXPECT_EQ(icon.PixelAt(size - 1, size - 1).a, maskable ? 1.0f : 0.0f);
            EXPECT_EQ(icon.PixelAt(size / 2, size / 16).a, 1.0f);  // the plaque's top edge
            const float safe = 0.4f * static_cast<float>(size), mid = static_cast<float>(size) / 2;
            int gold = 0, goldOutside = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const engine::Color c = icon.PixelAt(x, y);
                    if (!(c.r > 0.85f && c.g > 0.65f && c.b < 0.45f)) continue;
                    ++gold;
                    if (std::hypot(static_cast<float>(x) + 0.5f - mid,
                                   static_cast<float>(y) + 0.5f - mid) > safe)
                        ++goldOutside;
                }
            // The key is a good part of the picture, not a speck.
            EXPECT_GT(gold, size * size / 25);
            if (maskable) {
                EXPECT_EQ(goldOutside, 0);
            }
        }
}

}  // namespace
