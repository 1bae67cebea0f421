/*
 * Drives state machines built from clips, triggers, bools and exit times, and checks the exact
 * frame in which states change and frame events arrive. Most tests use the modal controller built
 * below, with Modal recording each handler call and its frame. A trigger is set between frames and
 * used in the next one; the new state enters at time 0 and advances from the frame after. Hence a
 * 0.5 s clip ends 31 frames after its trigger was set.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/FrameEvents.h"
#include "engine/host/headless/HeadlessHost.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::SceneObject;
using engine::WrapMode;

// A modal's end-of-animation handlers, counted by the frame they ran in.
class Modal : public engine::Component, public engine::FrameEventReceiver {
public:
    // Handler name and frame number, in the order of the calls, so tests can check both sequence
    // and timing.
    std::vector<std::pair<std::string, int64_t>> calls;
    bool destroyOnHide = false;

protected:
    // The lambdas call the virtual handlers through this, so a subclass replaces a handler by
    // overriding it and need not register again.
    void OnCreate() override {
        RegisterFrameEvent("DidShow_FrameEvent", [this] { DidShow_FrameEvent(); });
        RegisterFrameEvent("DidHide_FrameEvent", [this] { DidHide_FrameEvent(); });
    }
    virtual void DidShow_FrameEvent() { Record("DidShow"); }
    virtual void DidHide_FrameEvent() {
        Record("DidHide");
        // Destroys the owner from inside its own event, while the animator is still delivering it.
        if (destroyOnHide) GetEngine().Destroy(Owner());
    }
    void Record(const char* what) { calls.emplace_back(what, GetEngine().Time().frameCount); }
};

// A subclass that overrides a handler, as screens do: the base's wiring calls the override.
class TitleModal : public Modal {
protected:
    void DidShow_FrameEvent() override {
        Modal::DidShow_FrameEvent();
        Record("Title.reveal");
    }
};

// Hidden is added first and is the state an animator starts in. Show runs into Shown by itself at
// its end, and the two triggers work from any state. No transition leads back to Hidden, so only a
// restart gets there.
std::shared_ptr<AnimatorController> ModalController() {
    auto hidden = std::make_shared<AnimationClip>("Hidden");
    hidden->AnimateLocalScale("", {{0, {0, 0, 0}}});
    auto show = std::make_shared<AnimationClip>("Show");
    show->AnimateLocalScale("", {{0, {0, 0, 0}}, {0.5f, {1, 1, 1}}})
        .AddEvent(0.5f, "DidShow_FrameEvent");
    auto shown = std::make_shared<AnimationClip>("Shown", WrapMode::Loop);
    shown->AnimateLocalScale("", {{0, {1, 1, 1}}, {1, {1, 1, 1}}});
    auto hide = std::make_shared<AnimationClip>("Hide");
    hide->AnimateLocalScale("", {{0, {1, 1, 1}}, {0.25f, {0, 0, 0}}})
        .AddEvent(0.25f, "DidHide_FrameEvent");

    auto c = std::make_shared<AnimatorController>("Modal");
    c->AddState("Hidden", hidden)
        .AddState("Show", show)
        .AddState("Shown", shown)
        .AddState("Hide", hide);
    // A transition call returns the transition, whose conditions are chained on it, so each new
    // one starts again from c. With self transitions off, a trigger repeated during Show does not
    // start it over.
    c->AddAnyStateTransition("Show").WhenTrigger("Show").CanTransitionToSelf(false);
    c->AddTransition("Show", "Shown").AtExitTime();
    c->AddAnyStateTransition("Hide").WhenTrigger("Hide").CanTransitionToSelf(false);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    SceneObject& modal = e.CreateObject("modal");

    int64_t Frame() const { return e.Time().frameCount; }
};

TEST_F(AnimatorTest, ShowTriggerPlaysTheClipAndItsEndEventFiresOnceOnTime) {
    Modal& m = modal.AddComponent<TitleModal>();
    Animator& a = modal.AddComponent<Animator>(ModalController());
    EXPECT_EQ(a.CurrentStateName(), "Hidden");
    host.RunFrames(3);
    // Taken before the trigger is set: entering costs one frame and the clip 30 more, which gives
    // f + 31 below.
    const int64_t f = Frame();
    a.SetTrigger("Show");
    host.RunFrame();
    EXPECT_EQ(a.CurrentStateName(), "Show");  // entered in the frame after the trigger was set
    EXPECT_FALSE(a.IsTriggerSet("Show"));     // consumed
    host.RunFrames(29);
    EXPECT_TRUE(m.calls.empty());
    host.RunFrame();  // 30 frames of the 0.5 s clip
    // One event makes two records: the override calls the base handler first and then adds its
    // own.
    ASSERT_EQ(m.calls.size(), 2u);
    EXPECT_EQ(m.calls[0], (std::pair<std::string, int64_t>{"DidShow", f + 31}));
    EXPECT_EQ(m.calls[1].first, "Title.reveal");
    EXPECT_EQ(a.CurrentStateName(), "Shown");  // the exit transition, in the same frame
    EXPECT_EQ(modal.GetNode().LocalScale().x, 1.0f);
    // Shown loops for two seconds without bringing the end event of Show back.
    host.RunFrames(120);
    EXPECT_EQ(m.calls.size(), 2u);
}

TEST_F(AnimatorTest, HideEventCanDestroyTheModal) {
    Modal& m = modal.AddComponent<Modal>();
    m.destroyOnHide = true;
    Animator& a = modal.AddComponent<Animator>(ModalController());
    // The handle turns false when its object is destroyed, so it can still be asked when m and a
    // no longer refer to anything.
    engine::Handle<SceneObject> handle(modal);
    a.SetTrigger("Show");
    // Show is over after 31 frames, so the modal is resting in Shown when Hide is triggered.
    host.RunFrames(40);
    a.SetTrigger("Hide");
    a.SetTrigger("Hide");  // a second tap in the same frame: one trigger
    host.RunFrames(15);
    EXPECT_TRUE(handle);
    host.RunFrame();  // enters Hide in frame 41, 15 frames of 0.25 s later the event: frame 56
    EXPECT_FALSE(handle);
}

TEST_F(AnimatorTest, ATriggerWaitsUntilAStateCanUseItOrIsReset) {
    // These clips have no tracks. SetLength alone gives them a duration, which the exit from Take
    // depends on.
    auto idle = std::make_shared<AnimationClip>("Idle", WrapMode::Loop);
    idle->SetLength(1.0f);
    auto walk = std::make_shared<AnimationClip>("Walk", WrapMode::Loop);
    walk->SetLength(1.0f);
    auto take = std::make_shared<AnimationClip>("Take");
    take->SetLength(0.5f);
    auto c = std::make_shared<AnimatorController>("Customer");
    c->AddState("Idle", idle).AddState("Walk", walk).AddState("Take", take);
    c->AddTransition("Idle", "Walk").WhenTrigger("Walk");
    c->AddTransition("Walk", "Take").WhenTrigger("Take");
    c->AddTransition("Take", "Idle").AtExitTime();
    Animator& a = modal.AddComponent<Animator>(c);

    a.SetTrigger("Take");  // Idle has no transition on Take: it stays set
    host.RunFrames(5);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_TRUE(a.IsTriggerSet("Take"));
    a.SetTrigger("Walk");
    // Both triggers are set now, but only one transition is made per frame, so Take still waits.
    host.RunFrame();
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    host.RunFrame();  // the stored Take is used as soon as Walk can take it
    EXPECT_EQ(a.CurrentStateName(), "Take");
    host.RunFrames(30);
    EXPECT_EQ(a.CurrentStateName(), "Idle");

    a.SetTrigger("Take");
    // Without the reset, Take would be used in the frame after Walk is entered, as above, and the
    // state would not still be Walk after three frames.
    a.ResetTrigger("Take");
    a.SetTrigger("Walk");
    host.RunFrames(3);
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    EXPECT_FALSE(a.IsTriggerSet("Take"));
}

TEST_F(AnimatorTest, BoolsAndLoopingExitTimes) {
    auto blink = std::make_shared<AnimationClip>("Blink", WrapMode::Loop);
    blink->SetLength(0.5f).AddEvent(0.0f, "DidShow_FrameEvent");
    auto off = std::make_shared<AnimationClip>("Off");
    off->SetLength(0.1f);
    auto c = std::make_shared<AnimatorController>("Prompt");
    c->AddState("Blink", blink).AddState("Off", off);
    c->AddBool("Paused", false);
    // Leaves only at the middle of a pass, and only while paused.
    c->AddTransition("Blink", "Off").WhenBool("Paused").AtExitTime(0.5f);
    // With no exit time, this one is taken in the next frame after the bool changes.
    c->AddTransition("Off", "Blink").WhenBool("Paused", false);
    Modal& m = modal.AddComponent<Modal>();
    Animator& a = modal.AddComponent<Animator>(c);
    host.RunFrames(40);  // the event at 0 fires as passes begin: frames 1 and 31
    EXPECT_EQ(m.calls.size(), 2u);
    a.SetBool("Paused", true);
    EXPECT_TRUE(a.GetBool("Paused"));
    host.RunFrames(4);  // frame 44: 0.7 s, past this pass's middle (0.75 s comes at 45)
    EXPECT_EQ(a.CurrentStateName(), "Blink");
    host.RunFrame();
    EXPECT_EQ(a.CurrentStateName(), "Off");
    a.SetBool("Paused", false);
    host.RunFrame();
    EXPECT_EQ(a.CurrentStateName(), "Blink");
}

TEST_F(AnimatorTest, PlayEntersAStateAtOnceAndEnablingReturnsToTheDefault) {
    Animator& a = modal.AddComponent<Animator>(ModalController());
    // Play needs no frame: the state and its pose are in place when it returns.
    a.Play("Shown");
    EXPECT_EQ(a.CurrentStateName(), "Shown");
    EXPECT_EQ(modal.GetNode().LocalScale().x, 1.0f);
    a.SetTrigger("Show");  // kept while the object is away
    modal.SetActive(false);
    // Activation restarts in the default state instead of Shown, but the trigger set before is
    // still there for the next frame.
    modal.SetActive(true);
    EXPECT_EQ(a.CurrentStateName(), "Hidden");
    host.RunFrame();
    EXPECT_EQ(a.CurrentStateName(), "Show");
    a.Play("Nowhere");  // logged, nothing changes
    EXPECT_EQ(a.CurrentStateName(), "Show");
}

TEST_F(AnimatorTest, TriggerSetBeforeTheFirstFrameIsUsed) {
    // A screen sets "Blink" on a label's animator in its first-frame step.
    struct Screen : engine::Component {
        Animator* label = nullptr;
        // Start steps run before animators in the first frame, so this trigger is used in that
        // same frame.
        void OnStart() override { label->SetTrigger("Show"); }
    };
    SceneObject& label = e.CreateObject("label", &modal);
    Animator& a = label.AddComponent<Animator>(ModalController());
    // The pointer can be filled in after AddComponent because OnStart waits for the first frame.
    modal.AddComponent<Screen>().label = &a;
    host.RunFrame();
    EXPECT_EQ(a.CurrentStateName(), "Show");
}

TEST_F(AnimatorTest, RepeatedTriggerDoesNotRestartWhereSelfTransitionsAreOff) {
    auto press = std::make_shared<AnimationClip>("BtnPressOn");
    press->AnimateLocalScale("", {{0, {1, 1, 1}}, {0.1f, {0.9f, 0.9f, 0.9f}}});
    auto c = std::make_shared<AnimatorController>("Btn");
    // A state may have no clip; it then just holds the machine in place.
    c->AddState("Normal", nullptr).AddState("Pressed", press);
    c->AddAnyStateTransition("Pressed").WhenTrigger("PressOn").CanTransitionToSelf(false);
    c->AddAnyStateTransition("Normal").WhenTrigger("PressOff").CanTransitionToSelf(false);
    Animator& a = modal.AddComponent<Animator>(c);
    a.SetTrigger("PressOn");
    host.RunFrames(3);
    // Entered in the first of three frames, the 0.1 s clip has run for two, so t is about 0.33.
    // One more frame makes 0.5, where a restart would give 0.
    const float t = a.NormalizedTime();
    a.SetTrigger("PressOn");
    host.RunFrame();
    EXPECT_EQ(a.CurrentStateName(), "Pressed");
    EXPECT_GT(a.NormalizedTime(), t);  // not restarted
    // FindClip goes by the clip's own name, not by "Pressed", the name of the state that uses it,
    // and returns null when there is none.
    ASSERT_NE(c->FindClip("BtnPressOn"), nullptr);
    EXPECT_FLOAT_EQ(c->FindClip("BtnPressOn")->Length(), 0.1f);
    EXPECT_EQ(c->FindClip("Missing"), nullptr);
    a.SetTrigger("PressOff");
    host.RunFrame();
    EXPECT_EQ(a.CurrentStateName(), "Normal");
}

TEST_F(AnimatorTest, EventsOnSkippedFramesFireOnceEachInOrder) {
    engine::HeadlessHost::Options slow;
    // At 0.3 s a frame, one step jumps over all three events at 0.1, 0.2 and 0.25.
    slow.frameSeconds = 0.3;
    engine::HeadlessHost slowHost(slow);
    SceneObject& o = slowHost.GetEngine().CreateObject("o");
    auto open = std::make_shared<AnimationClip>("Open");
    open->AddEvent(0.1f, "DidShow_FrameEvent")
        .AddEvent(0.2f, "DidHide_FrameEvent")
        .AddEvent(0.25f, "DidShow_FrameEvent")
        .SetLength(0.6f);
    auto c = std::make_shared<AnimatorController>("Box");
    c->AddState("Closed", nullptr).AddState("Open", open);
    c->AddAnyStateTransition("Open").WhenTrigger("Open");
    Modal& m = o.AddComponent<Modal>();
    Animator& a = o.AddComponent<Animator>(c);
    a.SetTrigger("Open");
    // Entering starts the clip at 0 and does not add the rest of the long frame, so no event is
    // due yet.
    slowHost.RunFrame();  // enters Open
    slowHost.RunFrame();  // 0.3 s into the clip: all three passed in one step
    ASSERT_EQ(m.calls.size(), 3u);
    EXPECT_EQ(m.calls[0].first, "DidShow");
    EXPECT_EQ(m.calls[1].first, "DidHide");
    EXPECT_EQ(m.calls[2].first, "DidShow");
    // The clip reaches its end at 0.6 s in the next frame, and nothing is sent again.
    slowHost.RunFrames(5);
    EXPECT_EQ(m.calls.size(), 3u);
}

TEST_F(AnimatorTest, AStateThatHidesItsOwnObjectLeavesTheAnimatorIdle) {
    auto vanish = std::make_shared<AnimationClip>("Vanish");
    // The clip hides the object at 0.05 s but is 0.2 s long, so the object goes away in the middle
    // of the state.
    vanish->AnimateActive("", {{0, true}, {0.05f, false}}).SetLength(0.2f);
    auto c = std::make_shared<AnimatorController>("Vanishing");
    c->AddState("Idle", nullptr).AddState("Vanish", vanish);
    c->AddAnyStateTransition("Vanish").WhenTrigger("Go").CanTransitionToSelf(false);
    c->AddAnyStateTransition("Idle").WhenTrigger("Back");
    Animator& a = modal.AddComponent<Animator>(c);
    a.SetTrigger("Go");
    host.RunFrames(10);
    EXPECT_FALSE(modal.ActiveSelf());
    a.SetTrigger("Back");  // an inactive animator takes no transitions
    host.RunFrames(3);
    // An animator that went inactive is in no state, which reads as an empty name.
    EXPECT_EQ(a.CurrentStateName(), "");
    modal.SetActive(true);
    // The default state is entered during activation, before another frame runs.
    EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ControllersComeFromTheLibraryByPathAndCopiesStartFresh) {
    auto& library = e.GetService<engine::AnimationLibrary>();
    int builds = 0;
    // The builder runs on demand: after two loads builds is still 1, and both give the same
    // controller.
    library.RegisterController("PaxAnimator/Btn/BtnAnimator", [&] {
        ++builds;
        return ModalController();
    });
    auto c = library.LoadController("PaxAnimator/Btn/BtnAnimator");
    EXPECT_EQ(library.LoadController("PaxAnimator/Btn/BtnAnimator"), c);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(library.LoadController("Nope"), nullptr);

    Animator& a = modal.AddComponent<Animator>();
    // An animator made without a controller enters the default state as soon as it gets one.
    a.SetController(c);
    EXPECT_EQ(a.CurrentStateName(), "Hidden");
    a.SetTrigger("Show");
    host.RunFrames(5);
    // The copy shares the controller but not the progress: the original is in Show, and the copy
    // begins in Hidden.
    SceneObject& copy = e.Instantiate(modal);
    Animator* b = copy.GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Controller(), c.get());
    EXPECT_EQ(b->CurrentStateName(), "Hidden");
    EXPECT_EQ(a.CurrentStateName(), "Show");
}

}  // namespace
