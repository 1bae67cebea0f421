#include "content/benches/TreasureBench.h"

#include <gtest/gtest.h>

#include "engine/host/headless/HeadlessHost.h"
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

}  // namespace
