/*
 * Loads the lock bench scene into a headless engine and plays it with a scripted finger, checking
 * the side camera's framing, the timed opening of a lock and the pins falling back. Load registers
 * and enters the scene and finds its director; DragToCorrect then leaves a finger resting where
 * the key is in its correct position, and the tests let time run from there. Load must come first,
 * since bench is null until then.
 */
#include "content/benches/LockBench.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/FreshStore.h"
#include "util/SceneObjectExtensions.h"

namespace {

using SOE = SceneObjectExtensions;

class LockBenchTest : public FreshStore {
protected:
    // Declared before e, which is a reference into it: members are initialised in this order.
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    content::LockBenchDirector* bench = nullptr;

    // Returns void because ASSERT_NE may only be used in such a function; the director is handed
    // over through bench.
    void Load(content::LockBenchOptions options) {
        content::RegisterLockBenchScene(e, options);
        e.LoadSceneImmediate(content::kLockBenchScene);
        host.RunFrame();
        bench = e.FindObjectOfType<content::LockBenchDirector>();
        ASSERT_NE(bench, nullptr);
    }

    // A finger dragging the key to its correct position, one move a frame.
    void DragToCorrect() {
        KeyController& key = *bench->Key();
        float x = 200;
        host.FingerDown({x, 1500});
        host.RunFrame();
        // A pixel of drag moves the key 0.003 units, so a gap of 0.6 units needs 200 pixels, made
        // in four moves. The target is worked out once, before the key moves and the gap shrinks.
        const float target =
            x + (key.CorrectPositionX() - SOE::GetLocalPositionX(key.Owner())) / 0.003f;
        while (std::fabs(target - x) > 1e-3f) {
            // Steps are capped at 50 pixels and keep the sign of the gap; the last is the exact
            // remainder, which ends the loop.
            x += std::fabs(target - x) > 50 ? std::copysign(50.0f, target - x) : target - x;
            host.FingerMove({x, 1500});
            host.RunFrame();
        }
    }
};

TEST_F(LockBenchTest, BuildsTheAskedLockAndFramesItInTheSideView) {
    content::LockBenchOptions options;
    options.pins = 6;
    options.keyParts = 8;
    Load(options);
    EXPECT_EQ(bench->Lock()->LockPinControllers().size(), 6u);
    EXPECT_EQ(bench->Key()->KeyParts().size(), 8u);
    ASSERT_NE(bench->Door()->HoleObject(), nullptr);
    engine::Camera& side = *bench->_mSideCamera;
    // The whole lock lies inside the side camera's view, and so does the tip of the fully drawn
    // key, waiting at the lock's entrance.
    const engine::Bounds body =
        bench->Lock()->_mBodyObject->GetComponent<engine::Renderer>()->Bounds();
    for (engine::Vec3 p : {body.Min(), body.Max(), SOE::GetPosition(*bench->Key()->_mEdgeObject)}) {
        const engine::Vec3 v = side.WorldToViewportPoint(p);
        EXPECT_GT(v.x, 0);
        EXPECT_LT(v.x, 1);
        EXPECT_GT(v.y, 0);
        EXPECT_LT(v.y, 1);
    }
}

TEST_F(LockBenchTest, AFingerSlidesTheKeyAndASecondOnTheLineOpensTheLockAndTheBox) {
    content::LockBenchOptions options;
    options.pins = 5;
    options.keyParts = 9;
    options.rebuildDelay = 0.5f;
    Load(options);
    LockController* first = bench->Lock();
    int opened = 0;
    first->delegateDidOpen += [&opened] { ++opened; };
    DragToCorrect();
    EXPECT_EQ(first->CorrectPinCount(), 5);
    // The pins have to stay right for about a second: the lock is still shut after 0.9 s and open
    // by 1.1 s.
    host.RunSeconds(0.9);
    EXPECT_FALSE(first->IsOpend());
    host.RunSeconds(0.2);
    EXPECT_TRUE(first->IsOpend());
    host.FingerUp({0, 1500});  // a lifted finger no longer moves the key
    host.RunSeconds(0.7);
    EXPECT_EQ(opened, 1);
    host.RunSeconds(0.5);  // the door opens, then a new lock comes
    EXPECT_EQ(bench->OpenedCount(), 1);
    host.RunSeconds(0.6);
    EXPECT_NE(bench->Lock(), first);
    EXPECT_FALSE(bench->Lock()->IsOpend());
}

TEST_F(LockBenchTest, LiftingTheFingerOffTheLineLetsThePinsFallBack) {
    Load({});
    DragToCorrect();
    // The move to x = 0 gets a frame of its own, so the key has left the line before the finger is
    // lifted.
    host.FingerMove({0, 1500});
    host.RunFrame();
    host.FingerUp({0, 1500});
    host.RunSeconds(1.5);
    EXPECT_FALSE(bench->Lock()->IsOpend());
    EXPECT_LT(bench->Lock()->CorrectPinCount(), 6);
}

}  // namespace
