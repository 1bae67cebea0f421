/*
 * Sends mouse and touch events through a router into an Input and checks the one finger and the
 * mouse button that come out. Events show in the input only after Frame(), so a test queues
 * events, runs a frame and then reads the result. FingerDown() is asked of the router itself and
 * needs no frame in between.
 */
#include "engine/host/common/PointerRouter.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::PointerRouter;
using engine::TouchPhase;
using engine::Vec2;

class PointerRouterTest : public ::testing::Test {
protected:
    // Declared before the router, which is constructed from it: members are built in this order.
    Input input;
    PointerRouter router{input};

    // One frame: the engine turns the events so far into this frame's state.
    void Frame() { input.BeginFrame(); }
};

TEST_F(PointerRouterTest, MouseDragIsTouchZeroAndTheMouse) {
    router.MouseMove({10, 10});
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);  // hovering is no touch
    EXPECT_EQ(input.MousePosition(), (Vec2{10, 10}));

    router.MouseDown({20, 30});
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown());

    router.MouseMove({50, 30});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The delta counts from the press at x 20 to x 50, so it is 30; the earlier hover at x 10
    // plays no part.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{30, 0}));
    EXPECT_TRUE(input.GetMouseButton());

    router.MouseUp({50, 30});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp());
    // An ended touch is reported for one frame, so it takes a second frame to see it gone.
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(PointerRouterTest, OnlyTheFirstTouchIsTheFinger) {
    router.TouchStart(7, {100, 100});
    router.TouchStart(8, {300, 300});  // a second finger: ignored
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{100, 100}));
    EXPECT_TRUE(input.GetMouseButton());  // the first touch is also the mouse

    router.TouchMove(8, {310, 300});
    router.TouchEnd(8, {310, 300});
    // Finger 8's move and end are dropped, so the held finger has no event this frame and reads as
    // stationary.
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    router.TouchEnd(7, {120, 100});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(router.FingerDown());

    // After it lifted, the next touch becomes finger 0.
    router.TouchStart(9, {5, 5});
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(PointerRouterTest, MouseAndTouchDoNotFightOverTheFinger) {
    router.TouchStart(1, {10, 10});
    router.MouseDown({500, 500});  // a mouse made up from the touch, or a second device
    router.MouseMove({600, 500});
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{10, 10}));
    // The touch still holds the finger, so letting go of the mouse must not lift it.
    router.MouseUp({600, 500});
    EXPECT_TRUE(router.FingerDown());
}

TEST_F(PointerRouterTest, CancelAndReleaseAllEndThePress) {
    router.TouchStart(3, {10, 10});
    Frame();
    router.TouchCancel(3);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(input.GetMouseButton());

    router.MouseDown({40, 40});
    router.MouseMove({45, 40});
    Frame();
    router.ReleaseAll();  // focus lost while pressed
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // ReleaseAll takes no position: the touch ends where it last moved to, not where it was
    // pressed.
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{45, 40}));
    EXPECT_FALSE(router.FingerDown());
    router.ReleaseAll();  // nothing pressed: nothing happens
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
