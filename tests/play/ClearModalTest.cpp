#include "play/ClearModal.h"

#include <gtest/gtest.h>

#include "play/TrapModal.h"
#include "play/TrapTimer.h"
#include "progress/UserDataHelper.h"
#include "support/UiSceneFixture.h"

namespace {

class ClearModalTest : public UiSceneFixture {
protected:
    ClearModal& Open(int coins) {
        ClearModal* modal =
            templates->CreateModal<ClearModal>(AppData::kModalType::Clear, modalField);
        EXPECT_NE(modal, nullptr);
        modal->OnNext.Add([this] { ++nexts; });
        modal->OnRewarded.Add([this] { ++rewards; });
        modal->OnDidShow.Add([this] { ++shown; });
        modal->SetEarnCoin(coins);
        modal->Show();
        return *modal;
    }
    // Past the show animation, the count-up and the arrangement of the buttons.
    void Arrange() { host.RunSeconds(1.0); }
    engine::Vec2 Reward(ClearModal& m) { return CentreOf(m._mBtnReward->Owner()); }
    engine::Vec2 NoThanks(ClearModal& m) { return CentreOf(*m._mBtnNoThanks); }

    int nexts = 0, rewards = 0, shown = 0;
};

TEST_F(ClearModalTest, FortyFiveCoinsTripleToOneHundredThirtyFive) {
    UserDataHelper::AddHasCoin(45);  // paid customer by customer during the stage
    ClearModal& m = Open(45);
    Arrange();
    EXPECT_EQ(m._mEarnCoinText->Text(), "45");
    EXPECT_EQ(m._mRewardCoinText->Text(), "135");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(haptics->Count(sdk::HapticPattern::ImpactLight), 50u);
    ASSERT_TRUE(m._mBtnReward->Owner().ActiveSelf());
    ASSERT_TRUE(m._mBtnNoThanks->ActiveSelf());

    Tap(Reward(m));
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 135);
    EXPECT_EQ(rewards, 1);
    host.RunSeconds(0.3);
    EXPECT_EQ(m._mEarnCoinText->Text(), "135");
    EXPECT_FALSE(m._mBtnReward->Owner().ActiveSelf());
    EXPECT_NE(m._mBtnNoThanks->GetComponentInChildren<engine::Label>()->Text().find("NEXT"),
              std::string::npos);
    EXPECT_TRUE(m.UserInteractionEnabled());
}

TEST_F(ClearModalTest, WithoutAVideoOnlyNextShowsWhereTheRewardButtonWas) {
    ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Rewarded, false);
    ClearModal& m = Open(45);
    Arrange();
    EXPECT_FALSE(m._mBtnReward->Owner().ActiveSelf());
    EXPECT_TRUE(m._mBtnNoThanks->ActiveSelf());
    EXPECT_EQ(m._mBtnNoThanks->GetComponentInChildren<engine::Label>()->Text(), "NEXT");
    EXPECT_FLOAT_EQ(m._mBtnNoThanks->GetNode().Position().y, m._mBtnReward->GetNode().Position().y);
    Tap(NoThanks(m));
    EXPECT_EQ(nexts, 1);
}

// On the tightest phone (9:16, 360 points wide: the modal field 150 units short of the bottom
// for the banner's band, the largest rectangle 750 units tall on the bottom edge) the card keeps
// clear room above its ribbon and above the rectangle.
TEST_F(ClearModalTest, TheCardSitsWithRoomBetweenTheTopEdgeAndTheLargestRectangle) {
    auto* field = modalField->GetComponent<engine::RectTransform>();
    field->SetOffsetMin({0, 150});
    ClearModal& m = Open(30);
    Arrange();
    const auto fc = field->WorldCorners();
    const float top = fc[1].y, rectangleTop = fc[0].y - 150 + 750;
    auto corners = [&](const char* path) {
        return Child(m.Owner(), path).GetComponent<engine::RectTransform>()->WorldCorners();
    };
    EXPECT_LE(corners("Panel/Ribbon")[1].y, top - 40);
    EXPECT_GE(corners("Panel/Shadow")[0].y, rectangleTop + 40);
    EXPECT_GE(corners("Panel/BtnNoThanks")[0].y, rectangleTop + 40);
}

TEST_F(ClearModalTest, NoThanksTappedTwiceRaisesOnNextOnce) {
    ClearModal& m = Open(30);
    Arrange();
    Tap(NoThanks(m));
    Tap(NoThanks(m));
    EXPECT_EQ(nexts, 1);
}

TEST_F(ClearModalTest, RewardWithNoVideoLeftDoesNothingAndStaysResponsive) {
    ClearModal& m = Open(30);
    Arrange();
    ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Rewarded,
                  false);  // gone between the arrangement and the tap
    Tap(Reward(m));
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 0);
    EXPECT_TRUE(m.UserInteractionEnabled());
    Tap(NoThanks(m));
    EXPECT_EQ(nexts, 1);
}

TEST_F(ClearModalTest, AVideoClosedEarlyPaysNothingAndKeepsBothButtons) {
    ClearModal& m = Open(30);
    Arrange();
    ads->rewarded.outcome = sdk::ScriptedAdMediationSdk::Outcome::ClosedEarly;
    ads->rewarded.answerAtOnce = false;
    Tap(Reward(m));
    EXPECT_FALSE(m.UserInteractionEnabled());  // while the video plays
    Tap(NoThanks(m));
    EXPECT_EQ(nexts, 0);
    ads->FinishShowing();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 0);
    EXPECT_TRUE(m._mBtnReward->Owner().ActiveSelf());
    EXPECT_TRUE(m.UserInteractionEnabled());
}

// A button that can be seen takes a tap: from the frame the modal is made, the first frame
// "No, thanks" is drawn, a tap on it goes on (with and without a video to offer).
TEST_F(ClearModalTest, NoThanksTakesATapFromTheFirstFrameItIsDrawn) {
    for (const bool video : {true, false}) {
        ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Rewarded, video);
        nexts = 0;
        ClearModal& m = Open(30);
        int frames = 0;
        while (!m._mBtnNoThanks->ActiveInHierarchy() && frames < 120) {
            host.RunFrame();
            ++frames;
        }
        ASSERT_TRUE(m._mBtnNoThanks->ActiveInHierarchy()) << video;
        EXPECT_GT(frames, 0) << "drawn before the modal's first frame";
        Tap(NoThanks(m));
        EXPECT_EQ(nexts, 1) << video << " after " << frames << " frames";
        m.Hide(nullptr);
        host.RunSeconds(1);
    }
}

TEST_F(ClearModalTest, TapsBeforeTheShowEndsAreIgnoredAndHideTakesTheRectangleAway) {
    ClearModal& m = Open(30);
    host.RunFrames(5);
    m.OnClickNext();
    EXPECT_EQ(nexts, 0);
    Arrange();
    EXPECT_EQ(ads->calls.back(), "HideBanner");  // the result rectangle replaced the banner
    m.Hide(nullptr);
    EXPECT_EQ(ads->calls.back(), "ShowBanner");
}

class TrapTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        engine::SceneObject& panel = e.CreateObject("Trap", &canvas->Owner());
        trap = &panel.AddComponent<TrapModal>();
        owner = &e.CreateObject("Director").AddComponent<engine::RectTransform>();
        trap->Hide();
    }
    TrapModal* trap = nullptr;
    engine::Component* owner = nullptr;
    TrapTimer timer;
};

TEST_F(TrapTest, GoingOnBeforeTheDelayCancelsThePanel) {
    timer.Start(*owner, *trap, 2.0f);
    host.RunSeconds(1.0);
    timer.Stop();
    host.RunSeconds(2.0);
    EXPECT_FALSE(trap->Owner().ActiveSelf());
}

TEST_F(TrapTest, AfterTheDelayThePanelShowsAtATrapLocation) {
    timer.Start(*owner, *trap, 2.0f);
    host.RunSeconds(1.9);
    EXPECT_FALSE(trap->Owner().ActiveSelf());
    host.RunSeconds(0.2);
    EXPECT_TRUE(trap->Owner().ActiveSelf());
    EXPECT_FALSE(timer.Pending());
    EXPECT_TRUE(CentreRectangleShowing());
    trap->OnClickClose();
    EXPECT_FALSE(trap->Owner().ActiveSelf());
}

TEST_F(TrapTest, NoTrapOnAScreenWithoutRoomForRectangles) {
    engine::Screen::SetSize(640, 960);
    timer.Start(*owner, *trap, 0.5f);
    EXPECT_FALSE(timer.Pending());
    engine::Screen::SetSize(1080, 1920);
}

}  // namespace
