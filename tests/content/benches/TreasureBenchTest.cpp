#include "content/benches/TreasureBench.h"

#include <gtest/gtest.h>

#include "engine/host/RecordingDevice.h"
#include "engine/host/gl/SceneRenderer.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Renderer.h"
#include "progress/TreasureNames.h"
#include "shop/TreasureController.h"
#include "support/FreshStore.h"

namespace {

class TreasureBenchTest : public FreshStore {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    content::TreasureBenchDirector* bench = nullptr;

    void Load(content::TreasureBenchOptions options) {
        content::RegisterTreasureBenchScene(e, options);
        e.LoadSceneImmediate(content::kTreasureBenchScene);
        host.RunFrame();
        bench = e.FindObjectOfType<content::TreasureBenchDirector>();
        ASSERT_NE(bench, nullptr);
    }
};

TEST_F(TreasureBenchTest, RevealsTheNamedTreasureAndKeepsIt) {
    content::TreasureBenchOptions options;
    options.treasure = AppData::kTreasure::Banana;
    Load(options);
    host.RunSeconds(1.2);
    EXPECT_EQ(bench->Current(), AppData::kTreasure::Banana);
    EXPECT_EQ(bench->ShownCount(), 1);
    engine::SceneObject* shown = bench->_mContainer->TreasureObject();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name(), "Banana");
    auto* treasure = shown->GetComponent<TreasureController>();
    EXPECT_TRUE(treasure->NeedRotation());
    EXPECT_TRUE(treasure->_mRenderer->IsVisible());
    // Fitted to 80 % of the effect view's width (a portrait screen's tighter direction).
    const float width =
        bench->_mEffectCamera->orthographicSize * 2 * bench->_mEffectCamera->Aspect();
    EXPECT_NEAR(treasure->GetBounds().Size().x / width, 0.8f, 0.12f);
    host.RunSeconds(10);
    EXPECT_EQ(bench->_mContainer->TreasureObject(), shown);
    EXPECT_EQ(bench->ShownCount(), 1);
}

TEST_F(TreasureBenchTest, WithoutANameRevealsEachInTurn) {
    content::TreasureBenchOptions options;
    options.holdSeconds = 2;
    Load(options);
    std::vector<AppData::kTreasure> seen{bench->Current()};
    for (int i = 0; i < 3; ++i) {
        host.RunSeconds(2);
        seen.push_back(bench->Current());
    }
    EXPECT_EQ(seen, (std::vector<AppData::kTreasure>{
                        AppData::kTreasure::Bag, AppData::kTreasure::Hat, AppData::kTreasure::Cup,
                        AppData::kTreasure::Apple}));
    // The fourth has not reached its burst yet.
    EXPECT_EQ(bench->ShownCount(), 3);
    // Each one the only treasure in the scene.
    EXPECT_EQ(e.FindObjectsOfType<TreasureController>().size(), 1u);
}

// The reveal lies over the shop: the shop's camera draws the room, then the effect camera clears
// only depth and draws the treasure with the darkening, a see-through sheet faded in behind it,
// over the shop's picture.
TEST_F(TreasureBenchTest, TheRevealDarkensTheShopBehindTheTreasure) {
    content::TreasureBenchOptions options;
    options.treasure = AppData::kTreasure::Cat;
    Load(options);
    host.RunSeconds(1.5);
    hosttest::RecordingDevice device;
    engine::gl::SceneRenderer renderer;
    renderer.Render(e, device, 540, 960);
    ASSERT_EQ(device.passes.size(), 2u);
    EXPECT_EQ(device.passes[0].camera.clear, engine::gl::ClearMode::ColorAndDepth);
    EXPECT_GT(device.passes[0].meshes.size() + device.passes[0].palettes.size(), 3u);
    const auto& effect = device.passes[1];
    EXPECT_EQ(effect.camera.clear, engine::gl::ClearMode::Depth);
    EXPECT_EQ(effect.camera.viewport, device.passes[0].camera.viewport);
    int darkenings = 0;
    for (const auto& d : effect.meshes)
        if (d.material.transparent && !d.material.lit &&
            std::abs(d.material.color.a - bench->_mContainer->BgOriginalAlpha()) < 1e-3f)
            ++darkenings;
    EXPECT_EQ(darkenings, 1);
    EXPECT_NEAR(bench->_mContainer->BgOriginalAlpha(), 0.62f, 1e-3f);
}

}  // namespace
