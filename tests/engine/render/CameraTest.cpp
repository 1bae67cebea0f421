#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/device/Screen.h"

namespace {

TEST(Camera, ViewportAndScreenPointsRoundTrip) {
    engine::Screen::SetSize(1080, 1920);
    engine::Engine e;
    auto& o = e.CreateObject("cam");
    o.SetTag("MainCamera");
    auto& cam = o.AddComponent<engine::Camera>();
    o.GetNode().SetPosition({0, 0, -10});
    EXPECT_EQ(engine::Camera::Main(), &cam);

    // A point straight ahead lands in the screen centre, at its distance.
    const engine::Vec3 s = cam.WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(s.x, 540, 1e-2);
    EXPECT_NEAR(s.y, 960, 1e-2);
    EXPECT_NEAR(s.z, 15, 1e-4);

    const engine::Vec3 w = cam.ScreenToWorldPoint({100, 1500, 7});
    const engine::Vec3 back = cam.WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, 100, 1e-2);
    EXPECT_NEAR(back.y, 1500, 1e-2);

    cam.orthographic = true;
    cam.orthographicSize = 4;
    cam.rect = {0.5f, 0, 0.5f, 1};  // right half of the screen
    EXPECT_FLOAT_EQ(cam.Aspect(), 540.0f / 1920.0f);
    const engine::Vec3 top = cam.ViewportToWorldPoint({0.5f, 1, 10});
    EXPECT_NEAR(top.y, 4, 1e-5);
    EXPECT_NEAR(cam.ViewportToScreenPoint({0, 0, 0}).x, 540, 1e-3);
}

}  // namespace
