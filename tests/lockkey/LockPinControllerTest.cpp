#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "lockkey/CorrectLineController.h"
#include "lockkey/LockKeyRig.h"
#include "support/FreshStore.h"
#include "support/LogCapture.h"

namespace {

using SOE = SceneObjectExtensions;

class LockPinTest : public FreshStore {
protected:
    LockKeyRig rig;

    // The key at its correct position, a frame run: every pin stands on its line.
    void Solve(int pins, int parts, const char* lockPath = content::kFixedLockPath) {
        rig.Build(pins, parts, lockPath);
        rig.SlideTo(rig.key->CorrectPositionX());
        rig.host.RunFrame();
        ASSERT_EQ(rig.CorrectCount(), pins);
    }

    // The key part standing under pin `i` (the one whose middle is nearest the pin).
    KeyPartController& PartUnder(size_t i) {
        const float x = SOE::GetPositionX(rig.Pins()[i]->GetGameObject());
        KeyPartController* best = nullptr;
        for (KeyPartController* p : rig.key->KeyParts())
            if (best == nullptr || std::fabs(SOE::GetPositionX(p->Owner()) - x) <
                                       std::fabs(SOE::GetPositionX(best->Owner()) - x))
                best = p;
        return *best;
    }

    // Raises the cut under pin `i` by `dy` (the key's cuts rise along their local z).
    void RaiseCutUnder(size_t i, float dy) {
        SOE::AddLocalPositionZ(*PartUnder(i)._mDekoObject, dy);
        rig.host.RunFrame();
    }

    float ShearLineY() const { return rig.Y(rig.lock->GetCorrectLineController()->Owner()); }
};

// --- Fixed pin ----------------------------------------------------------------------------------

TEST_F(LockPinTest, AtTheCorrectPositionTheCorrectLineEndsOnTheShearLine) {
    Solve(5, 9);
    for (size_t i = 0; i < 5; ++i) {
        LockPinController& pin = rig.FixedPin(i);
        const float lineTop =
            rig.Y(*pin._mCorrectLineObject) + pin._mCorrectLineRenderer->Bounds().Size().y;
        EXPECT_NEAR(lineTop, ShearLineY(), 1e-5) << "pin " << i;
        // The top pin sits on the line and the spring reaches down to the top pin.
        EXPECT_NEAR(rig.Y(*pin._mTopObject), ShearLineY(), 1e-5);
        const engine::Bounds top = LockPinController::FirstMeshRenderer(*pin._mTopObject)->Bounds();
        const engine::Bounds spring =
            LockPinController::FirstMeshRenderer(*pin._mSpringObject)->Bounds();
        EXPECT_NEAR(spring.Min().y, top.Max().y, 0.01) << "pin " << i;
        EXPECT_NEAR(rig.Y(*pin._mEdgeObject), pin.CorrectPosY(), 1e-6);
    }
}

TEST_F(LockPinTest, TheThreeCutDepthsLiftThePinsToThreeHeights) {
    rig.Build(10, 15);
    // Pin heights at the correct position, relative to the lowest cut.
    std::vector<float> heights;
    for (size_t i = 0; i < 10; ++i) heights.push_back(rig.FixedPin(i).CorrectPosY());
    const float low = *std::min_element(heights.begin(), heights.end());
    for (float h : heights) {
        const float steps = (h - low) / KeyPartController::kDepthStep;
        EXPECT_NEAR(steps, std::round(steps), 1e-3);
        EXPECT_LE(std::round(steps), 2);
    }
}

TEST_F(LockPinTest, TheCorrectRangeIsStrictlyWithinAHundredth) {
    Solve(3, 7);
    LockPinController& pin = rig.FixedPin(1);
    const float correct = pin.CorrectPosY();
    struct Step {
        float raise;  // total, from the correct height
        bool correct;
    };
    float raised = 0;
    for (Step s : {Step{0.005f, true}, Step{0.0098f, true}, Step{0.0102f, false},
                   Step{-0.0102f, false}, Step{-0.004f, true}}) {
        RaiseCutUnder(1, s.raise - raised);
        raised = s.raise;
        EXPECT_EQ(pin.IsCorrect(), s.correct) << s.raise;
        // A correct pin is drawn exactly at its correct height, another where the key is.
        const float expected = s.correct ? correct : correct + s.raise;
        EXPECT_NEAR(rig.Y(*pin._mEdgeObject), expected, s.correct ? 0.0f : 1e-5f) << s.raise;
    }
}

TEST_F(LockPinTest, ThePinSaysItIsCorrectOncePerArrival) {
    // On the way in, other cuts of the same depth pass under the pin and count as arrivals too,
    // so the key starts just short of the correct position, the pin off its line, and the cuts
    // are drawn from a seeded source.
    engine::Random::InitState(29);
    rig.Build(4, 8);
    LockPinController& pin = rig.FixedPin(2);
    const float correctX = rig.key->CorrectPositionX();
    rig.SlideTo(correctX, 2.0f);
    rig.host.RunFrame();
    ASSERT_TRUE(pin.IsCorrect());
    float startX = correctX;
    while (pin.IsCorrect() && startX > rig.key->MinMove()) {
        startX -= 2 * KeyController::kMovePerPixel;
        rig.SlideTo(startX, 2.0f);
        rig.host.RunFrame();
    }
    ASSERT_FALSE(pin.IsCorrect());
    int arrivals = 0;
    bool flagWhenRaised = true;
    pin.AddDelegateOnCorrect([&] {
        ++arrivals;
        flagWhenRaised = pin.IsCorrect();
    });
    rig.SlideTo(correctX, 2.0f);
    rig.host.RunFrames(5);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(flagWhenRaised);  // raised before the flag turns on
    EXPECT_TRUE(pin._mCorrectLineRenderer->Owner().ActiveSelf());
    EXPECT_FALSE(pin._mIncorrectLineRenderer->Owner().ActiveSelf());
    EXPECT_TRUE(pin._mCorrectCircleObject->ActiveSelf());
    RaiseCutUnder(2, 0.05f);
    EXPECT_FALSE(pin.IsCorrect());
    EXPECT_FALSE(pin._mCorrectCircleObject->ActiveSelf());
    EXPECT_TRUE(pin._mIncorrectLineRenderer->Owner().ActiveSelf());
    RaiseCutUnder(2, -0.05f);
    EXPECT_EQ(arrivals, 2);
}

TEST_F(LockPinTest, WithoutAKeyUnderItThePinRestsOnTheKeysHeight) {
    rig.Build(6, 8);
    rig.host.RunFrame();  // the key is fully drawn back: no pin has a cut under it
    for (size_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(rig.Y(*rig.FixedPin(i)._mEdgeObject), rig.Y(rig.key->Owner()));
}

TEST_F(LockPinTest, APinThatFindsNoKeyAtSetupSaysSoAndStaysUnstretched) {
    LogCapture log;
    rig.Build(2, 0);  // a key without parts has no cuts to find
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], LockPinController::kNoKeyMessage);
    LockPinController& pin = rig.FixedPin(0);
    EXPECT_EQ(pin.CorrectPosY(), 0);
    EXPECT_FLOAT_EQ(SOE::GetLocalScaleZ(*pin._mBottomObject), 1);
}

TEST_F(LockPinTest, FixedPinsHaveNothingToBreakAwayOrMoveOn) {
    Solve(2, 6);
    LockPinController& pin = rig.FixedPin(0);
    EXPECT_TRUE(pin.IsAllPinBreaked());
    pin.NextPin();
    rig.host.RunFrame();
    EXPECT_TRUE(pin.IsCorrect());
    EXPECT_TRUE(rig.lock->IsAllPinBreaked());
}

TEST_F(LockPinTest, AForcedOpeningBlowsOutTheIncorrectPinsOnly) {
    Solve(4, 8);
    RaiseCutUnder(0, 0.05f);
    RaiseCutUnder(3, 0.05f);
    ASSERT_EQ(rig.CorrectCount(), 2);
    const engine::Vec3 topBefore = rig.FixedPin(0)._mTopObject->GetNode().Position();
    rig.key->CanOpen(true);
    rig.key->FourceOpen();
    rig.host.RunSeconds(0.45);  // the quarter turn began at 0.4 s

    for (size_t i = 0; i < 4; ++i) {
        LockPinController& pin = rig.FixedPin(i);
        const bool broken = i == 0 || i == 3;
        int bodies = 0;
        for (engine::SceneObject* part :
             {pin._mEdgeObject.Get(), pin._mBottomObject.Get(), pin._mCorrectLineObject.Get(),
              pin._mTopObject.Get(), pin._mSpringObject.Get()}) {
            engine::SceneObject& o = LockPinController::FirstMeshRenderer(*part)->Owner();
            const bool body = o.GetComponent<engine::Rigidbody>() != nullptr &&
                              o.GetComponent<engine::MeshCollider>() != nullptr;
            bodies += body ? 1 : 0;
        }
        EXPECT_EQ(bodies, broken ? 5 : 0) << "pin " << i;
        // Every fixed pin's lower parts turn with the cylinder.
        EXPECT_EQ(pin._mEdgeObject->Parent(), rig.lock->RotationObject()) << "pin " << i;
    }
    rig.host.RunSeconds(0.3);
    const engine::Vec3 topAfter = rig.FixedPin(0)._mTopObject->GetNode().Position();
    EXPECT_GT((topAfter - topBefore).Length(), 0.1f);
}

// --- Variable pin -------------------------------------------------------------------------------

class VariablePinTest : public LockPinTest {
protected:
    LockVariablePinController& Pin(size_t i) {
        return dynamic_cast<LockVariablePinController&>(*rig.Pins().at(i));
    }
    // Opens the lock the normal way and waits for the turn back to end.
    void OpenAndWait() {
        rig.key->AutoOpen();
        rig.host.RunSeconds(0.8);
        ASSERT_TRUE(rig.lock->IsOpend());
    }
};

TEST_F(VariablePinTest, SetupStacksThreeEqualSegmentsWithTheLowestOnTheLine) {
    Solve(3, 7, content::kVariableLockPath);
    LockVariablePinController& pin = Pin(1);
    ASSERT_EQ(pin.Pins().size(), 3u);
    EXPECT_FALSE(pin._mBottomObject);
    EXPECT_FALSE(pin._mCorrectLineObject);
    const auto& segments = pin.Pins();
    for (const auto& s : segments) {
        EXPECT_FLOAT_EQ(s.HeightBottom, segments[0].HeightBottom);
        EXPECT_FLOAT_EQ(s.HeightCorrectLine, segments[0].HeightCorrectLine);
    }
    const float lineTop = rig.Y(*segments[0].ObjLine) + segments[0].HeightCorrectLine;
    EXPECT_NEAR(lineTop, ShearLineY(), 1e-5);
    // The segments stand one on another, the top pin on the third.
    EXPECT_NEAR(rig.Y(*segments[1].ObjBottom), lineTop, 1e-5);
    EXPECT_NEAR(rig.Y(*pin._mTopObject),
                rig.Y(*segments[2].ObjLine) + segments[2].HeightCorrectLine, 1e-5);
    EXPECT_TRUE(segments[0].CorrectCircleObject->ActiveSelf());
    EXPECT_FALSE(segments[1].CorrectCircleObject->ActiveSelf());
    EXPECT_EQ(segments[0].RendererCorrectLine->SharedMaterial(), pin._mCorrectMaterial);
    EXPECT_NE(segments[1].RendererCorrectLine->SharedMaterial(), pin._mCorrectMaterial);
}

TEST_F(VariablePinTest, OnlyACorrectPinTurnsWithTheCylinder) {
    Solve(2, 6, content::kVariableLockPath);
    RaiseCutUnder(1, 0.05f);
    ASSERT_FALSE(Pin(1).IsCorrect());
    rig.lock->PrepareOpen();
    EXPECT_TRUE(Pin(0).IsOpened());
    EXPECT_TRUE(Pin(0).NeedUseNextPin());
    EXPECT_EQ(Pin(0)._mEdgeObject->Parent(), rig.lock->RotationObject());
    EXPECT_FALSE(Pin(1).IsOpened());
    EXPECT_EQ(Pin(1)._mEdgeObject->Parent(), &Pin(1).Owner());
    Pin(1).BreakCurrentPin();  // not correct: nothing breaks
    EXPECT_EQ(Pin(1).Pins().size(), 3u);
}

TEST_F(VariablePinTest, AForcedOpeningLeavesVariablePinsWhole) {
    rig.Build(3, 7, content::kVariableLockPath);
    rig.key->CanOpen(true);
    rig.key->FourceOpen();
    rig.host.RunSeconds(1.2);
    EXPECT_TRUE(rig.lock->Owner().GetComponentsInChildren<engine::Rigidbody>(true).empty());
}

TEST_F(VariablePinTest, ThreeOpeningsBreakEverySegmentAway) {
    Solve(2, 6, content::kVariableLockPath);
    int arrivals = 0;
    Pin(0).AddDelegateOnCorrect([&arrivals] { ++arrivals; });
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(Pin(0).IsCorrect()) << "cycle " << cycle;
        EXPECT_FALSE(rig.lock->IsAllPinBreaked());
        OpenAndWait();
        rig.lock->BreakPin();
        rig.lock->NextPin();
        EXPECT_EQ(Pin(0).Pins().size(), static_cast<size_t>(2 - cycle));
        rig.host.RunFrame();  // the next segment rides the key in its place
        // The key stands as before: the next segment meets the line at once.
    }
    EXPECT_EQ(arrivals, 2);
    EXPECT_TRUE(Pin(0).IsAllPinBreaked());
    EXPECT_TRUE(rig.lock->IsAllPinBreaked());
    EXPECT_FALSE(Pin(0).IsCorrect());
    EXPECT_FALSE(Pin(0)._mEdgeObject->ActiveSelf());
    EXPECT_FALSE(Pin(0)._mTopObject->ActiveSelf());
    EXPECT_FALSE(Pin(0)._mSpringObject->ActiveSelf());
}

}  // namespace
