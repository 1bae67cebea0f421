#include <gtest/gtest.h>

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "shop/SideCameraController.h"
#include "shop/SideViewInset.h"
#include "support/UiSceneFixture.h"

namespace {

void ExpectNear(engine::Vec2 a, engine::Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
}

class SideViewInsetTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        camera = &e.CreateObject("SideCamera").AddComponent<engine::Camera>();
        frame = &e.CreateObject("Frame", &canvas->Owner());
        camera->rect = {0.1f, 0.2f, 0.6f, 0.3f};
        frame->AddComponent<engine::RectTransform>();
        image = &frame->AddComponent<engine::Image>();
        inset = &frame->AddComponent<SideViewInset>();
        inset->camera = camera;
        inset->outset = 40;
        host.RunFrame();
    }
    engine::RectTransform& Rect() { return *frame->GetComponent<engine::RectTransform>(); }

    engine::Camera* camera = nullptr;
    engine::SceneObject* frame = nullptr;
    engine::Image* image = nullptr;
    SideViewInset* inset = nullptr;
};

// The frame lies on the viewport, `outset` larger on every side, and goes along when it moves.
TEST_F(SideViewInsetTest, CoversTheViewportWithItsOutset) {
    ExpectNear(Rect().AnchorMin(), {0.1f, 0.2f});
    ExpectNear(Rect().AnchorMax(), {0.7f, 0.5f});
    EXPECT_EQ(Rect().SizeDelta(), (engine::Vec2{80, 80}));
    EXPECT_EQ(Rect().AnchoredPosition(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(image->Enabled());
    camera->rect = {0.2f, 0.1f, 0.5f, 0.4f};
    host.RunFrame();
    ExpectNear(Rect().AnchorMin(), {0.2f, 0.1f});
    ExpectNear(Rect().AnchorMax(), {0.7f, 0.5f});
}

// The side camera's Hide shrinks the viewport to a point and switches the camera off: the frame
// goes with it, and comes back with the viewport.
TEST_F(SideViewInsetTest, HidesWhileTheViewportIsClosed) {
    auto& side = camera->Owner().AddComponent<SideCameraController>();
    host.RunFrame();
    side.Hide(false);
    host.RunFrame();
    EXPECT_FALSE(image->Enabled());
    side.Show(true, nullptr);
    host.RunSeconds(SideCameraController::kViewportSeconds + 0.1);
    EXPECT_TRUE(image->Enabled());
    ExpectNear(Rect().AnchorMin(), {0.1f, 0.2f});
}

}  // namespace
