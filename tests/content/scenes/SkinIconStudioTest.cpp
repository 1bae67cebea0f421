// The skin icon atlas: a cell per pictured skin from the start, and what a drawing host draws
// into them.

#include "content/scenes/SkinIconStudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/scenes/PlayScene.h"
#include "engine/device/Screen.h"
#include "engine/host/RecordingDevice.h"
#include "engine/host/gl/SceneRenderer.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/Camera.h"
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
    void TearDown() override { engine::CameraCapture::SetDrawer(nullptr); }

    // A stand-in for the drawing host: counts the pictures drawn in `captures`.
    void FakeDrawingHost() {
        engine::CameraCapture::SetDrawer([this](const std::vector<engine::Camera*>& cameras) {
            EXPECT_FALSE(cameras.empty());
            ++captures;
            if (onCapture) onCapture();
            return true;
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

// The GPU layer without a GPU that keeps each frame's passes and downsamples.
class FrameLog : public hosttest::RecordingDevice {
public:
    struct Frame {
        std::vector<Pass> passes;
        std::vector<DownsampleRecord> downsamples;
    };
    void EndFrame() override {
        RecordingDevice::EndFrame();
        log.push_back({passes, downsamples});
    }
    std::vector<Frame> log;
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
    // The headless host holds no pixels it cannot draw: the atlas is a render target of its
    // size, which only a drawing host makes.
    EXPECT_TRUE(studio.Atlas()->renderTarget);
    EXPECT_TRUE(studio.Atlas()->mipmapped);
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

// Each picture is drawn on the GPU, supersampled and averaged down into its cell inside the
// gutter, after one clear of the whole atlas; nothing is read back, and the CPU holds no pixels.
TEST_F(SkinIconStudioTest, EachPictureIsDrawnStraightIntoItsCellOnTheGpu) {
    content::RegisterPlayScene(e);
    FrameLog device;
    engine::gl::SceneRenderer renderer;
    renderer.InstallCapturer(e, device);
    content::SkinIconStudio& studio = content::SkinIconStudio::Of(e);
    ASSERT_TRUE(studio.Render());
    EXPECT_FALSE(studio.Render());
    ASSERT_EQ(device.log.size(), studio.CellCount());
    EXPECT_TRUE(device.reads.empty());
    EXPECT_EQ(studio.Atlas()->rgba.capacity(), 0u);

    const engine::RenderTexture& atlas = *studio.Atlas();
    const auto atlasId = atlas.key.Id();
    ASSERT_EQ(device.textures.count(atlasId), 1u);
    EXPECT_TRUE(device.textures.at(atlasId).renderTarget);
    EXPECT_TRUE(device.textures.at(atlasId).targetOptions.mipmaps);
    EXPECT_EQ(device.textures.at(atlasId).width, atlas.width);
    EXPECT_EQ(device.textures.at(atlasId).height, atlas.height);
    // Made once, never again.
    EXPECT_EQ(std::count(device.targetsMade.begin(), device.targetsMade.end(), atlasId), 1);

    // The first picture's frame clears the whole atlas to clear white first.
    const FrameLog::Frame& first = device.log.front();
    ASSERT_EQ(first.passes.size(), 2u);
    EXPECT_EQ(first.passes[0].camera.target, atlasId);
    EXPECT_EQ(first.passes[0].camera.clear, engine::gl::ClearMode::ColorAndDepth);
    EXPECT_EQ(first.passes[0].camera.clearColor, engine::Color(1, 1, 1, 0));
    EXPECT_EQ(first.passes[0].camera.viewport, (engine::Rect{0, 0, static_cast<float>(atlas.width),
                                                             static_cast<float>(atlas.height)}));
    EXPECT_TRUE(first.passes[0].meshes.empty());

    constexpr int g = content::SkinIconStudio::kGutter;
    constexpr int cell = content::SkinIconStudio::kCell;
    constexpr int factor = content::SkinIconStudio::kSupersampling;
    for (size_t i = 0; i < device.log.size(); ++i) {
        const FrameLog::Frame& f = device.log[i];
        ASSERT_EQ(f.passes.size(), i == 0 ? 2u : 1u) << i;
        // The picture: drawn over a clear background at twice the inner cell's size ...
        const auto& pass = f.passes.back();
        EXPECT_NE(pass.camera.target, atlasId);
        EXPECT_EQ(pass.camera.clear, engine::gl::ClearMode::ColorAndDepth);
        EXPECT_EQ(pass.camera.clearColor.a, 0);
        EXPECT_EQ(pass.camera.viewport,
                  (engine::Rect{0, 0, (cell - 2 * g) * factor, (cell - 2 * g) * factor}));
        EXPECT_FALSE(pass.meshes.empty() && pass.palettes.empty()) << i;
        // ... and averaged down into its cell inside the gutter.
        ASSERT_EQ(f.downsamples.size(), 1u) << i;
        const auto& d = f.downsamples[0];
        EXPECT_EQ(d.source, pass.camera.target);
        EXPECT_EQ(d.factor, factor);
        EXPECT_EQ(d.target, atlasId);
    }
    // Where one skin's cell is: the sprite's rectangle less the gutter.
    const auto sprite = studio.Sprite("SkinIcons/caps2");
    ASSERT_NE(sprite, nullptr);
    const engine::Rect inner{sprite->rect.x + g, sprite->rect.y + g, sprite->rect.width - 2 * g,
                             sprite->rect.height - 2 * g};
    size_t drawnInto = 0;
    for (const FrameLog::Frame& f : device.log) drawnInto += f.downsamples[0].rect == inner;
    EXPECT_EQ(drawnInto, 1u);

    // The studio is gone once the pictures are taken, and the frame draws none of it.
    host.RunFrame();
    EXPECT_FALSE(StudioStands());
}

// Nothing is photographed until a picture is asked for: then the rest are taken at once. A
// studio lost with its scene is set up again where it left off.
TEST_F(SkinIconStudioTest, NothingIsPhotographedUntilAPictureIsAskedFor) {
    content::RegisterPlayScene(e);
    FakeDrawingHost();
    content::SkinIconStudio& studio = content::SkinIconStudio::Of(e);
    ASSERT_GT(studio.CellCount(), 4u);
    e.LoadScene(content::kPlaySceneName);
    for (int frame = 1; frame <= 3; ++frame) host.RunFrame();
    EXPECT_EQ(captures, 0);
    EXPECT_FALSE(StudioStands());

    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(studio.RenderNext());
    EXPECT_EQ(captures, 3);
    EXPECT_FALSE(studio.Rendered());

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
    host.RunFrame();
    EXPECT_EQ(static_cast<size_t>(captures), studio.CellCount());
    EXPECT_FALSE(StudioStands());
    EXPECT_FALSE(studio.RenderNext());
}

// A key skin is pictured as a whole key, as the player holds it: its bow, a blade of three cuts
// closed by the tip, all in the skin's metal.
TEST_F(SkinIconStudioTest, AKeySkinIsPicturedAsAWholeKeyInItsMetal) {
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
