#include "engine/host/common/DrawingSurface.h"

#include <gtest/gtest.h>

namespace {

using engine::DrawingSurface;
using engine::Vec2;

TEST(DrawingSurface, HighDensityWindowMapsToFramebufferPixelsFromTheBottom) {
    DrawingSurface s;
    s.SetFramebuffer(1080, 1920, 540, 960);  // content scale 2
    EXPECT_EQ(s.Width(), 1080);
    EXPECT_EQ(s.Height(), 1920);
    EXPECT_FALSE(s.Scaled());
    EXPECT_FLOAT_EQ(s.ContentScale(), 2);
    EXPECT_EQ(s.WindowToDrawing({0, 0}), (Vec2{0, 1920}));  // top left of the window
    EXPECT_EQ(s.WindowToDrawing({540, 960}), (Vec2{1080, 0}));
    EXPECT_EQ(s.WindowToDrawing({135, 720}), (Vec2{270, 480}));
}

TEST(DrawingSurface, LoweredResolutionKeepsItsRatioThroughResizes) {
    DrawingSurface s;
    s.SetFramebuffer(1000, 2000, 1000, 2000);
    s.RequestResolution(800, 1600);
    EXPECT_EQ(s.Width(), 800);
    EXPECT_EQ(s.Height(), 1600);
    EXPECT_TRUE(s.Scaled());
    EXPECT_EQ(s.WindowToDrawing({500, 1000}), (Vec2{400, 800}));
    s.SetFramebuffer(500, 1000, 500, 1000);
    EXPECT_EQ(s.Width(), 400);
    EXPECT_EQ(s.Height(), 800);
}

TEST(DrawingSurface, RequestsAreClampedBetweenAQuarterAndTheFramebuffer) {
    struct Case {
        int w, h, expectW, expectH;
    };
    for (const Case c : {Case{4000, 4000, 1000, 2000}, Case{10, 10, 250, 500},
                         Case{0, -5, 250, 500}, Case{1000, 2000, 1000, 2000}}) {
        DrawingSurface s;
        s.SetFramebuffer(1000, 2000, 1000, 2000);
        s.RequestResolution(c.w, c.h);
        EXPECT_EQ(s.Width(), c.expectW) << c.w;
        EXPECT_EQ(s.Height(), c.expectH) << c.h;
    }
}

TEST(DrawingSurface, IconifiedZeroSizesStayValid) {
    DrawingSurface s;
    s.SetFramebuffer(0, 0, 0, 0);
    EXPECT_EQ(s.Width(), 1);
    EXPECT_EQ(s.Height(), 1);
    const Vec2 p = s.WindowToDrawing({3, 3});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// Wider than a phone, the game draws in a centred 9:16 column the window's height; a phone or
// anything taller is all stage.
TEST(DrawingSurface, WideWindowsGetAPortraitStageInTheMiddle) {
    struct Case {
        int w, h;
        engine::PixelRect stage;
    };
    for (const Case c : {Case{1280, 800, {415, 0, 450, 800}}, Case{768, 1024, {96, 0, 576, 1024}},
                         Case{360, 640, {0, 0, 360, 640}}, Case{390, 844, {0, 0, 390, 844}}}) {
        DrawingSurface s;
        s.SetFramebuffer(c.w, c.h, c.w, c.h);
        EXPECT_EQ(s.Stage(), c.stage) << c.w << "x" << c.h;
        EXPECT_EQ(s.HasSurround(), c.stage.width != c.w);
        EXPECT_EQ(s.Width(), c.stage.width);
        EXPECT_EQ(s.Height(), c.h);
        EXPECT_FALSE(s.Scaled());
    }
    // A high-density 1280x800 window: the stage's corners in window units are its drawing's
    // corners, and the surround lies outside it.
    DrawingSurface s;
    s.SetFramebuffer(2560, 1600, 1280, 800);
    EXPECT_EQ(s.Stage(), (engine::PixelRect{830, 0, 900, 1600}));
    EXPECT_EQ(s.WindowToDrawing({415, 800}), (Vec2{0, 0}));
    EXPECT_EQ(s.WindowToDrawing({865, 0}), (Vec2{900, 1600}));
    EXPECT_LT(s.WindowToDrawing({100, 400}).x, 0);
    // A lowered resolution is a share of the stage, not of the window.
    s.RequestResolution(450, 800);
    EXPECT_EQ(s.Width(), 450);
    EXPECT_EQ(s.Height(), 800);
    EXPECT_EQ(s.WindowToDrawing({640, 400}), (Vec2{225, 400}));
}

}  // namespace
