// The skin icon atlas: a cell per pictured skin from the start, and what a drawing host's
// capture puts in them.

#include "content/scenes/SkinIconStudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/scenes/PlayScene.h"
#include "engine/device/Screen.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/CameraCapture.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "progress/SkinDataReader.h"
#include "ui/SpriteResources.h"
#include "ui/skin/UISkinIconController.h"

namespace {

class SkinIconStudioTest : public ::testing::Test {
protected:
    void TearDown() override { engine::CameraCapture::SetCapturer(nullptr); }

    // A stand-in for the drawing host: the left half of each picture opaque red, the right half
    // clear, at the size asked for; counts the pictures in `captures`.
    void FakeDrawingHost() {
        engine::CameraCapture::SetCapturer([this](const std::vector<engine::Camera*>& cameras,
                                                  engine::Rect rect, bool alpha) {
            EXPECT_EQ(cameras.size(), 1u);
            EXPECT_TRUE(alpha);
            ++captures;
            if (onCapture) onCapture();
            engine::Texture t =
                engine::Texture::Blank(static_cast<int>(rect.width), static_cast<int>(rect.height));
            for (int y = 0; y < t.height; ++y)
                for (int x = 0; x < t.width / 2; ++x) {
                    uint8_t* p = &t.rgba[static_cast<size_t>(y * t.width + x) * 4];
                    p[0] = p[3] = 255;
                }
            return std::optional<engine::Texture>(t);
        });
    }
    bool StudioStands() {
        for (engine::SceneObject* o : e.AllObjects())
            if (o->Name() == "IconStudio") return true;
        return false;
    }

    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    int captures = 0;
    // Looks at the studio as each picture is taken.
    std::function<void()> onCapture;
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
    // The headless host holds no pixels it cannot draw: the atlas has its size only.
    EXPECT_EQ(studio.Atlas()->width,
              content::SkinIconStudio::kColumns * content::SkinIconStudio::kCell);
    EXPECT_GT(studio.Atlas()->height, 0);
    EXPECT_EQ(studio.Atlas()->rgba.capacity(), 0u);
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
    FakeDrawingHost();
    content::SkinIconStudio& studio = content::SkinIconStudio::Of(e);
    ASSERT_TRUE(studio.Render());
    EXPECT_FALSE(studio.Render());
    EXPECT_EQ(static_cast<size_t>(captures), studio.CellCount());
    const auto cell = studio.Sprite("SkinIcons/caps2");
    ASSERT_NE(cell, nullptr);
    const engine::Texture& atlas = *studio.Atlas();
    ASSERT_TRUE(atlas.IsValid());
    // Complete: a drawing host may free the pixels once it has them.
    EXPECT_TRUE(atlas.gpuOnly);
    const int x0 = static_cast<int>(cell->rect.x);
    // Rows from the top; the sprite's rect counts from the bottom.
    const int y0 = atlas.height - static_cast<int>(cell->rect.y + cell->rect.height);
    EXPECT_EQ(atlas.PixelAt(x0 + 10, y0 + 10), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(atlas.PixelAt(x0 + content::SkinIconStudio::kCell - 10, y0 + 10).a, 0);
    // A clear gutter, inside which the picture begins.
    constexpr int g = content::SkinIconStudio::kGutter;
    EXPECT_EQ(atlas.PixelAt(x0 + g - 1, y0 + 10).a, 0);
    EXPECT_EQ(atlas.PixelAt(x0 + 10, y0 + g - 1).a, 0);
    EXPECT_EQ(atlas.PixelAt(x0 + g, y0 + g), engine::Color(1, 0, 0, 1));
    // The studio is gone once the pictures are taken.
    host.RunFrame();
    EXPECT_FALSE(StudioStands());
}

// Nothing is photographed, and the atlas holds no pixels, until a picture is asked for: then the
// rest are taken at once. The atlas is marked changed only after the last, and a studio lost with
// its scene is set up again where it left off.
TEST_F(SkinIconStudioTest, NothingIsPhotographedUntilAPictureIsAskedFor) {
    engine::Screen::SetSize(1080, 1920);
    content::RegisterPlayScene(e);
    FakeDrawingHost();
    content::SkinIconStudio& studio = content::SkinIconStudio::Of(e);
    ASSERT_GT(studio.CellCount(), 4u);
    const uint64_t revision = studio.Atlas()->key.Revision();
    e.LoadScene(content::kPlaySceneName);
    for (int frame = 1; frame <= 3; ++frame) host.RunFrame();
    EXPECT_EQ(captures, 0);
    EXPECT_FALSE(StudioStands());
    EXPECT_EQ(studio.Atlas()->rgba.capacity(), 0u);

    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(studio.RenderNext());
    EXPECT_EQ(captures, 3);
    EXPECT_FALSE(studio.Rendered());
    EXPECT_FALSE(studio.Atlas()->gpuOnly);  // still being written
    EXPECT_EQ(studio.Atlas()->key.Revision(), revision);

    // The scene goes, and the studio with it.
    for (engine::SceneObject* o : e.AllObjects())
        if (o->Name() == "IconStudio") e.Destroy(*o);
    host.RunFrame();
    EXPECT_FALSE(StudioStands());
    ASSERT_TRUE(studio.RenderNext());
    EXPECT_TRUE(StudioStands());
    EXPECT_EQ(captures, 4);
    EXPECT_EQ(studio.RenderedCount(), 4u);

    EXPECT_NE(PaxLib::SpriteResources::Of(e).Load("SkinIcons/caps2"), nullptr);
    EXPECT_TRUE(studio.Rendered());
    EXPECT_EQ(static_cast<size_t>(captures), studio.CellCount());
    EXPECT_NE(studio.Atlas()->key.Revision(), revision);
    host.RunFrame();
    EXPECT_EQ(static_cast<size_t>(captures), studio.CellCount());
    EXPECT_FALSE(StudioStands());
    EXPECT_FALSE(studio.RenderNext());
}

// A key skin is pictured as a whole key, as the player holds it: its bow, a blade of three cuts
// closed by the tip, all in the skin's metal.
TEST_F(SkinIconStudioTest, AKeySkinIsPicturedAsAWholeKeyInItsMetal) {
    engine::Screen::SetSize(1080, 1920);
    content::RegisterPlayScene(e);
    FakeDrawingHost();
    int keys = 0;
    onCapture = [&] {
        for (engine::SceneObject* o : e.AllObjects()) {
            engine::Node* edge = o->GetNode().Find("Edge");
            if (!o->ActiveInHierarchy() || edge == nullptr || o->Parent() == nullptr ||
                o->Parent()->Name() != "IconStudio")
                continue;
            ++keys;
            std::shared_ptr<engine::Material> metal;
            int bows = 0;
            std::vector<float> cutsAt;
            for (engine::Node* child : o->GetNode().Children()) {
                engine::SceneObject& c = child->Owner();
                if (!c.ActiveSelf()) continue;
                if (c.Name().rfind("Skin", 0) == 0) {
                    ++bows;
                    metal = c.GetComponent<engine::Renderer>()->SharedMaterial();
                }
                if (engine::Node* cut = child->Find("Cut")) {
                    cutsAt.push_back(child->LocalPosition().x);
                    EXPECT_EQ(cut->Owner().GetComponent<engine::Renderer>()->SharedMaterial(),
                              c.GetComponent<engine::Renderer>()->SharedMaterial());
                    EXPECT_GT(cut->LocalPosition().z, 0);  // cut to some depth
                }
            }
            EXPECT_EQ(bows, 1);
            ASSERT_EQ(cutsAt.size(), 3u);
            EXPECT_EQ(edge->Owner().GetComponent<engine::Renderer>()->SharedMaterial(), metal);
            for (float x : cutsAt) EXPECT_GT(edge->LocalPosition().x, x);
        }
    };
    content::SkinIconStudio::Of(e).Render();
    EXPECT_EQ(keys, 9);
}

// A key is photographed in a light of its own, turned so that more than its flat face shows; every
// other picture, and the shop once the pictures are taken, keep the scene's own light.
TEST_F(SkinIconStudioTest, AKeyIsLitByTheStudioAndTheShopKeepsItsLight) {
    engine::Screen::SetSize(1080, 1920);
    content::RegisterPlayScene(e);
    e.LoadScene(content::kPlaySceneName);
    host.RunFrame();
    auto& settings = e.GetService<engine::RenderSettings>();
    engine::Light* shopSun = settings.sun.Get();
    ASSERT_NE(shopSun, nullptr);
    const engine::Color shopAmbient = settings.ambientLight;
    FakeDrawingHost();
    int keys = 0, others = 0;
    onCapture = [&] {
        engine::SceneObject* key = nullptr;
        for (engine::SceneObject* o : e.AllObjects())
            if (o->ActiveInHierarchy() && o->GetNode().Find("Edge") != nullptr &&
                o->Parent() != nullptr && o->Parent()->Name() == "IconStudio")
                key = o;
        engine::Light* sun = settings.sun.Get();
        ASSERT_NE(sun, nullptr);
        if (key == nullptr) {
            ++others;
            EXPECT_EQ(sun, shopSun);
            EXPECT_EQ(settings.ambientLight, shopAmbient);
            return;
        }
        ++keys;
        EXPECT_NE(sun, shopSun);
        EXPECT_TRUE(sun->IsActiveAndEnabled());
        ASSERT_NE(sun->Owner().Parent(), nullptr);
        EXPECT_EQ(sun->Owner().Parent()->Name(), "IconStudio");
        // The light falls from above, and the key is turned out of the camera's plane: its
        // blade's side faces the camera no longer square on.
        EXPECT_LT(sun->Direction().y, -0.3f);
        const engine::Vec3 side = key->GetNode().Forward();
        EXPECT_LT(std::abs(side.z), 0.95f);
        EXPECT_GT(std::abs(side.z), 0.5f);
    };
    content::SkinIconStudio::Of(e).Render();
    EXPECT_EQ(keys, 9);
    EXPECT_GT(others, 0);
    EXPECT_EQ(settings.sun.Get(), shopSun);
    EXPECT_EQ(settings.ambientLight, shopAmbient);
    host.RunFrame();
    for (engine::SceneObject* o : e.AllObjects()) EXPECT_NE(o->Name(), "KeyLight");
}

}  // namespace
