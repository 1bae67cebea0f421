// The skin icon atlas: a cell per pictured skin from the start, and what a drawing host's
// capture puts in them.

#include "content/SkinIconStudio.h"

#include <gtest/gtest.h>

#include "content/PlayScene.h"
#include "engine/device/Screen.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/CameraCapture.h"
#include "progress/SkinDataReader.h"
#include "ui/SpriteResources.h"
#include "ui/skin/UISkinIconController.h"

namespace {

class SkinIconStudioTest : public ::testing::Test {
protected:
    void TearDown() override { engine::CameraCapture::SetCapturer(nullptr); }
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
};

TEST_F(SkinIconStudioTest, EveryPicturedSkinHasACellOfTheAtlasColourSkinsNone) {
    content::RegisterPlayScene(e);
    content::SkinIconStudio& studio = content::SkinIconStudio::Of(e);
    PaxLib::SpriteResources& sprites = PaxLib::SpriteResources::Of(e);
    size_t pictured = 0;
    for (const auto& [type, skins] : SkinDataReader::GetAllData())
        for (const SkinData& s : skins) {
            const auto sprite = sprites.Load(s.GetIconPath());
            const bool swatch = s.UseColor && s.UnlockType != kSkinUnlockType::Reward;
            EXPECT_EQ(sprite == nullptr, swatch) << s.GetIconPath();
            if (sprite == nullptr) continue;
            ++pictured;
            EXPECT_EQ(sprite->texture, studio.Atlas());
            EXPECT_FLOAT_EQ(sprite->rect.width, content::SkinIconStudio::kCell);
            // At its native size the picture is kNativeUnits wide on the canvas.
            EXPECT_NEAR(sprite->rect.width * 100 / sprite->pixelsPerUnit,
                        content::SkinIconStudio::kNativeUnits, 1e-3f);
        }
    EXPECT_EQ(studio.CellCount(), pictured);
    EXPECT_TRUE(studio.Atlas()->IsValid());
    // The two painted pictures of the tiles.
    EXPECT_NE(sprites.Load(UISkinIconController::kLockSpritePath), nullptr);
    EXPECT_NE(sprites.Load(UISkinIconController::kMovieSpritePath), nullptr);
    EXPECT_EQ(sprites.Load("SkinIcons/nothing9"), nullptr);
    // Without a host that draws, nothing is photographed.
    EXPECT_FALSE(studio.Render());
    EXPECT_FALSE(studio.Rendered());
}

TEST_F(SkinIconStudioTest, EachPhotographIsAveragedIntoItsCellOnce) {
    engine::Screen::SetSize(1080, 1920);
    content::RegisterPlayScene(e);
    int captures = 0;
    // A stand-in for the drawing host: the left half of each picture opaque red, the right half
    // clear, at twice the cell's size.
    engine::CameraCapture::SetCapturer(
        [&](const std::vector<engine::Camera*>& cameras, engine::Rect rect, bool alpha) {
            EXPECT_EQ(cameras.size(), 1u);
            EXPECT_TRUE(alpha);
            ++captures;
            engine::Texture t =
                engine::Texture::Blank(static_cast<int>(rect.width), static_cast<int>(rect.height));
            for (int y = 0; y < t.height; ++y)
                for (int x = 0; x < t.width / 2; ++x) {
                    uint8_t* p = &t.rgba[static_cast<size_t>(y * t.width + x) * 4];
                    p[0] = p[3] = 255;
                }
            return std::optional<engine::Texture>(t);
        });
    content::SkinIconStudio& studio = content::SkinIconStudio::Of(e);
    ASSERT_TRUE(studio.Render());
    EXPECT_FALSE(studio.Render());
    EXPECT_EQ(static_cast<size_t>(captures), studio.CellCount());
    const auto cell = studio.Sprite("SkinIcons/caps2");
    ASSERT_NE(cell, nullptr);
    const engine::Texture& atlas = *studio.Atlas();
    const int x0 = static_cast<int>(cell->rect.x);
    // Rows from the top; the sprite's rect counts from the bottom.
    const int y0 = atlas.height - static_cast<int>(cell->rect.y + cell->rect.height);
    EXPECT_EQ(atlas.PixelAt(x0 + 10, y0 + 10), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(atlas.PixelAt(x0 + content::SkinIconStudio::kCell - 10, y0 + 10).a, 0);
    // The studio is gone once the pictures are taken.
    host.RunFrame();
    for (engine::SceneObject* o : e.AllObjects()) EXPECT_NE(o->Name(), "IconStudio");
}

}  // namespace
