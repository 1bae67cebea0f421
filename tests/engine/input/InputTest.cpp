/*
 * Feeds pointer and mouse events to engine::Input and checks what polling reports. Events sent
 * between frames gather until BeginFrame turns them into the state that the getters read, so each
 * test calls BeginFrame before it looks.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::TouchPhase;

TEST(Input, TouchPhasesFollowTheFrames) {
    engine::Input in;
    in.PointerDown(3, {10, 20});
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);

    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

    // The delta spans the move since the last frame: x goes from 10 to 15, which gives {5, 0}.
    in.PointerMove(3, {15, 20});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (engine::Vec2{5, 0}));

    in.PointerUp(3, {16, 20});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for one frame, so index 0 was still valid above; this call drops
    // it.
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, ATapBetweenTwoFramesStillBeginsAndEnds) {
    engine::Input in;
    in.PointerDown(0, {1, 1});
    // Both events arrive before the first BeginFrame, so the release has to wait a frame or
    // polling would miss the press.
    in.PointerUp(0, {1, 1});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);

    in.MouseButton(true);
    in.MouseButton(false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_FALSE(in.GetMouseButtonUp());
    in.BeginFrame();
    EXPECT_FALSE(in.GetMouseButtonDown());
    EXPECT_TRUE(in.GetMouseButtonUp());
}

TEST(Input, AVanishedTouchHasNoEndedPhase) {
    engine::Input in;
    in.PointerDown(0, {1, 1});
    in.BeginFrame();
    in.PointerVanish(0);
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
}

}  // namespace
