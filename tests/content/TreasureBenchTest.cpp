#include "content/TreasureBench.h"

#include <gtest/gtest.h>

#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderScene.h"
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

TEST_F(TreasureBenchTest, Debug) {
    content::TreasureBenchOptions options;
    options.treasure = AppData::kTreasure::Cat;
    Load(options);
    host.RunFrames(150);
    engine::Renderer* bg = bench->_mContainer->_mBgRenderer.Get();
    ASSERT_NE(bg, nullptr);
    std::printf("active %d alpha %f visible %d layer %d\n", bg->Owner().ActiveInHierarchy(),
                bg->GetMaterial()->color.a, bg->IsVisible(), bg->Owner().Layer());
    auto& scene = e.GetService<engine::RenderScene>();
    for (const auto& v : scene.Views()) {
        std::printf("camera %s depth %f items %zu\n", v.camera->Owner().Name().c_str(), v.camera->depth, v.items.size());
        for (const auto& it : v.items)
            if (it.renderer == bg) std::printf("  bg item group %d material alpha %f\n", int(it.group), it.material ? it.material->color.a : -1.f);
    }
}

}  // namespace
