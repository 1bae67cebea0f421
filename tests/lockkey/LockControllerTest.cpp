/*
 * Drives a lock through simulated frames and checks where its pins stand, how its openings turn
 * and time themselves, which events and haptics they raise, and how its feedback is undone. A
 * LockKeyRig supplies engine, lock and key: Build gives the lock real pins, while BuildWithPins
 * with a FakePin template lets a test set each pin's correctness by hand. Game time moves when the
 * rig's host runs frames or seconds, so a test subscribes and sets its state first, runs the host,
 * then reads the outcome. Timeline records the timed events and ExpectTimeline compares them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "lockkey/CorrectEffectController.h"
#include "lockkey/CorrectLineController.h"
#include "lockkey/EmissionAnimationController.h"
#include "lockkey/FakePin.h"
#include "lockkey/LockKeyRig.h"
#include "progress/paxlib/UserDataHelper.h"
#include "support/FreshStore.h"

namespace {

using SOE = SceneObjectExtensions;
// Taken from the lock, so expectations built on it follow a change of spacing; the literal offsets
// and widths in the table below do not.
constexpr float kSpacing = LockController::kPinSpacing;

class LockControllerTest : public FreshStore {
protected:
    LockKeyRig rig;
};

// --- Layout -------------------------------------------------------------------------------------

struct LayoutCase {
    int pins;
    std::vector<float> offsets;  // from 0.58, per pin
    // Expected width after Setup. It never drops below 0.9336248, the width for five pins, however
    // few pins there are.
    float cylinderWidth;
};

class PinLayout : public ::testing::TestWithParam<LayoutCase> {};

// Pins run towards lower x: an offset of 0.1709062 puts a pin at local x 0.58 - 0.1709062 =
// 0.4090938. The lock is instantiated straight from its template because its width is needed
// before Setup has run.
TEST_P(PinLayout, PinsStandAtTheirOffsetsAndTheCylinderSpansThem) {
    const LayoutCase& c = GetParam();
    LockKeyRig rig;
    engine::SceneObject& l = rig.e.Instantiate(*rig.e.LoadTemplate(content::kFixedLockPath));
    auto& lock = *l.GetComponent<LockController>();
    // Must be read before Setup, which stretches the body. The container's expected scale is the
    // new width over this original one.
    const float bodyWidth = lock.GetWidth();
    lock.Setup(c.pins);
    const auto pins = lock.LockPinControllers();
    // Stops on a wrong pin count, since the loop below indexes the offsets by pin.
    ASSERT_EQ(pins.size(), c.offsets.size());
    for (size_t i = 0; i < pins.size(); ++i)
        EXPECT_FLOAT_EQ(SOE::GetLocalPositionX(pins[i]->GetGameObject()), 0.58f - c.offsets[i])
            << "pin " << i;
    EXPECT_FLOAT_EQ(SOE::GetLocalScaleX(*lock._mCylinderContainerObject),
                    c.cylinderWidth / bodyWidth);
    // The body stretches with the cylinder: the lock's width is the cylinder's.
    EXPECT_NEAR(lock.GetWidth(), c.cylinderWidth, 1e-5);
}

// The first pin is at offset 0 and the last of n at (n - 1) spacings. This fits five pins or more;
// smaller sets are centred instead.
std::vector<float> Evenly(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<float>(i) * kSpacing);
    return out;
}

// Up to five pins share the width 4 * 0.1709062 + 0.25 = 0.9336248 and are centred on offset
// 0.3418124: one pin stands there, two stand a step to either side, and four start half a step in,
// at 0.0854531. From six pins on, the width grows by one spacing per pin.
INSTANTIATE_TEST_SUITE_P(
    Counts, PinLayout,
    ::testing::Values(LayoutCase{1, {0.3418124f}, 0.9336248f},
                      LayoutCase{2, {0.1709062f, 0.5127186f}, 0.9336248f},
                      LayoutCase{3, {0.1709062f, 0.3418124f, 0.5127186f}, 0.9336248f},
                      LayoutCase{4, {0.0854531f, 0.2563593f, 0.4272655f, 0.5981717f}, 0.9336248f},
                      LayoutCase{5, Evenly(5), 0.9336248f},
                      LayoutCase{6, Evenly(6), 5 * kSpacing + 0.25f},
                      LayoutCase{10, Evenly(10), 9 * kSpacing + 0.25f}),
    [](const auto& info) { return std::to_string(info.param.pins) + "Pins"; });

// --- Solving ------------------------------------------------------------------------------------

TEST_F(LockControllerTest, EveryPinIsCorrectAtTheKeysCorrectPositionAndNoneAtItsStart) {
    // Each count below follows a frame, so that the pins have been updated for the key's current
    // position.
    rig.Build(6, 8);
    rig.host.RunFrame();
    EXPECT_EQ(rig.CorrectCount(), 0);
    rig.SlideTo(rig.key->CorrectPositionX());
    rig.host.RunFrame();
    EXPECT_EQ(rig.CorrectCount(), 6);
}

// The lock's timed events with the game time at which each fired, from `origin`.
struct Timeline {
    // Kept in firing order, which also tells apart events that share the same time.
    std::vector<std::pair<std::string, double>> events;
    // Read when an event fires, not when Watch subscribes, so it may be set after Watch but must
    // be set before the opening starts.
    double origin = 0;

    // The handlers hold this object's address and a reference to the engine. A Timeline must
    // therefore stay in place, neither copied nor moved elsewhere, for as long as the watched lock
    // can raise events.
    void Watch(LockController& lock, engine::Engine& e) {
        auto add = [this, &e](LockController::Delegate& d, const char* name) {
            d += [this, &e, name] { events.emplace_back(name, e.Time().time - origin); };
        };
        add(lock.delegateWillOpen, "will open");
        add(lock.delegateWillForceOpen, "will force open");
        add(lock.delegateDidOpenHalf, "did open half");
        add(lock.delegateWillOpenLatterHalf, "will open latter half");
        add(lock.delegateDidOpen, "did open");
    }
};

void ExpectTimeline(const Timeline& t,
                    const std::vector<std::pair<std::string, double>>& expected) {
    // A size mismatch returns from this helper alone; the calling test carries on with its later
    // checks.
    ASSERT_EQ(t.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(t.events[i].first, expected[i].first) << i;
        EXPECT_NEAR(t.events[i].second, expected[i].second, 1e-6) << t.events[i].first;
    }
}

// Degrees that wrap below 360, so a turn of -10 reads as 350. Near zero, compare through
// DeltaAngle: 359.9999 and 0 are almost the same angle but far apart as numbers.
float RotationX(const LockController& lock) {
    return lock.RotationObject()->GetNode().EulerAngles().x;
}

// The turn out takes 0.1 s, the hold 0.5 s and the turn back 0.1 s, which puts the end at 0.7 s.
// The run of 0.1 + 0.7 s leaves a little room after it.
TEST_F(LockControllerTest, TheNormalOpeningTurnsAQuarterAndBackOnItsTimeline) {
    rig.Build(5, 8);
    rig.SlideTo(rig.key->CorrectPositionX());
    rig.host.RunFrame();
    ASSERT_EQ(rig.CorrectCount(), 5);
    Timeline t;
    t.Watch(*rig.lock, rig.e);
    t.origin = rig.e.Time().time;
    // Sliding the key past the pins may already have recorded haptics, and only those of the
    // opening are to be counted.
    rig.haptics->calls.clear();
    rig.key->AutoOpen();
    // The key hangs under the rotating part as soon as AutoOpen returns, so it turns together with
    // the cylinder.
    EXPECT_EQ(rig.key->Owner().Parent(), rig.lock->RotationObject());
    rig.host.RunSeconds(0.1);
    EXPECT_NEAR(RotationX(*rig.lock), 90, 1e-3);
    rig.host.RunSeconds(0.7);
    ExpectTimeline(t, {{"will open", 0.0},
                       {"did open half", 0.1},
                       {"will open latter half", 0.6},
                       {"did open", 0.7}});
    EXPECT_NEAR(engine::mathf::DeltaAngle(0, RotationX(*rig.lock)), 0, 1e-3);
    // Ten ticks are what one 0.1 s turn gives, so the turn back adds none.
    EXPECT_EQ(rig.haptics->Count(sdk::HapticPattern::ImpactLight), 10u);
    EXPECT_EQ(rig.haptics->Count(sdk::HapticPattern::NotificationSuccess), 1u);
    EXPECT_EQ(rig.haptics->Count(sdk::HapticPattern::ImpactMedium), 1u);
}

// After 0.4 s of winding up, the schedule is that of the normal opening: the end comes at 0.4 +
// 0.7 = 1.1 s. Both "will" events fire at 0.4 s, the forced one first.
TEST_F(LockControllerTest, TheForcedOpeningJerksBackThenTurnsOnItsTimeline) {
    rig.Build(6, 9);
    rig.host.RunFrame();
    ASSERT_EQ(rig.CorrectCount(), 0);
    Timeline t;
    t.Watch(*rig.lock, rig.e);
    t.origin = rig.e.Time().time;
    rig.key->CanOpen(true);
    rig.key->FourceOpen();
    rig.host.RunSeconds(0.2);
    // Ten degrees backwards from 0, during the wind-up and before any event has fired.
    EXPECT_NEAR(RotationX(*rig.lock), 350, 1e-3);
    rig.host.RunSeconds(1.0);
    ExpectTimeline(t, {{"will force open", 0.4},
                       {"will open", 0.4},
                       {"did open half", 0.5},
                       {"will open latter half", 1.0},
                       {"did open", 1.1}});
}

TEST_F(LockControllerTest, VibrationsOfTheTurnFollowTheSettingButTheTicksDoNot) {
    // Switched off before the lock is built, so the setting holds for the whole turn. The light
    // ticks must still number ten, while the success and medium impacts vanish.
    PaxLib::UserDataHelper::SetVibe(false);
    rig.BuildWithPins(FakePinTemplate(rig.e), 3);
    rig.lock->QuarterOpen(0.1f);
    rig.host.RunSeconds(1.0);
    EXPECT_EQ(rig.haptics->Count(sdk::HapticPattern::ImpactLight), 10u);
    EXPECT_EQ(rig.haptics->Count(sdk::HapticPattern::NotificationSuccess), 0u);
    EXPECT_EQ(rig.haptics->Count(sdk::HapticPattern::ImpactMedium), 0u);
}

// A full turn does not stop halfway, so the two half-way events are absent. The forced turn waits
// 0.3 s and then takes the uncorrected full second: 0.3 + 1.0 = 1.3 s.
TEST_F(LockControllerTest, AFullTurnTakesHalfASecondWhenCorrectAndASecondOtherwise) {
    for (bool corrected : {true, false}) {
        // A new rig for each pass, because a corrected lock stays corrected and would shorten the
        // next turn too.
        LockKeyRig r;
        r.BuildWithPins(FakePinTemplate(r.e), 3);
        if (corrected) r.lock->Correct();
        Timeline t;
        t.Watch(*r.lock, r.e);
        t.origin = r.e.Time().time;
        r.lock->FullOpen();
        r.host.RunSeconds(1.2);
        ExpectTimeline(t, {{"will open", 0.0}, {"did open", corrected ? 0.5 : 1.0}});
        // A whole turn: the cylinder stands as it began.
        EXPECT_NEAR(engine::mathf::DeltaAngle(0, RotationX(*r.lock)), 0, 1e-3);
    }
    LockKeyRig r;
    r.BuildWithPins(FakePinTemplate(r.e), 3);
    Timeline t;
    t.Watch(*r.lock, r.e);
    t.origin = r.e.Time().time;
    r.lock->ForceFullOpen();
    r.host.RunSeconds(1.5);
    ExpectTimeline(t, {{"will force open", 0.3}, {"will open", 0.3}, {"did open", 1.3}});
}

class HapticTicks : public ::testing::TestWithParam<std::pair<float, size_t>> {};

// Checks the count both as HapticTickCount computes it and as the haptics record it during a real
// turn. The extra 0.1 s lets the last tick arrive.
TEST_P(HapticTicks, OneLightTickPerHundredthOfTheTurnInSinglePrecision) {
    const auto [duration, ticks] = GetParam();
    EXPECT_EQ(static_cast<size_t>(LockController::HapticTickCount(duration)), ticks);
    LockKeyRig rig;
    rig.BuildWithPins(FakePinTemplate(rig.e), 2);
    rig.lock->QuarterOpen(duration);
    rig.host.RunSeconds(duration + 0.1);
    EXPECT_EQ(rig.haptics->Count(sdk::HapticPattern::ImpactLight), ticks);
}

// In single precision 0.1f / 0.01f and 0.25f / 0.01f come out at exactly 10 and 25, but 0.3f /
// 0.01f lands one step above 30. That is why the last row expects 31 rather than 30; changing the
// precision of the calculation can change these counts.
INSTANTIATE_TEST_SUITE_P(Durations, HapticTicks,
                         ::testing::Values(std::pair{0.1f, size_t{10}},
                                           std::pair{0.25f, size_t{25}},
                                           std::pair{0.3f, size_t{31}}));

// --- Counting and events ------------------------------------------------------------------------

struct CountCase {
    int pins;
    int correct;
    // The flag the incorrect event must carry for this count.
    bool near;
};

class LockEvents : public ::testing::TestWithParam<CountCase> {};

TEST_P(LockEvents, IncorrectEveryFrameWithTheNearFlag) {
    const CountCase c = GetParam();
    LockKeyRig rig;
    rig.BuildWithPins(FakePinTemplate(rig.e), c.pins);
    const auto pins = rig.Pins();
    // The cast holds because the lock was built from the FakePin template. The flag stays set, so
    // each frame evaluates the same count.
    for (int i = 0; i < c.correct; ++i) dynamic_cast<FakePin*>(pins[i])->correct = true;
    std::vector<bool> flags;
    int all = 0;
    rig.lock->delegateOnIncorrect += [&flags](bool near) { flags.push_back(near); };
    rig.lock->delegateOnCorrectAll += [&all] { ++all; };
    rig.host.RunFrames(3);
    EXPECT_EQ(all, 0);
    // Three frames give three flags: the event repeats while the count stands still, not just when
    // it changes.
    EXPECT_EQ(flags, std::vector<bool>(3, c.near));
    EXPECT_EQ(LockController::IsNear(c.pins, c.correct), c.near);
}

// Several pairs straddle the threshold: of seven pins, four correct is near and three is not; of
// ten, seven is near and six is not. With one or two pins, being a single pin short is still not
// near.
INSTANTIATE_TEST_SUITE_P(Counts, LockEvents,
                         ::testing::Values(CountCase{10, 7, true}, CountCase{10, 6, false},
                                           CountCase{2, 1, false}, CountCase{1, 0, false},
                                           CountCase{3, 2, true}, CountCase{3, 1, false},
                                           CountCase{4, 2, true}, CountCase{5, 3, true},
                                           CountCase{5, 2, false}, CountCase{6, 4, true},
                                           CountCase{7, 4, true}, CountCase{7, 3, false},
                                           CountCase{8, 5, true}, CountCase{8, 4, false},
                                           CountCase{9, 6, true}, CountCase{9, 5, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.pins) + "Pins" +
                                    std::to_string(info.param.correct) + "Correct";
                         });

TEST_F(LockControllerTest, AllCorrectEveryFrameUntilAnOpeningBeginsThenNothing) {
    rig.BuildWithPins(FakePinTemplate(rig.e), 4);
    for (ILockPinController* pin : rig.Pins()) dynamic_cast<FakePin*>(pin)->correct = true;
    int all = 0, incorrect = 0;
    rig.lock->delegateOnCorrectAll += [&all] { ++all; };
    rig.lock->delegateOnIncorrect += [&incorrect](bool) { ++incorrect; };
    rig.host.RunFrames(4);
    EXPECT_EQ(all, 4);
    rig.lock->QuarterOpen(0.1f);
    // Spoiled after the opening has begun. Were the evaluation still running, this pin would raise
    // the incorrect event during the second that follows, which also outlasts the turn itself.
    dynamic_cast<FakePin*>(rig.Pins()[0])->correct = false;
    rig.host.RunSeconds(1.0);
    EXPECT_EQ(all, 4);
    EXPECT_EQ(incorrect, 0);
    // Only moving on to the next pins starts the evaluation again.
    rig.lock->NextPin();
    // The first pin is still wrong, so one frame of renewed evaluation gives exactly one incorrect
    // event.
    rig.host.RunFrame();
    EXPECT_EQ(incorrect, 1);
}

TEST_F(LockControllerTest, APinBecomingCorrectRaisesTheCorrectPinEventOnce) {
    rig.BuildWithPins(FakePinTemplate(rig.e), 3);
    int correctPins = 0;
    rig.lock->delegateOnCorrectPin += [&correctPins] { ++correctPins; };
    // It is the change to correct that raises the event; the two frames afterwards must add
    // nothing.
    dynamic_cast<FakePin*>(rig.Pins()[1])->BecomeCorrect();
    rig.host.RunFrames(2);
    EXPECT_EQ(correctPins, 1);
}

// No frame runs in this test, so the recorded calls show that QuarterOpen breaks the pins before
// it returns.
TEST_F(LockControllerTest, TheQuarterTurnBreaksPinsAtTheLocksPositionAfterPreparing) {
    rig.BuildWithPins(FakePinTemplate(rig.e), 2);
    rig.lock->PrepareOpen();
    rig.lock->QuarterOpen(0.1f);
    auto* pin = dynamic_cast<FakePin*>(rig.Pins()[0]);
    EXPECT_EQ(pin->calls, (std::vector<std::string>{"Setup", "PrepareOpen", "Break"}));
    EXPECT_EQ(pin->breakPosition, rig.lock->GetNode().Position());
}

// --- Feedback -----------------------------------------------------------------------------------

TEST_F(LockControllerTest, CorrectFlashesOnceAndIncorrectUndoesOnlyWhatCorrectDid) {
    rig.Build(4, 8);
    auto emissions = rig.lock->Owner().GetComponentsInChildren<EmissionAnimationController>();
    ASSERT_FALSE(emissions.empty());
    EmissionAnimationController& plug = *emissions.back();
    engine::SceneObject& square = *rig.lock->_mCorrectSquareObject;
    EXPECT_FALSE(square.ActiveSelf());

    // Without a preceding Correct, Incorrect leaves things as they are.
    square.SetActive(true);
    rig.lock->Incorrect();
    EXPECT_TRUE(square.ActiveSelf());

    rig.lock->Correct();
    rig.host.RunSeconds(0.5);  // 0.3 s wait, then halfway up
    const float rising = plug.Intensity();
    EXPECT_GT(rising, 0.2f);
    rig.lock->Correct();  // a repeat does not restart the flash
    // Now 0.5 + 0.2 = 0.7 s after the first Correct, the flash is at its peak. A restarted one
    // would be 0.2 s into its 0.3 s wait and still dark.
    rig.host.RunSeconds(0.2);
    EXPECT_NEAR(plug.Intensity(), EmissionAnimationController::kPeakIntensity, 0.05f);

    auto* effect = rig.lock->_mCorrectEffectController.Get();
    ASSERT_NE(effect, nullptr);
    // The effect is switched through its children, so the first child is looked at rather than the
    // effect object.
    const engine::Node& burst = effect->GetNode().Child(0);
    EXPECT_TRUE(burst.Owner().ActiveSelf());

    rig.lock->Incorrect();
    EXPECT_FALSE(square.ActiveSelf());
    EXPECT_FALSE(burst.Owner().ActiveSelf());
    EXPECT_EQ(plug.Intensity(), 0);
    EXPECT_FALSE(plug.HoldsSequence());
    EXPECT_FALSE(rig.lock->IsCorrected());
}

TEST_F(LockControllerTest, TheCorrectEffectStandsBesideTheBodysMiddle) {
    rig.Build(8, 10);
    const float middle = SOE::GetBoundsCenter(*rig.lock->_mBodyObject).x;
    EXPECT_NEAR(SOE::GetPositionX(rig.lock->_mCorrectEffectController->Owner()), middle + 0.2f,
                1e-5);
}

TEST_F(LockControllerTest, CloseTurnsTheCylinderBackAndPutsThePinsInPlace) {
    rig.Build(3, 7);
    rig.host.RunFrame();
    LockPinController& pin = rig.FixedPin(0);
    // Taken before PrepareOpen, as the resting place that Close has to restore.
    const engine::Vec3 edge = pin._mEdgeObject->GetNode().Position();
    rig.lock->PrepareOpen();
    rig.lock->Open(40);
    // Open turns towards negative angles: 40 degrees from 0 reads as 360 - 40 = 320.
    EXPECT_NEAR(RotationX(*rig.lock), 320, 1e-3);
    EXPECT_NE(pin._mEdgeObject->GetNode().Position().z, edge.z);
    rig.lock->Close();
    EXPECT_NEAR(RotationX(*rig.lock), rig.lock->OriginalAngles().x, 1e-3);
    // The edge must hang under its own pin again; left under the turning part, it would move with
    // the next opening.
    EXPECT_EQ(pin._mEdgeObject->Parent(), &pin.Owner());
    EXPECT_NEAR(pin._mEdgeObject->GetNode().Position().x, edge.x, 1e-5);
    EXPECT_NEAR(pin._mEdgeObject->GetNode().Position().z, edge.z, 1e-5);
    EXPECT_FALSE(pin.IsOpened());
}

// --- Key alignment ------------------------------------------------------------------------------

TEST_F(LockControllerTest, TheGapIsToTheNearestKeyPartAtOrLeftOfTheFirstPin) {
    rig.BuildWithPins(FakePinTemplate(rig.e), 2);
    const float p = SOE::GetPositionX(rig.Pins()[0]->GetGameObject());
    std::vector<KeyPartController*> parts;
    auto partAt = [&](float x) {
        engine::SceneObject& o = rig.e.CreateObject("part");
        o.GetNode().SetPosition({x, 0, 0});
        parts.push_back(&o.AddComponent<KeyPartController>());
    };
    EXPECT_EQ(rig.lock->GetGapPinAndKeyPosition(parts), 0);
    partAt(p + 0.01f);  // right of the pin: never taken
    EXPECT_EQ(rig.lock->GetGapPinAndKeyPosition(parts), 0);
    // The nearest part is neither the first nor the last added, so the result cannot come from
    // list order.
    partAt(p - 0.30f);
    partAt(p - 0.05f);
    partAt(p - 0.12f);
    EXPECT_NEAR(rig.lock->GetGapPinAndKeyPosition(parts), 0.05f, 1e-5);
    partAt(p);
    EXPECT_EQ(rig.lock->GetGapPinAndKeyPosition(parts), 0);
}

}  // namespace

namespace {

TEST_F(LockControllerTest, TheBackOfTheHousingHidesTheTipOfTheLongestKey) {
    // Ten pins and seventeen parts, as on stage 21: seven parts beyond the last pin.
    rig.Build(10, 17);
    rig.key->TouchStart({0, 0, 0});
    rig.key->TouchMove({5000, 0, 0});  // fully in
    rig.host.RunFrame();
    engine::SceneObject* back = rig.lock->_mBodyBackObject.Get();
    ASSERT_NE(back, nullptr);
    const engine::Bounds cap = back->GetComponent<engine::Renderer>()->Bounds();
    const engine::Bounds body = rig.lock->_mBodyObject->GetComponent<engine::Renderer>()->Bounds();
    // The default box is no real candidate, so the first renderer replaces it unconditionally.
    // Otherwise a key lying wholly at negative x could lose to it.
    engine::Bounds tip{};
    bool first = true;
    for (auto* r : rig.key->Owner().GetComponentsInChildren<engine::Renderer>()) {
        const engine::Bounds b = r->Bounds();
        if (first || b.Max().x > tip.Max().x) tip = b;
        first = false;
    }
    ASSERT_FALSE(first);
    // The key's farthest part reaches past the body, but not past the back block, which joins
    // the body and stands nearer the side camera (which looks along +z) than the blade.
    EXPECT_GT(tip.Max().x, body.Max().x);
    EXPECT_LT(tip.Max().x, cap.Max().x);
    EXPECT_NEAR(cap.Min().x, body.Max().x, 0.05f);
    EXPECT_LT(cap.Min().z, tip.Min().z);
}

}  // namespace
