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

}  // namespace
