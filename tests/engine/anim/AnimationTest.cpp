/*
 * Checks keyframe curves, clips sampled by hand and clips played by the Animation component, with
 * frame events received by a small listener. A clip holds tracks bound to objects by path and
 * events at times; Animation moves its time on each frame, poses the objects and then delivers the
 * events that were passed. The tests count frames of 1/60 s, so 30 frames are 0.5 s, except where
 * a slower host is made to skip over events. Each fixture test gets its own engine, object tree
 * and event list.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Curve.h"
#include "engine/anim/FrameEvents.h"
#include "engine/core/Log.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/tween/TweenSystem.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::Interpolation;
using engine::SceneObject;
using engine::Vec3;
using engine::WrapMode;

// --- Curves -----------------------------------------------------------------------------------

struct CurveCase {
    Interpolation interpolation;
    float time;
    float value;
};

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

// The keys rise from 0 to 2, stay at 2 and fall back to 0, one second apart. Linear at 2.5 is
// halfway down, so 1; Constant keeps 0 up to 0.99 and takes the new key's value exactly at 1.
// Times before the first or after the last key give that key's value.
TEST_P(CurveTest, InterpolatesBetweenKeysAndHoldsOutside) {
    const CurveCase c = GetParam();
    const engine::AnimationCurve curve({{0, 0}, {1, 2}, {2, 2}, {3, 0}}, c.interpolation);
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CurveTest,
    ::testing::Values(CurveCase{Interpolation::Linear, -1.0f, 0.0f},
                      CurveCase{Interpolation::Linear, 0.5f, 1.0f},
                      CurveCase{Interpolation::Linear, 2.5f, 1.0f},
                      CurveCase{Interpolation::Linear, 9.0f, 0.0f},
                      CurveCase{Interpolation::Constant, 0.99f, 0.0f},
                      CurveCase{Interpolation::Constant, 1.0f, 2.0f},
                      CurveCase{Interpolation::Constant, 2.99f, 2.0f},
                      CurveCase{Interpolation::Smooth, 0.5f, 1.0f},
                      // Flat between two equal keys: a smooth curve does not bulge past them.
                      CurveCase{Interpolation::Smooth, 1.5f, 2.0f},
                      CurveCase{Interpolation::Smooth, 3.0f, 0.0f}));

// A plain TEST can share the suite name because the parameterised cases run under the prefix Keys.
TEST(CurveTest, AnEmptyCurveIsANeutralMultiplier) {
    EXPECT_EQ(engine::AnimationCurve().Evaluate(0.3f), 1.0f);
}

// --- Clips and the Animation component ---------------------------------------------------------

// Records the frame events it receives.
class Listener : public engine::Component, public engine::FrameEventReceiver {
public:
    // Not owned; while it is null, events are received but not recorded.
    std::vector<std::string>* log = nullptr;
    // Called after "Stop" has been recorded, so the log shows the event even when the callback
    // stops the clip.
    std::function<void()> onStop;

protected:
    // Registration happens as the component is created, so an instantiated copy registers handlers
    // bound to its own this. Capturing name by value keeps a pointer to a string literal, which
    // outlives the loop.
    void OnCreate() override {
        for (const char* name : {"A", "B", "C", "End", "Stop"})
            RegisterFrameEvent(name, [this, name] {
                if (log) log->push_back(name);
                if (std::string(name) == "Stop" && onStop) onStop();
            });
    }
};

class AnimationTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    // The tree is box, then Door, then Light. Clip paths start below the object being animated, so
    // from box the light is "Door/Light" and box itself is the empty path.
    SceneObject& box = e.CreateObject("box");
    SceneObject& door = e.CreateObject("Door", &box);
    SceneObject& light = e.CreateObject("Light", &door);
    std::vector<std::string> events;

    // Over 0.5 s the door turns to 90 degrees and the box rises by 1, while the light comes on at
    // 0.25 s. Each call builds a new clip, so a test may change its wrap mode freely.
    std::shared_ptr<AnimationClip> OpenClip() {
        auto clip = std::make_shared<AnimationClip>("Open");
        clip->AnimateLocalEulerAngles("Door", {{0, {0, 0, 0}}, {0.5f, {0, 90, 0}}})
            .AnimateLocalPosition("", {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}}, Interpolation::Linear,
                                  engine::Axes::Y)
            .AnimateActive("Door/Light", {{0, false}, {0.25f, true}})
            .AddEvent(0.5f, "End");
        return clip;
    }
    Listener& Listen(SceneObject& o) {
        Listener& l = o.AddComponent<Listener>();
        l.log = &events;
        return l;
    }
};

TEST_F(AnimationTest, ClipSetsThePoseOfTheObjectAndItsDescendantsByPath) {
    auto clip = OpenClip();
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    // x and z are given values of their own to show that a track limited to the y axis leaves them
    // as they were.
    box.GetNode().SetLocalPosition({5, 0, 7});
    // 0.25 s is half of the clip: 45 degrees, a height of 0.5, and the light's key is reached
    // exactly. No Animation component or frame is needed to sample.
    clip->SampleAt(box, 0.25f);
    EXPECT_NEAR(door.GetNode().LocalEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(box.GetNode().LocalPosition(), (Vec3{5, 0.5f, 7}));  // y only
    EXPECT_TRUE(light.ActiveSelf());
    // Sampling backwards works too: the pose depends on the time given, not on earlier samples.
    clip->SampleAt(box, 0.1f);
    EXPECT_FALSE(light.ActiveSelf());

    // Starts outside the track's range of 0 to 1, so a setter that was not called would show.
    float alpha = -1;
    engine::Color tint;
    auto values = std::make_shared<AnimationClip>("Values");
    values
        ->AnimateFloat("Door", {{0, 0}, {1, 1}},
                       [&](SceneObject& o, float a) {
                           EXPECT_EQ(&o, &door);
                           alpha = a;
                       })
        .AnimateColor("", {{0, engine::Color::Black()}, {1, engine::Color::White()}},
                      [&](SceneObject&, engine::Color c) { tint = c; })
        .AnimateLocalScale("Missing/Path", {{0, {2, 2, 2}}});  // no such object: left alone
    values->SampleAt(box, 0.5f);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    EXPECT_EQ(tint, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(AnimationTest, OnceClipEndsOnItsLastPoseInTheFrameItsLengthIsReached) {
    Animation& anim = box.AddComponent<Animation>();
    // Without this the clip would start when added, and the two frames below would already use up
    // part of it.
    anim.SetPlayAutomatically(false);
    anim.AddClip(OpenClip());
    Listen(box);
    host.RunFrames(2);
    ASSERT_TRUE(anim.Play("Open"));
    EXPECT_TRUE(anim.IsPlaying("Open"));
    EXPECT_FALSE(light.ActiveSelf());  // time-0 pose at once
    // 29 frames are about 0.483 s, one short of the end, where the event also lies.
    host.RunFrames(29);
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_TRUE(events.empty());
    host.RunFrame();  // frame 30: 0.5 s
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_EQ(events, std::vector<std::string>{"End"});
    EXPECT_NEAR(door.GetNode().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(box.GetNode().LocalPosition().y, 1.0f);
    // Once ended, the clip does not send its last event again.
    host.RunFrames(30);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(AnimationTest, DefaultClipPlaysWhenEnabledAndPlayStopsTheOthers) {
    auto idle = std::make_shared<AnimationClip>("Idle", WrapMode::Loop);
    idle->AnimateLocalScale("", {{0, {1, 1, 1}}, {1, {2, 2, 2}}});
    // Kept inactive while both clips are added, so that activation decides what plays. Idle was
    // added first and is the one that starts.
    box.SetActive(false);
    Animation& anim = box.AddComponent<Animation>();
    anim.AddClip(idle).AddClip(OpenClip());
    EXPECT_FALSE(anim.Play("Open"));  // inactive
    box.SetActive(true);
    EXPECT_TRUE(anim.IsPlaying("Idle"));
    host.RunFrames(90);
    EXPECT_TRUE(anim.IsPlaying("Idle"));
    EXPECT_NEAR(box.GetNode().LocalScale().x, 1.5f, 1e-3f);  // halfway through the second pass
    EXPECT_TRUE(anim.Play("Open"));
    EXPECT_FALSE(anim.IsPlaying("Idle"));
    // An unknown name returns false and leaves the current clip running.
    EXPECT_FALSE(anim.Play("Nothing"));
    EXPECT_TRUE(anim.IsPlaying("Open"));
    anim.Stop();
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_EQ(anim.NormalizedTime(), 0.0f);
}

TEST_F(AnimationTest, EachEventFiresOncePerPassEvenWhenAFrameSkipsPastIt) {
    engine::HeadlessHost::Options slow;
    // A frame of 0.25 s against a pass of 0.3 s makes each step cross several events, and the
    // later ones cross the loop point as well.
    slow.frameSeconds = 0.25;
    engine::HeadlessHost slowHost(slow);
    SceneObject& o = slowHost.GetEngine().CreateObject("o");
    auto clip = std::make_shared<AnimationClip>("Blink", WrapMode::Loop);
    clip->AddEvent(0.0f, "A").AddEvent(0.1f, "B").AddEvent(0.2f, "C").SetLength(0.3f);
    Listen(o);
    Animation& anim = o.AddComponent<Animation>();
    anim.AddClip(clip);   // plays by itself
    slowHost.RunFrame();  // 0.25: A, B, C of the first pass
    EXPECT_EQ(events, (std::vector<std::string>{"A", "B", "C"}));
    slowHost.RunFrame();  // 0.5 = pass 2 at 0.2: A, B, C again
    EXPECT_EQ(events, (std::vector<std::string>{"A", "B", "C", "A", "B", "C"}));
    events.clear();
    // C of the second pass lay exactly at the end of the previous step and is not sent again: a
    // step includes its end but not its start.
    slowHost.RunFrame();  // 0.75 = pass 3 at 0.15: A, B
    EXPECT_EQ(events, (std::vector<std::string>{"A", "B"}));
}

TEST_F(AnimationTest, EventsAtTheStartFireInTheFirstFrameAfterPlay) {
    auto clip = std::make_shared<AnimationClip>("Pop");
    clip->AddEvent(0.0f, "A").AddEvent(0.1f, "B").SetLength(0.2f);
    Listen(box);
    Animation& anim = box.AddComponent<Animation>();
    anim.AddClip(clip);
    // Adding the clip starts it but sends nothing by itself; the event at 0 waits for the first
    // step.
    EXPECT_TRUE(events.empty());
    host.RunFrame();
    EXPECT_EQ(events, std::vector<std::string>{"A"});
    host.RunFrames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"A", "B"}));
}

TEST_F(AnimationTest, AHandlerThatStopsTheClipEndsTheFramesEvents) {
    auto clip = std::make_shared<AnimationClip>("Clip");
    // Both times lie within the first frame of about 0.0167 s, so "A" is already due when the
    // handler for "Stop" halts the clip, and must still be dropped.
    clip->AddEvent(0.01f, "Stop").AddEvent(0.015f, "A").SetLength(1.0f);
    Animation& anim = box.AddComponent<Animation>();
    anim.SetPlayAutomatically(false);
    anim.AddClip(clip);
    Listen(box).onStop = [&] { anim.Stop(); };
    anim.Play("Clip");
    host.RunFrames(10);
    EXPECT_EQ(events, std::vector<std::string>{"Stop"});
}

TEST_F(AnimationTest, SettingTheTimeSkipsTheEventsBeforeIt) {
    auto clip = std::make_shared<AnimationClip>("Clip");
    clip->AddEvent(0.1f, "A").AddEvent(0.6f, "B").SetLength(1.0f);
    Listen(box);
    Animation& anim = box.AddComponent<Animation>();
    anim.AddClip(clip);
    // The clip is 1 s long, so this jumps to 0.5 s. Ten frames then reach about 0.667 s and pass
    // only the event at 0.6.
    anim.SetNormalizedTime(0.5f);
    host.RunFrames(10);
    EXPECT_EQ(events, std::vector<std::string>{"B"});
    EXPECT_NEAR(anim.NormalizedTime(), 0.5f + 10.0f / 60.0f, 1e-4f);
}

TEST_F(AnimationTest, ACopyRegistersItsOwnHandlersAndPlaysOnItsOwn) {
    auto clip = std::make_shared<AnimationClip>("Clip");
    clip->AddEvent(0.1f, "A").SetLength(0.2f);
    Listener& original = Listen(box);
    box.AddComponent<Animation>().AddClip(clip);
    SceneObject& copy = e.Instantiate(box);
    std::vector<std::string> copyEvents;
    // The copy needs a log of its own before any frame runs; an event reaching the wrong listener
    // would then turn up in the wrong list.
    copy.GetComponent<Listener>()->log = &copyEvents;
    host.RunFrames(6);
    EXPECT_EQ(events, std::vector<std::string>{"A"});
    EXPECT_EQ(copyEvents, std::vector<std::string>{"A"});
    e.Destroy(box);
    host.RunFrames(20);  // the original's handlers are gone with it; the copy is untouched
    EXPECT_TRUE(copy.IsAlive());
    (void)original;
}

TEST_F(AnimationTest, AnEventNobodyHandlesIsLogged) {
    std::vector<std::string> lines;
    const bool was = engine::Log::Enabled();
    // Switch and sink belong to the whole process, and the sink refers to a local vector. Both are
    // put back before the ASSERT below, which could leave the function early.
    engine::Log::SetEnabled(true);
    engine::Log::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    auto clip = std::make_shared<AnimationClip>("Clip");
    clip->AddEvent(0.0f, "Unknown_FrameEvent");
    box.AddComponent<Animation>().AddClip(clip);
    host.RunFrame();
    engine::Log::SetSink({});
    engine::Log::SetEnabled(was);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Unknown_FrameEvent"), std::string::npos);
}

// The track finds no "Late" when the clip starts, yet must pick it up once it exists. Six frames
// are 0.1 s, the clip's end, so the full scale of 3 is due.
TEST_F(AnimationTest, ATrackBindsToAChildAddedAfterTheClipStarted) {
    SceneObject& root = e.CreateObject("root");
    auto clip = std::make_shared<AnimationClip>("Grow");
    clip->AnimateLocalScale("Late", {{0, {1, 1, 1}}, {0.1f, {3, 3, 3}}});
    root.AddComponent<Animation>().AddClip(clip);  // starts at once, before "Late" exists
    SceneObject& late = e.CreateObject("Late", &root);
    host.RunFrames(6);
    EXPECT_EQ(late.GetNode().LocalScale(), (Vec3{3, 3, 3}));
}

TEST_F(AnimationTest, AClipThatHidesItsOwnObjectStopsCleanly) {
    auto clip = std::make_shared<AnimationClip>("Vanish");
    // The object goes inactive at 0.05 s, halfway through the scaling and at the same time as the
    // event. The pose is applied before events are sent, so the event finds an inactive object.
    clip->AnimateActive("", {{0, true}, {0.05f, false}})
        .AnimateLocalScale("", {{0, {1, 1, 1}}, {0.1f, {0, 0, 0}}})
        .AddEvent(0.05f, "A");
    Listen(box);
    Animation& anim = box.AddComponent<Animation>();
    anim.AddClip(clip);
    host.RunFrames(10);
    EXPECT_FALSE(box.ActiveSelf());
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_TRUE(events.empty());  // it went before its event could reach anyone
}

TEST(AnimationServiceTest, FirstAnimationMadeInsideATweenCallbackStartsNextFrame) {
    // The animation service is created (and hooks into the running tween phase) from inside a
    // tween's callback.
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    SceneObject& o = e.CreateObject("o");
    Animation* anim = nullptr;
    // The move lasts 0.1 s, so the callback runs during frame 6, while tweens are being stepped.
    e.GetService<engine::TweenSystem>().LocalMoveX(o.GetNode(), 1, 0.1f).OnComplete([&] {
        auto clip = std::make_shared<AnimationClip>("Spin", WrapMode::Loop);
        clip->AnimateLocalEulerAngles("", {{0, {0, 0, 0}}, {1, {0, 360, 0}}});
        anim = &o.AddComponent<Animation>();
        anim->AddClip(clip);
    });
    host.RunFrames(6);
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    host.RunFrames(15);
    // 15 frames are 0.25 s of a one-second turn, so 90 degrees. Had the clip also advanced in the
    // frame that created it, the angle would be 96.
    EXPECT_NEAR(o.GetNode().LocalEulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(AnimationTest, ClampForeverHoldsTheLastPoseAndKeepsPlaying) {
    auto clip = OpenClip();
    clip->SetWrapMode(WrapMode::ClampForever);
    Animation& anim = box.AddComponent<Animation>();
    anim.AddClip(clip);
    // One second is twice the clip's length, yet the normalized time stays at 1 instead of going
    // on to 2.
    host.RunFrames(60);
    EXPECT_TRUE(anim.IsPlaying("Open"));
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 1.0f);
    EXPECT_EQ(box.GetNode().LocalPosition().y, 1.0f);
}

}  // namespace
