#include "engine/canvas/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/canvas/CanvasFixture.h"
#include "engine/canvas/RectMask.h"

namespace {

using canvastest::kCentre;
using engine::ScrollView;
using engine::Vec2;

// A 400×400 view over a 400×1200 list whose top starts at the view's top: the list can move up
// by 800 units.
class ScrollViewTest : public canvastest::CanvasFixture {
protected:
    void SetUp() override {
        canvas = &MakeCanvas();
        engine::SceneObject& viewObject = MakeRect(canvas->Owner(), "view", {0, 0}, {400, 400});
        viewObject.AddComponent<engine::Image>();  // the view's background takes the touches
        viewObject.AddComponent<engine::RectMask>();
        view = &viewObject.AddComponent<ScrollView>();
        view->horizontal = false;
        engine::SceneObject& contentObject = e.CreateObject("content", &viewObject);
        content = &contentObject.AddComponent<engine::RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1200});
        content->SetAnchoredPosition({0, 0});
        view->content = content;
        host.RunFrame();
    }
    float Y() const { return content->AnchoredPosition().y; }
    // Moves a held finger by `step` per frame for `frames` frames.
    void Drag(Vec2 from, Vec2 step, int frames) {
        host.FingerDown(from);
        host.RunFrame();
        Vec2 p = from;
        for (int i = 0; i < frames; ++i) {
            p += step;
            host.FingerMove(p);
            host.RunFrame();
        }
        last = p;
    }
    void Release() {
        host.FingerUp(last);
        host.RunFrame();
    }
    engine::Canvas* canvas = nullptr;
    ScrollView* view = nullptr;
    engine::RectTransform* content = nullptr;
    Vec2 last;
};

TEST_F(ScrollViewTest, DragMovesTheContentWithTheFinger) {
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1);
    Drag(kCentre, {0, 20}, 10);
    EXPECT_TRUE(view->IsDragging());
    EXPECT_NEAR(Y(), 200, 1e-3);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 0.75f, 1e-4);
    // Sideways motion does nothing on a vertical view.
    host.FingerMove(last + Vec2{100, 0});
    host.RunFrame();
    EXPECT_NEAR(Y(), 200, 1e-3);
    EXPECT_EQ(content->AnchoredPosition().x, 0);
}

TEST_F(ScrollViewTest, InertiaCarriesTheContentOnAndStops) {
    Drag(kCentre, {0, 20}, 10);
    Release();
    EXPECT_FALSE(view->IsDragging());
    const float atRelease = Y();
    EXPECT_GT(view->Velocity().y, 500);
    host.RunFrames(5);
    EXPECT_GT(Y(), atRelease + 20);
    host.RunSeconds(10);
    const float rest = Y();
    EXPECT_EQ(view->Velocity(), (Vec2{}));
    EXPECT_GT(rest, atRelease + 200);
    EXPECT_LT(rest, 800);  // a fling of this speed stops before the end
    host.RunFrames(3);
    EXPECT_EQ(Y(), rest);

    // A touch stops a gliding list at once.
    view->SetVerticalNormalizedPosition(1);
    Drag(kCentre, {0, 20}, 5);
    Release();
    host.RunFrames(2);
    host.FingerDown(kCentre);
    host.RunFrame();
    EXPECT_EQ(view->Velocity(), (Vec2{}));
    const float held = Y();
    host.RunFrames(5);
    EXPECT_EQ(Y(), held);
}

TEST_F(ScrollViewTest, ElasticContentStretchesPastTheEndAndSpringsBack) {
    Drag(kCentre, {0, -30}, 10);  // pulls the list down past its top
    const float stretched = Y();
    EXPECT_LT(stretched, -10);
    EXPECT_GT(stretched, -300);  // it follows the finger less than one to one
    Release();
    host.RunSeconds(2);
    EXPECT_NEAR(Y(), 0, 0.5);
    EXPECT_EQ(view->Velocity(), (Vec2{}));

    // A hard fling towards the far end comes to rest at the end.
    Drag(kCentre, {0, 120}, 6);
    Release();
    host.RunSeconds(5);
    EXPECT_NEAR(Y(), 800, 0.5);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 0, 1e-3);
}

TEST_F(ScrollViewTest, ClampedContentNeverLeavesItsRange) {
    view->movementType = ScrollView::MovementType::Clamped;
    Drag(kCentre, {0, -30}, 10);
    EXPECT_EQ(Y(), 0);
    Release();
    Drag(kCentre, {0, 150}, 6);
    Release();
    float highest = 0;
    for (int i = 0; i < 300; ++i) {
        host.RunFrame();
        highest = std::max(highest, Y());
    }
    EXPECT_NEAR(highest, 800, 1e-3);
    EXPECT_NEAR(Y(), 800, 1e-3);
}

TEST_F(ScrollViewTest, NormalizedPositionReadsAndSetsTheScroll) {
    int changes = 0;
    view->onValueChanged.Add([&](Vec2) { ++changes; });
    view->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 800, 1e-3);
    view->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 600, 1e-3);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 0.25f, 1e-5);
    // The content is as wide as the view: nothing to scroll sideways.
    EXPECT_EQ(view->HorizontalNormalizedPosition(), 0);
    host.RunFrame();
    EXPECT_EQ(changes, 1);
    host.RunFrame();
    EXPECT_EQ(changes, 1);
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewStaysAtItsPivotEnd) {
    content->SetSizeDelta({0, 100});
    Drag(kCentre, {0, 30}, 5);
    Release();
    host.RunSeconds(2);
    EXPECT_NEAR(Y(), 0, 0.5);
}

}  // namespace
