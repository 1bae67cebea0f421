#include "content/benches/LockBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "lockkey/KeyChainController.h"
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

namespace {

// The key chain on the bench, measured frame by frame as a player would see it: the charm's
// distance from the chain's handle, how far it jumps in a frame, and whether it moved at all.
class KeyChainFeelTest : public LockBenchTest {
protected:
    engine::Vec3 Charm() const { return chain->Head()->_mHookObject->GetNode().Position(); }
    engine::Vec3 HandlePoint() const { return chain->_mHandleObject->GetNode().Position(); }
    double Distance() const { return engine::Vec3::Distance(Charm(), HandlePoint()); }

    void LoadChain() {
        content::LockBenchOptions options;
        options.keyChain = AppData::kTreasure::Cat;
        options.rebuildDelay = -1;
        Load(options);
        chain = e.FindObjectOfType<KeyChainController>();
        ASSERT_NE(chain, nullptr);
    }
    KeyChainController* chain = nullptr;
};

TEST_F(KeyChainFeelTest, TheChainStartsAtRestAndHangsStill) {
    LoadChain();
    const engine::Vec3 start = Charm();
    host.RunFrame();
    // No drop into place in the first frame, and no swing with no input.
    EXPECT_LT(engine::Vec3::Distance(Charm(), start), 0.01f);
    double travelled = 0;
    for (int f = 0; f < 90; ++f) {
        const engine::Vec3 before = Charm();
        host.RunFrame();
        travelled += engine::Vec3::Distance(Charm(), before);
    }
    EXPECT_LT(travelled, 0.01);
}

// Slides, swipes and flicks: the charm stays within 1.2 times its resting distance from the
// handle (the links stay closed), and while the chain moves, it moves in every drawn frame.
TEST_F(KeyChainFeelTest, GesturesKeepTheLinksClosedAndMoveTheChainEveryFrame) {
    struct Gesture {
        const char* name;
        std::vector<std::pair<float, int>> strokes;  // pixels a frame, frames
    };
    const Gesture gestures[] = {
        {"slow slide", {{3, 60}}},
        {"swipe", {{40, 15}}},
        {"flick of 600 px in 4 frames", {{150, 4}}},
        {"flick back", {{-150, 4}}},
        {"flick there and back", {{150, 4}, {-150, 4}}},
        {"swipe, then a slow slide back", {{40, 10}, {-4, 40}}},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        LoadChain();
        host.RunSeconds(0.5);
        const double rest = Distance();
        ASSERT_GT(rest, 0.1);
        float x = 400;
        host.FingerDown({x, 1500});
        host.RunFrame();
        double widest = 0;
        std::vector<double> moves;
        auto frame = [&] {
            const engine::Vec3 before = Charm();
            host.RunFrame();
            moves.push_back(engine::Vec3::Distance(Charm(), before));
            widest = std::max(widest, Distance());
        };
        for (auto [pixels, frames] : g.strokes)
            for (int f = 0; f < frames; ++f) {
                x += pixels;
                host.FingerMove({x, 1500});
                frame();
            }
        host.FingerUp({x, 1500});
        for (int f = 0; f < 90; ++f) frame();
        EXPECT_LE(widest, 1.2 * rest);
        // A frame in which the charm stood still between two in which it moved clearly.
        int stalls = 0;
        for (size_t f = 1; f + 1 < moves.size(); ++f)
            if (moves[f] < 1e-5 && moves[f - 1] > 1e-3 && moves[f + 1] > 1e-3) ++stalls;
        EXPECT_EQ(stalls, 0);
        e.Destroy(bench->Owner());
        host.RunFrame();
    }
}

}  // namespace
