#include "content/ui/UiArt.h"

#include <gtest/gtest.h>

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

}  // namespace
