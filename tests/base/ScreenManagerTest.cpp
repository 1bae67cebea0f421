#include "base/ScreenManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/AdjustViewArea.h"
#include "base/BaseController.h"
#include "base/EventToolkit.h"
#include "content/kit/SceneKit.h"
#include "engine/host/headless/HeadlessHost.h"

namespace {

using Quillon::AdjustScreenEventArgs;

TEST(EventToolkit, PrioritiesRunHighestFirstAndDisposeOnce) {
    Quillon::PriorityEvent<int> ev;
    std::vector<int> order;
    auto a = ev.Subscribe([&](const void*, const int&) { order.push_back(0); }, 0);
    auto b = ev.Subscribe([&](const void*, const int&) { order.push_back(100); }, 100);
    auto c = ev.Subscribe([&](const void*, const int&) { order.push_back(1); }, 0);
    ev.Invoke(nullptr, 7);
    EXPECT_EQ(order, (std::vector<int>{100, 0, 1}));

    a->Dispose();
    a->Dispose();
    order.clear();
    ev.Invoke(nullptr, 7);
    EXPECT_EQ(order, (std::vector<int>{100, 1}));
    EXPECT_TRUE(a->IsDisposed());
    EXPECT_EQ(Quillon::DescComparer<int>::Compare(1, 2), 1);
}

class ScreenManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
        engine::Engine& e = host.GetEngine();
        camera = &content::AddMainCamera(e);
        camera->orthographic = true;
        root = &content::AddRootCanvas(e);
        content::AddScreenManager(e, *camera, *root);
        manager = Quillon::ScreenManager::I();
    }
    engine::HeadlessHost host;
    engine::Camera* camera = nullptr;
    engine::Canvas* root = nullptr;
    Quillon::ScreenManager* manager = nullptr;
};

TEST_F(ScreenManagerTest, SubscriberSeesTheStateAtOnceThenTheFirstFrame) {
    ASSERT_NE(manager, nullptr);
    std::vector<AdjustScreenEventArgs> seen;
    auto token = manager->SubscribeAdjustScreenEvent(
        [&](const void*, const AdjustScreenEventArgs& a) { seen.push_back(a); }, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].isPortrait);
    EXPECT_EQ(seen[0].referenceResolution, (engine::Vec2Int{0, 0}));
    host.RunFrame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].isPortrait);
    EXPECT_EQ(seen[1].referenceResolution, (engine::Vec2Int{1080, 1920}));
    host.RunFrame();
    EXPECT_EQ(seen.size(), 2u);  // no change, no broadcast
}

TEST_F(ScreenManagerTest, TurningTheDeviceSwapsResolutionsAndBroadcastsOnce) {
    int count = 0;
    auto token = manager->SubscribeAdjustScreenEvent(
        [&](const void*, const AdjustScreenEventArgs&) { ++count; }, 0);
    host.RunFrame();
    EXPECT_EQ(manager->GetActualResolution(), (engine::Vec2{1080, 1920}));
    count = 0;
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    host.RunFrames(3);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(manager->IsPortrait());
    EXPECT_EQ(manager->GetActualResolution(), (engine::Vec2{1920, 1080}));
    engine::Screen::SetOrientation(engine::ScreenOrientation::FaceUp);
    host.RunFrame();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(manager->GetActualResolution(), (engine::Vec2{1920, 1080}));
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
}

TEST_F(ScreenManagerTest, PointConversionsAreCentred) {
    host.RunFrame();
    EXPECT_EQ(manager->ScreenToCanvasPoint({540, 960, 0}), (engine::Vec2{0, 0}));
    EXPECT_EQ(manager->CanvasToScreenPoint({0, 0}), (engine::Vec2{540, 960}));
    EXPECT_EQ(manager->ScreenToCanvasPoint({1080, 1920, 0}), (engine::Vec2{540, 960}));
}

TEST_F(ScreenManagerTest, ASecondManagerIsRefused) {
    engine::SceneObject& o = host.GetEngine().CreateObject("second");
    engine::Handle<Quillon::ScreenManager> second(o.AddComponent<Quillon::ScreenManager>());
    host.RunFrame();
    EXPECT_EQ(Quillon::ScreenManager::I(), manager);
    EXPECT_FALSE(second);
}

TEST_F(ScreenManagerTest, ViewAreaShrinksByTheOffsetsOnTheFirstAdjustment) {
    engine::Engine& e = host.GetEngine();
    engine::SceneObject& o = e.CreateObject("Controller");
    content::AddControllerCanvas(e, o);
    auto& controller = o.AddComponent<Quillon::BaseController>();
    Quillon::AdjustViewArea adjust(&controller);
    const engine::Vec2 sizeBefore = controller.base_viewAreaAdjustedWidth->Size();
    adjust.Adjust(nullptr, AdjustScreenEventArgs(true, {1080, 1920}, {40, 20, 10, 0}, {}));
    const auto* h = controller.base_viewAreaAdjustedHeight.Get();
    const auto* w = controller.base_viewAreaAdjustedWidth.Get();
    EXPECT_EQ(h->OffsetMax(), (engine::Vec2{0, -40}));
    EXPECT_EQ(h->OffsetMin(), (engine::Vec2{0, 20}));
    EXPECT_EQ(w->OffsetMin(), (engine::Vec2{10, 0}));
    EXPECT_EQ(w->OffsetMax(), (engine::Vec2{0, 0}));
    EXPECT_EQ(w->Size(), (sizeBefore - engine::Vec2{10, 60}));
    EXPECT_FALSE(adjust.IsFirstAdjust());
}

}  // namespace
