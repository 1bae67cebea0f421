#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/device/Screen.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "shop/SideCameraController.h"
#include "shop/paxlib/CameraAdjustFieldOfView.h"
#include "shop/paxlib/CameraPositionController.h"
#include "shop/paxlib/FollowCameraController.h"

namespace {

using engine::Rect;
using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

void ExpectNear(Rect a, Rect b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.width, b.width, tolerance);
    EXPECT_NEAR(a.height, b.height, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();

    // Runs frames until `done` holds; the number of frames it took, or -1.
    int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            host.RunFrame();
            if (done()) return i;
        }
        return -1;
    }
};

// --- Field of view for the screen's shape --------------------------------------------------

struct ScreenCase {
    int width, height;
    float factor;
};

class CameraAdjustFieldOfViewTest : public CameraTest,
                                    public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraAdjustFieldOfViewTest, WidensThePerspectiveViewForTheScreenShape) {
    const ScreenCase c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    auto& o = e.CreateObject("camera");
    auto& camera = o.AddComponent<engine::Camera>();
    camera.fieldOfView = 40;
    o.AddComponent<PaxLib::CameraAdjustFieldOfView>();
    EXPECT_NEAR(camera.fieldOfView, 40 * c.factor, 1e-3);

    auto& ortho = e.CreateObject("ortho");
    auto& side = ortho.AddComponent<engine::Camera>();
    side.orthographic = true;
    side.fieldOfView = 40;
    ortho.AddComponent<PaxLib::CameraAdjustFieldOfView>();
    EXPECT_EQ(side.fieldOfView, 40);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CameraAdjustFieldOfViewTest,
    ::testing::Values(ScreenCase{1080, 2340, (2340.0f / 1080) / (1334.0f / 750)},
                      ScreenCase{1536, 2048, (1334.0f / 750) / (2048.0f / 1536)},
                      ScreenCase{750, 1334, 1.0f}, ScreenCase{1080, 0, 1.0f}));

// --- Camera places ----------------------------------------------------------------------------

class CameraPositionTest : public CameraTest {
protected:
    engine::SceneObject& rig = e.CreateObject("rig");
    engine::SceneObject& cam = e.CreateObject("camera", &rig);
    PaxLib::CameraPositionController& places = cam.AddComponent<PaxLib::CameraPositionController>();

    void SetUp() override {
        rig.GetNode().SetPosition({10, 0, 0});
        places._mLocalPositions = {{0, 2, -6}, {0, 5, -12}};
        places._mListLocalEulerAngles = {{10, 0, 0}, {25, 350, 0}};
    }
};

TEST_F(CameraPositionTest, MoveGlidesToThePlaceAndCallsBackOnceAtTheEnd) {
    places.MoveImmediately(1);
    ExpectNear(cam.GetNode().LocalPosition(), {0, 5, -12});
    int calls = 0;
    places.Move(0, 1.0f, [&] { ++calls; });
    EXPECT_EQ(FramesUntil([&] { return calls > 0; }), 60);
    ExpectNear(cam.GetNode().LocalPosition(), {0, 2, -6});
    ExpectNear(cam.GetNode().LocalEulerAngles(), {10, 0, 0}, 1e-2f);
    ExpectNear(cam.GetNode().Position(), {10, 2, -6});
    host.RunSeconds(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraPositionTest, AnglesTurnTheShortWay) {
    places.MoveImmediately(0);
    places.Move(1, 1.0f, nullptr);
    host.RunSeconds(0.5);
    // From y 0 to y 350 the short way passes through the 355 side, never 180.
    const float y = cam.GetNode().LocalEulerAngles().y;
    EXPECT_TRUE(y > 349.0f && y < 360.0f) << y;
}

TEST_F(CameraPositionTest, APlaceThatNoListHasOnlyCallsBack) {
    places.MoveImmediately(0);
    int calls = 0;
    places.Move(2, 1.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    host.RunSeconds(1.5);
    EXPECT_EQ(calls, 1);
    ExpectNear(cam.GetNode().LocalPosition(), {0, 2, -6});
    places.MoveImmediately(5);
    ExpectNear(cam.GetNode().LocalPosition(), {0, 2, -6});
}

TEST_F(CameraPositionTest, APlaceWithOnlyAnglesTurnsAndCallsBack) {
    places._mLocalPositions.resize(1);
    places.MoveImmediately(0);
    int calls = 0;
    places.Move(1, 0.5f, [&] { ++calls; });
    EXPECT_EQ(FramesUntil([&] { return calls > 0; }), 30);
    ExpectNear(cam.GetNode().LocalPosition(), {0, 2, -6});
    ExpectNear(cam.GetNode().LocalEulerAngles(), {25, 350, 0}, 1e-2f);
}

// --- The side view ----------------------------------------------------------------------------

class SideCameraTest : public CameraTest {
protected:
    engine::SceneObject& o = e.CreateObject("side camera");
    engine::Camera& camera = o.AddComponent<engine::Camera>();
    SideCameraController* side = nullptr;
    const Rect original{0.05f, 0.02f, 0.9f, 0.3f};

    void SetUp() override {
        camera.orthographic = true;
        camera.fieldOfView = 30;
        camera.rect = original;
        o.GetNode().SetPosition({0, 20, -10});
        side = &o.AddComponent<SideCameraController>();
        host.RunFrame();
    }
    Rect Centre() const {
        return {original.x + original.width / 2, original.y + original.height / 2, 0, 0};
    }
};

TEST_F(SideCameraTest, HideWithoutAnimationThenShowGrowsFromTheCentre) {
    side->Hide(false);
    ExpectNear(camera.rect, Centre());
    EXPECT_EQ(camera.fieldOfView, 0);
    EXPECT_FALSE(camera.Enabled());

    int calls = 0;
    side->Show(true, [&] { ++calls; });
    EXPECT_TRUE(camera.Enabled());
    host.RunSeconds(0.2);
    EXPECT_EQ(calls, 0);
    // Half way it is centred on the same point.
    EXPECT_GT(camera.rect.width, 0);
    EXPECT_NEAR(camera.rect.Center().x, Centre().x, 1e-5);
    EXPECT_NEAR(camera.rect.Center().y, Centre().y, 1e-5);
    EXPECT_EQ(FramesUntil([&] { return calls > 0; }), 12);  // 24 frames in all: 0.4 s
    ExpectNear(camera.rect, original);
    EXPECT_NEAR(camera.fieldOfView, 30, 1e-4);
    host.RunSeconds(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SideCameraTest, HideWithAnimationShrinksAndKeepsTheCameraOn) {
    side->Hide(true);
    host.RunSeconds(0.4);
    ExpectNear(camera.rect, Centre());
    EXPECT_NEAR(camera.fieldOfView, 0, 1e-4);
    EXPECT_TRUE(camera.Enabled());
}

TEST_F(SideCameraTest, ShowWithoutAnimationIsThereAtOnce) {
    side->Hide(false);
    int calls = 0;
    side->Show(false, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(camera.Enabled());
    ExpectNear(camera.rect, original);
    EXPECT_EQ(camera.fieldOfView, 30);
}

TEST_F(SideCameraTest, AHideBeforeTheFirstFrameStillKnowsTheOriginalViewport) {
    auto& late = e.CreateObject("late side camera");
    auto& lateCamera = late.AddComponent<engine::Camera>();
    lateCamera.rect = original;
    auto& controller = late.AddComponent<SideCameraController>();
    controller.Hide(false);  // as the play director does in its own first frame
    host.RunFrame();
    int calls = 0;
    controller.Show(false, [&] { ++calls; });
    ExpectNear(lateCamera.rect, original);
    EXPECT_EQ(calls, 1);
}

TEST_F(SideCameraTest, ShakesEndWhereTheCameraStarted) {
    const Vec3 start = o.GetNode().Position();
    side->Shake();
    host.RunFrame();
    EXPECT_GT(o.GetNode().Position().x, start.x);
    EXPECT_LE(o.GetNode().Position().x, start.x + 0.01f + 1e-6f);
    side->Shake();  // a frame after the first, which is cut short
    host.RunSeconds(0.2);
    ExpectNear(o.GetNode().Position(), start, 1e-6f);

    float peak = 0;
    side->ShakeMiddle();
    for (int i = 0; i < 24; ++i) {
        host.RunFrame();
        peak = std::fmax(peak, o.GetNode().Position().x - start.x);
    }
    EXPECT_NEAR(peak, 0.05f, 1e-5);
    host.RunSeconds(0.2);
    ExpectNear(o.GetNode().Position(), start, 1e-6f);

    side->ShakeHeavy();
    float farthest = 0;
    for (int i = 0; i < 20; ++i) {
        host.RunFrame();
        farthest = std::fmax(farthest, Vec3::Distance(o.GetNode().Position(), start));
    }
    EXPECT_GT(farthest, 0.05f);
    side->Shake();  // interrupts the heavy shake and starts from the original place
    host.RunSeconds(0.5);
    ExpectNear(o.GetNode().Position(), start, 1e-6f);
}

TEST_F(SideCameraTest, MiddleShakeRepeatsThreeTimes) {
    const float x0 = o.GetNode().Position().x;
    side->ShakeMiddle();
    int peaks = 0;
    bool rising = false;
    float last = x0;
    for (int i = 0; i < 30; ++i) {
        host.RunFrame();
        const float x = o.GetNode().Position().x;
        if (x < last && rising) ++peaks;
        rising = x > last;
        last = x;
    }
    EXPECT_EQ(peaks, 3);
}

// --- Following ----------------------------------------------------------------------------

TEST_F(CameraTest, FollowKeepsTheOffsetAndTheFixedAxes) {
    auto& target = e.CreateObject("target");
    auto& cam = e.CreateObject("camera");
    cam.AddComponent<engine::Camera>();
    auto& follow = cam.AddComponent<PaxLib::FollowCameraController>();
    follow.FixY = true;
    cam.GetNode().SetPosition({0, 3, -5});
    follow.StartFollow(target);
    target.GetNode().SetPosition({2, 7, 1});
    host.RunFrame();
    ExpectNear(cam.GetNode().Position(), {2, 3, -4});
    follow.StopFollow();
    target.GetNode().SetPosition({9, 9, 9});
    host.RunFrame();
    ExpectNear(cam.GetNode().Position(), {2, 3, -4});
    EXPECT_EQ(follow.Camera(), cam.GetComponent<engine::Camera>());
}

TEST_F(CameraTest, CloseUpMovesInFrontOfTheObjectThenFollowsFromThere) {
    auto& target = e.CreateObject("target");
    target.GetNode().SetPosition({1, 1, 0});
    auto& cam = e.CreateObject("camera");
    cam.AddComponent<engine::Camera>();
    auto& follow = cam.AddComponent<PaxLib::FollowCameraController>();
    cam.GetNode().SetPosition({1, 1, -10});  // looking along +z
    follow.StartFollow(target);
    int calls = 0;
    follow.CloseUp([&] { ++calls; });
    EXPECT_EQ(FramesUntil([&] { return calls > 0; }), 12);
    ExpectNear(cam.GetNode().Position(), {1, 1, 0.1f - 2.8f});
    EXPECT_TRUE(follow.IsFollowing());
    target.GetNode().SetPosition({1, 2, 0});
    host.RunFrame();
    ExpectNear(cam.GetNode().Position(), {1, 2, 0.1f - 2.8f});
    EXPECT_EQ(calls, 1);
}

}  // namespace
