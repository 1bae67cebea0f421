/*
 * Checks single tweens on a headless engine with a steady frame clock: when they move and
 * complete, which values they write, how they loop and how they end. Tests make a tween through
 * the TweenSystem, run frames on the host and read the node, or counters raised by the callbacks.
 * A new tween does nothing in the frame that makes it, and a plain one lasting n frames completes
 * in the n-th frame after, which the frame counts below build on. The returned Tween is a handle,
 * tested here past the end of its tween and even of its engine.
 */
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/host/headless/HeadlessHost.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::RotateMode;
using engine::SceneObject;
using engine::Tween;
using engine::Vec3;

// The references are initialised from host downwards, so the order of the members matters.
class TweenTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    engine::TweenSystem& tweens = e.GetService<engine::TweenSystem>();
    SceneObject& object = e.CreateObject("object");
    Node& node = object.GetNode();

    // Runs frames until `done` holds; returns how many frames that took (-1: never, in `limit`).
    int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is checked after a frame, so one that already holds gives 1, not 0.
        for (int i = 1; i <= limit; ++i) {
            host.RunFrame();
            if (done()) return i;
        }
        return -1;
    }
};

// --- Timing on the frame clock --------------------------------------------------------------

struct DurationCase {
    float seconds;
    // Frames the duration takes at 60 a second; at least 2, since the test runs one frame, then
    // frames - 2, then one more.
    int frames;
};

class TweenDurationTest : public TweenTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(TweenDurationTest, CompletesInTheFrameItsDurationIsReachedAndMovesFromTheNextFrame) {
    host.RunFrames(3);  // made in the middle of a run, not on the first frame
    const DurationCase c = GetParam();
    int completions = 0;
    tweens.LocalMoveX(node, 2.0f, c.seconds).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    EXPECT_EQ(node.LocalPosition().x, 0.0f);  // nothing moves in the frame it is made

    host.RunFrame();
    EXPECT_GT(node.LocalPosition().x, 0.0f);
    // For 0.1 s that is 1 + 4 frames, leaving the sixth to complete the move.
    host.RunFrames(c.frames - 2);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(node.LocalPosition().x, 2.0f);
    host.RunFrame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(node.LocalPosition().x, 2.0f);  // exactly the end
    host.RunFrames(5);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(FrameCounts, TweenDurationTest,
                         ::testing::Values(DurationCase{0.1f, 6}, DurationCase{0.25f, 15},
                                           DurationCase{0.5f, 30}, DurationCase{0.8f, 48},
                                           DurationCase{1.5f, 90}));

TEST_F(TweenTest, AQuarterTurnFiresItsCallbackOnTheSixthFrame) {
    int doneAt = -1;
    int frame = 0;
    tweens.Rotate(node, {90, 0, 0}, 0.1f, RotateMode::Literal).OnComplete([&] { doneAt = frame; });
    // The callback captures the loop's own counter, which holds the number of the frame being run;
    // that is why frame is declared outside the loop.
    for (frame = 1; frame <= 10; ++frame) host.RunFrame();
    EXPECT_EQ(doneAt, 6);
    EXPECT_NEAR(node.EulerAngles().x, 90.0f, 1e-3f);
}

TEST_F(TweenTest, DelayIsWaitedOutOnceBeforeTheFirstCycle) {
    tweens.LocalMoveY(node, 1.0f, 0.1f).SetDelay(0.2f).SetLoops(2);
    // 0.2 s of delay is 12 frames, so the thirteenth is the first to move the node.
    host.RunFrames(12);
    EXPECT_EQ(node.LocalPosition().y, 0.0f);
    host.RunFrame();
    EXPECT_GT(node.LocalPosition().y, 0.0f);
    // Delay 12 frames + two cycles of 6.
    Tween t = tweens.LocalMoveY(node, 1.0f, 0.1f).SetDelay(0.2f).SetLoops(2);
    EXPECT_EQ(FramesUntil([&] { return !t.IsActive(); }), 24);
}

TEST_F(TweenTest, TimeScaleSlowsGameTimeTweensButNotUnscaledOnes) {
    SceneObject& other = e.CreateObject("other");
    e.SetTimeScale(0.0f);
    // At scale 0 the first tween gets no time, while the unscaled one runs its 6 frames. At scale
    // 2 a frame counts double, so 3 frames are enough for 0.1 s.
    tweens.LocalMoveX(node, 1.0f, 0.1f);
    tweens.LocalMoveX(other.GetNode(), 1.0f, 0.1f).SetUnscaledTime();
    host.RunFrames(6);
    EXPECT_EQ(node.LocalPosition().x, 0.0f);
    EXPECT_EQ(other.GetNode().LocalPosition().x, 1.0f);
    e.SetTimeScale(2.0f);
    host.RunFrames(3);
    EXPECT_EQ(node.LocalPosition().x, 1.0f);
}

// --- Values ---------------------------------------------------------------------------------

TEST_F(TweenTest, WorldAndLocalPlacementOfAChild) {
    SceneObject& parent = e.CreateObject("parent");
    parent.GetNode().SetPosition({10, 0, 0});
    parent.GetNode().SetLocalScale({2, 2, 2});
    object.SetParent(&parent, false);
    tweens.Move(node, {12, 4, 0}, 0.1f);
    host.RunFrames(6);
    EXPECT_NEAR(node.Position().x, 12.0f, 1e-5f);
    EXPECT_NEAR(node.Position().y, 4.0f, 1e-5f);
    // The parent sits at x = 10 with scale 2, so world 12 is local (12 - 10) / 2 = 1.
    EXPECT_NEAR(node.LocalPosition().x, 1.0f, 1e-5f);

    tweens.LocalMove(node, {0, 0, 1}, 0.1f);
    tweens.Scale(node, 0.5f, 0.1f);
    host.RunFrames(6);
    EXPECT_EQ(node.LocalPosition(), (Vec3{0, 0, 1}));
    EXPECT_EQ(node.LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    // Local z of 1 doubled by the parent's scale; the node's own scale of 0.5 does not move it.
    EXPECT_NEAR(node.Position().z, 2.0f, 1e-5f);
}

TEST_F(TweenTest, OneAxisTweenLeavesTheOtherAxesToOthers) {
    node.SetPosition({0, 1, 2});
    tweens.MoveX(node, 4.0f, 0.1f).SetEase(Ease::Linear);
    host.RunFrames(3);
    node.SetPosition({node.Position().x, 7, 8});  // someone else moves y and z meanwhile
    host.RunFrames(3);
    // A tween that wrote the whole position from its start would have put y and z back to 1 and 2.
    EXPECT_EQ(node.Position(), (Vec3{4, 7, 8}));
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
    tweens.LocalMoveX(node, 10.0f, 0.1f).SetEase(Ease::Linear).SetDelay(0.1f);
    host.RunFrames(3);
    node.SetLocalPosition({4, 0, 0});  // moved during the delay
    host.RunFrames(6);                 // 3 frames of delay left, then 3 of the 6-frame cycle
    // Halfway from 4 to 10. A start read when the tween was made would give 5.
    EXPECT_NEAR(node.LocalPosition().x, 7.0f, 1e-4f);
}

TEST_F(TweenTest, RelativeMovesAddToWhereTheNodeIsWhenTheyStart) {
    node.SetLocalPosition({2, 0, 0});
    engine::Sequence s = tweens.NewSequence();
    // The second move adds to the (3, 0, 0) the first one leaves, giving (3, 3, 0); added to the
    // position at its making, it would end at x = 2.
    s.Append(tweens.LocalMove(node, {1, 0, 0}, 0.1f).SetRelative())
        .Append(tweens.LocalMove(node, {0, 3, 0}, 0.1f).SetRelative());
    host.RunFrames(6);
    EXPECT_EQ(node.LocalPosition(), (Vec3{3, 0, 0}));
    host.RunFrames(6);
    EXPECT_EQ(node.LocalPosition(), (Vec3{3, 3, 0}));
}

struct RotationCase {
    const char* name;
    float fromY;
    float toY;
    RotateMode mode;
    float halfwayY;  // read-back Euler angle in [0, 360) after half the time
    float endY;
};

class TweenRotationTest : public TweenTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(TweenRotationTest, TurnsTheShortWayOrByTheLiteralDifference) {
    const RotationCase c = GetParam();
    node.SetEulerAngles({0, c.fromY, 0});
    tweens.Rotate(node, {0, c.toY, 0}, 0.2f, c.mode).SetEase(Ease::Linear);
    host.RunFrames(6);
    EXPECT_NEAR(node.EulerAngles().y, c.halfwayY, 1e-2f) << c.name;
    host.RunFrames(6);
    // Compared by angular difference, so a full turn may read back as 0 or as nearly 360.
    EXPECT_NEAR(engine::mathf::DeltaAngle(node.EulerAngles().y, c.endY), 0.0f, 1e-2f) << c.name;
}

// From 0 to 270 the short way is -90, halfway -45, read back as 315; the literal way is +270,
// halfway 135. From 350 to 10 the short way is +20, halfway 360, which reads as 0; the literal way
// is -340, halfway 350 - 170 = 180.
INSTANTIATE_TEST_SUITE_P(
    Modes, TweenRotationTest,
    ::testing::Values(RotationCase{"short way back", 0, 270, RotateMode::Shortest, 315, 270},
                      RotationCase{"literal way forward", 0, 270, RotateMode::Literal, 135, 270},
                      RotationCase{"short across zero", 350, 10, RotateMode::Shortest, 0, 10},
                      RotationCase{"literal across zero", 350, 10, RotateMode::Literal, 180, 10},
                      RotationCase{"full turn", 0, 360, RotateMode::Literal, 180, 0},
                      RotationCase{"full turn the short way stays", 0, 360, RotateMode::Shortest, 0,
                                   0},
                      RotationCase{"negative target", 0, -10, RotateMode::Shortest, 355, 350}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(TweenTest, LiteralQuarterTurnAndBackAboutX) {
    // The lock's opening: to (90, y, z) literally, then from the read-back angles to x − 90.
    Tween back;
    tweens.Rotate(node, {90, 0, 0}, 0.1f, RotateMode::Literal).OnComplete([&] {
        const Vec3 a = node.EulerAngles();
        // Made inside the callback in frame 6, so it is active but has not moved yet when the next
        // checks run, and needs 6 frames of its own.
        back = tweens.Rotate(node, {a.x - 90, a.y, a.z}, 0.1f, RotateMode::Literal);
    });
    host.RunFrames(6);
    EXPECT_NEAR(node.EulerAngles().x, 90.0f, 1e-3f);
    EXPECT_TRUE(back.IsActive());
    host.RunFrames(6);
    EXPECT_FALSE(back.IsActive());
    // Compares the rotations themselves, since different Euler angles can describe the same one.
    EXPECT_NEAR(engine::Quat::Angle(node.Rotation(), engine::Quat::Identity()), 0.0f, 0.05f);
}

TEST_F(TweenTest, CustomValuesThroughAccessors) {
    struct Fader : engine::Component {
        engine::Color color{1, 0, 0, 1};
        engine::Rect rect{0, 0, 1, 1};
        float alpha = 1;
    };
    Fader& f = object.AddComponent<Fader>();
    // To takes the component the tween belongs to, a getter for the start, a setter for the values
    // on the way, the end and the duration. Three tweens run on one component at once without
    // disturbing each other.
    tweens.To<engine::Color>(
        f, [&f] { return f.color; }, [&f](engine::Color c) { f.color = c; },
        engine::Color{0, 0, 1, 0}, 0.1f);
    tweens.To<engine::Rect>(
        f, [&f] { return f.rect; }, [&f](engine::Rect r) { f.rect = r; },
        engine::Rect{0.5f, 0.5f, 0, 0}, 0.1f);
    tweens.To<float>(
        f, [&f] { return f.alpha; }, [&f](float a) { f.alpha = a; }, 0.25f, 0.1f);
    host.RunFrames(3);
    EXPECT_GT(f.color.r, 0.0f);
    EXPECT_LT(f.color.r, 1.0f);
    host.RunFrames(3);
    EXPECT_EQ(f.color, (engine::Color{0, 0, 1, 0}));
    EXPECT_EQ(f.rect, (engine::Rect{0.5f, 0.5f, 0, 0}));
    EXPECT_EQ(f.alpha, 0.25f);
}

TEST_F(TweenTest, OutBackOvershootsTheTargetBeforeSettling) {
    float highest = 0;
    tweens.Scale(node, 1.0f, 0.25f).SetEase(Ease::OutBack, 5.0f);
    // Works although the tween exists already, because the start is read when it begins to run,
    // not when it is made.
    node.SetLocalScale({0, 0, 0});
    for (int i = 0; i < 15; ++i) {
        host.RunFrame();
        highest = std::max(highest, node.LocalScale().x);
    }
    EXPECT_GT(highest, 1.2f);
    EXPECT_EQ(node.LocalScale().x, 1.0f);
}

// --- Loops ----------------------------------------------------------------------------------

TEST_F(TweenTest, RestartLoopsJumpBackAndYoyoLoopsComeBack) {
    SceneObject& other = e.CreateObject("other");
    Node& yoyo = other.GetNode();
    int restartSteps = 0, yoyoSteps = 0, completes = 0;
    // Three cycles of 6 frames; the runs below, 6 + 3 + 3 + 6, add up to these 18.
    tweens.LocalMoveX(node, 1.0f, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete([&] { ++restartSteps; })
        .OnComplete([&] { ++completes; });
    tweens.LocalMoveX(yoyo, 1.0f, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++yoyoSteps; });

    host.RunFrames(6);
    // On the boundary a restart loop still shows its end; the jump back comes after this frame.
    EXPECT_EQ(node.LocalPosition().x, 1.0f);
    EXPECT_EQ(yoyo.LocalPosition().x, 1.0f);
    EXPECT_EQ(restartSteps, 1);
    host.RunFrames(3);
    EXPECT_NEAR(node.LocalPosition().x, 0.5f, 1e-4f);  // second cycle, from the start again
    EXPECT_NEAR(yoyo.LocalPosition().x, 0.5f, 1e-4f);  // on its way back
    host.RunFrames(3);
    // An even number of yoyo cycles ends where it began.
    EXPECT_EQ(yoyo.LocalPosition().x, 0.0f);
    EXPECT_EQ(yoyoSteps, 2);
    host.RunFrames(6);
    EXPECT_EQ(restartSteps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(node.LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
    bool completed = false;
    Tween t = tweens.LocalMoveX(node, 1.0f, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        completed = true;
    });
    host.RunFrames(600);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, AFrameLongerThanSeveralCyclesCountsEveryCycle) {
    int steps = 0;
    tweens.LocalMoveX(node, 1.0f, 0.02f).SetLoops(10).OnStepComplete([&] { ++steps; });
    host.RunFrames(2);  // 0.0333 s: one 0.02 s cycle done
    EXPECT_EQ(steps, 1);
    engine::HeadlessHost::Options slow;
    // One frame now spans 0.1 / 0.02 = 5 cycles, so the 10 loops take two frames, and the step
    // callback has to fire 5 times in each.
    slow.frameSeconds = 0.1;
    engine::HeadlessHost slowHost(slow);
    auto& slowTweens = slowHost.GetEngine().GetService<engine::TweenSystem>();
    SceneObject& o = slowHost.GetEngine().CreateObject("o");
    int slowSteps = 0;
    slowTweens.LocalMoveX(o.GetNode(), 1.0f, 0.02f).SetLoops(10).OnStepComplete([&] {
        ++slowSteps;
    });
    slowHost.RunFrame();
    EXPECT_EQ(slowSteps, 5);
    slowHost.RunFrame();
    EXPECT_EQ(slowSteps, 10);
    EXPECT_EQ(o.GetNode().LocalPosition().x, 1.0f);
}

// --- Ending -----------------------------------------------------------------------------------

TEST_F(TweenTest, AKilledTweenFiresNothing) {
    int completes = 0, updates = 0;
    Tween t = tweens.LocalMoveX(node, 1.0f, 0.1f).OnComplete([&] { ++completes; }).OnUpdate([&] {
        ++updates;
    });
    host.RunFrames(2);
    const float where = node.LocalPosition().x;
    t.Kill();
    host.RunFrames(10);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(node.LocalPosition().x, where);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(static_cast<bool>(t));          // still names the (gone) tween
    t.SetEase(Ease::Linear).OnComplete([] {});  // setters on a gone tween do nothing
    // Completing a tween that is already gone does not fire its callback late.
    t.Kill(true);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndFiresOnce) {
    int completes = 0;
    Tween t = tweens.LocalMoveX(node, 1.0f, 0.5f).OnComplete([&] { ++completes; });
    host.RunFrames(2);
    t.Kill(true);
    EXPECT_EQ(node.LocalPosition().x, 1.0f);
    EXPECT_EQ(completes, 1);
    // Runs past the 30 frames the tween would have needed, to show that the callback does not come
    // again.
    host.RunFrames(40);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillWithCompleteOnAnEndlessTweenFinishesItsCycle) {
    int completes = 0;
    Tween t = tweens.LocalMoveX(node, 1.0f, 0.1f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { ++completes; });
    host.RunFrames(9);  // halfway back in the second cycle
    t.Kill(true);
    EXPECT_EQ(node.LocalPosition().x, 0.0f);  // a yoyo's second cycle ends at the start
    // An endless tween has no completion of its own, but a completing kill fires the callback
    // once.
    EXPECT_EQ(completes, 1);

    Tween waiting = tweens.LocalMoveY(node, 2.0f, 0.1f).SetDelay(1.0f);
    host.RunFrame();
    waiting.Kill(true);  // still in its delay: it jumps to the end all the same
    EXPECT_EQ(node.LocalPosition().y, 2.0f);
}

TEST_F(TweenTest, KillByTargetKillsOnlyThatTargetsTweens) {
    SceneObject& other = e.CreateObject("other");
    tweens.LocalMoveX(node, 1.0f, 0.1f);
    tweens.Scale(node, 2.0f, 0.1f);
    Tween kept = tweens.LocalMoveX(other.GetNode(), 1.0f, 0.1f);
    EXPECT_TRUE(tweens.IsTweening(object));
    // Both tweens were made on the node, yet are found through the object it belongs to; the
    // result is how many were killed.
    EXPECT_EQ(tweens.Kill(object), 2);
    EXPECT_FALSE(tweens.IsTweening(object));
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1);
    host.RunFrames(6);
    EXPECT_EQ(node.LocalPosition().x, 0.0f);
    EXPECT_EQ(other.GetNode().LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    struct Gauge : engine::Component {
        float fill = 1;
    };
    Gauge& g = object.AddComponent<Gauge>();
    int calls = 0;
    tweens.LocalMoveX(node, 1.0f, 0.2f).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    tweens
        .To<float>(
            g, [&g] { return g.fill; }, [&g](float v) { g.fill = v; }, 0.0f, 0.2f)
        .OnComplete([&] { ++calls; });
    // Only the update callback has fired by now, since 0.2 s takes 12 frames; calls is 2.
    host.RunFrames(2);
    const int before = calls;
    e.Destroy(object);
    host.RunFrame();  // still present in this frame: the tweens run once more
    EXPECT_EQ(calls, before + 1);
    host.RunFrames(20);  // gone: the accessors would touch freed memory under the sanitizer
    EXPECT_EQ(calls, before + 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, PauseHoldsTheTweenWhereItIs) {
    Tween t = tweens.LocalMoveX(node, 1.0f, 0.1f).SetEase(Ease::Linear);
    host.RunFrames(3);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    host.RunFrames(10);
    EXPECT_NEAR(node.LocalPosition().x, 0.5f, 1e-4f);
    t.Play();
    // The 10 frames held are not counted: 3 before the pause and 3 after it make up the 6.
    host.RunFrames(3);
    EXPECT_EQ(node.LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, ACallbackMayKillOrStartTweensOfItsOwn) {
    Tween second;
    Tween first = tweens.LocalMoveX(node, 1.0f, 0.1f);
    first.OnUpdate([&] {
        // The empty handle second is the guard that makes this branch run once.
        if (node.LocalPosition().x > 0.5f && !second) {
            first.Kill(true);  // from inside its own callback: killed where it stands
            second = tweens.LocalMoveY(node, 1.0f, 0.1f);
        }
    });
    host.RunFrames(30);
    EXPECT_FALSE(first.IsActive());
    EXPECT_LT(node.LocalPosition().x, 1.0f);
    EXPECT_EQ(node.LocalPosition().y, 1.0f);
}

TEST(TweenHandleTest, AHandleOutlivesItsEngineSafely) {
    Tween t;
    {
        engine::HeadlessHost other;
        SceneObject& o = other.GetEngine().CreateObject("o");
        // The handle is kept past the block that destroys host, engine and tween.
        t = other.GetEngine().GetService<engine::TweenSystem>().LocalMoveX(o.GetNode(), 1, 1);
        EXPECT_TRUE(t.IsActive());
    }
    // Not empty, because it still names a tween; IsActive tells that the tween is gone, and Reset
    // is what empties the handle.
    EXPECT_TRUE(static_cast<bool>(t));
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    t.SetEase(Ease::Linear).OnComplete([] {});
    EXPECT_EQ(t.Duration(), 0.0f);
    t.Reset();
    EXPECT_FALSE(static_cast<bool>(t));
}

// --- Shakes -----------------------------------------------------------------------------------

TEST_F(TweenTest, ShakeSwingsWithinItsStrengthAndEndsWhereItStarted) {
    // A fixed seed, so that the lower bound on the largest swing can't fail by chance.
    engine::Random::InitState(7);
    node.SetPosition({1, 2, 3});
    const engine::ShakeOptions options{.strength = 0.5f, .vibrato = 20, .randomness = 90};
    Tween t = tweens.ShakePosition(node, 0.5f, options);
    float largest = 0;
    // 0.5 s is 30 frames. The last is left out because it puts the node back, and is checked on
    // its own below.
    for (int i = 0; i < 29; ++i) {
        host.RunFrame();
        largest = std::max(largest, Vec3::Distance(node.Position(), {1, 2, 3}));
    }
    EXPECT_GT(largest, 0.2f);
    EXPECT_LE(largest, 0.5f + 1e-4f);
    host.RunFrame();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(node.Position(), (Vec3{1, 2, 3}));
}

TEST_F(TweenTest, ShakeIsReproducibleFromTheSeed) {
    auto run = [&](uint64_t seed) {
        engine::Random::InitState(seed);
        // Both the seed and the start have to be the same for the paths to match.
        node.SetLocalPosition({});
        tweens.ShakeLocalPosition(node, 0.3f, {.strength = 1.0f, .planar = true});
        std::vector<Vec3> path;
        for (int i = 0; i < 10; ++i) {
            host.RunFrame();
            path.push_back(node.LocalPosition());
        }
        // 0.3 s is 18 frames, so 10 + 10 see the shake out before the next run starts on the same
        // node.
        host.RunFrames(10);
        return path;
    };
    const auto a = run(42), b = run(42), c = run(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (const Vec3& p : a) EXPECT_EQ(p.z, 0.0f);  // planar
}

}  // namespace
