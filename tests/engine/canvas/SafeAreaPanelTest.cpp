#include "engine/canvas/SafeAreaPanel.h"

#include "engine/canvas/CanvasFixture.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"

namespace {

using canvastest::CanvasFixture;

class SafeAreaPanelTest : public CanvasFixture {
protected:
    void TearDown() override {
        engine::Screen::SetSafeArea({0, 0, 1080, 1920});
        engine::Screen::SetSize(1080, 1920);
    }
};

// A notch of 132 pixels at the top and a home indicator of 102 at the bottom: what is placed in
// the panel stays clear of both; on a screen at half the canvas's scale the margins are twice
// as many canvas units; no safe area fills the canvas.
TEST_F(SafeAreaPanelTest, EdgesFollowTheSafeAreaInCanvasUnits) {
    engine::Canvas& canvas = MakeCanvas();
    auto& scaler = canvas.Owner().AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    engine::SceneObject& panel = e.CreateObject("Safe", &canvas.Owner());
    auto& rt = panel.AddComponent<engine::RectTransform>();
    panel.AddComponent<engine::SafeAreaPanel>();

    struct Case {
        engine::Vec2 screen;
        engine::Rect safe;
        engine::Vec2 min, max;
    };
    for (const Case c : {Case{{1080, 1920}, {0, 102, 1080, 1686}, {0, 102}, {0, -132}},
                         Case{{540, 960}, {10, 51, 520, 843}, {20, 102}, {-20, -132}},
                         Case{{1080, 1920}, {0, 0, 0, 0}, {0, 0}, {0, 0}}}) {
        engine::Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        engine::Screen::SetSafeArea(c.safe);
        host.RunFrame();
        EXPECT_EQ(rt.OffsetMin(), c.min) << c.screen.x;
        EXPECT_EQ(rt.OffsetMax(), c.max) << c.screen.x;
        EXPECT_EQ(rt.AnchorMin(), (engine::Vec2{0, 0}));
        EXPECT_EQ(rt.AnchorMax(), (engine::Vec2{1, 1}));
    }
}

// A band kept along the bottom (a banner's) lies above the home indicator, in the same canvas
// units, and follows what the band says each frame.
TEST_F(SafeAreaPanelTest, ABottomBandIsKeptAboveTheSafeAreasBottom) {
    engine::Canvas& canvas = MakeCanvas();
    auto& scaler = canvas.Owner().AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    engine::SceneObject& panel = e.CreateObject("Safe", &canvas.Owner());
    auto& rt = panel.AddComponent<engine::RectTransform>();
    float band = 75;
    panel.AddComponent<engine::SafeAreaPanel>().bottomBand = [&band] { return band; };
    engine::Screen::SetSize(540, 960);
    engine::Screen::SetSafeArea({0, 51, 540, 843});
    host.RunFrame();
    EXPECT_EQ(rt.OffsetMin(), (engine::Vec2{0, 252}));  // (51 + 75) pixels at 2 units a pixel
    EXPECT_EQ(rt.OffsetMax(), (engine::Vec2{0, -132}));
    band = 0;
    host.RunFrame();
    EXPECT_EQ(rt.OffsetMin(), (engine::Vec2{0, 102}));
    band = -10;  // no band is less than none
    host.RunFrame();
    EXPECT_EQ(rt.OffsetMin(), (engine::Vec2{0, 102}));
}

}  // namespace
