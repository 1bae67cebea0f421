// The play scene on the headless host: a whole stage from the title to the next stage, driven
// through the real scene as a player drives it.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "ads/AdManager.h"
#include "content/PlayScene.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/Prefs.h"
#include "lockkey/KeyController.h"
#include "lockkey/LockController.h"
#include "play/Autoplay.h"
#include "play/PlayHeaderController.h"
#include "play/PlayShopSceneDirector.h"
#include "play/PlayingDataManager.h"
#include "play/ProgressController.h"
#include "progress/UserDataHelper.h"
#include "sdk/AdMediationSdk.h"
#include "support/GameEnvironment.h"

namespace {

using Status = PlayShopSceneDirector::kPlayStatus;

class PlaySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::InitState(7);
        ads->rewardedReady = false;
        ads->interstitialReady = false;
        content::RegisterPlayScene(e);
    }
    void Start(int stage) {
        PlayingDataManager::Instance().PlayStage(stage);
        e.LoadSceneImmediate(content::kPlaySceneName);
        host.RunFrame();
    }
    PlayShopSceneDirector& Director() { return *e.FindObjectOfType<PlayShopSceneDirector>(); }
    // Lets the bot play until `done` holds (false after `seconds` of game time).
    bool PlayUntil(AutoplayBot& bot, const std::function<bool()>& done, double seconds = 60) {
        const double until = e.Time().time + seconds;
        while (!done()) {
            if (e.Time().time > until || !bot.Error().empty()) return false;
            bot.Step();
        }
        return true;
    }
    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        const double until = e.Time().time + seconds;
        while (!done()) {
            if (e.Time().time > until) return false;
            host.RunFrame();
        }
        return true;
    }
    // Slides the current key to its correct position with one finger and keeps holding.
    float SlideToCorrect() {
        KeyController& key = *Director().CurrentKey();
        host.FingerDown({540, 900});
        host.RunFrame();
        float x = 540;
        for (int i = 0; i < 600; ++i) {
            const float px = (key.CorrectPositionX() - key.GetNode().LocalPosition().x) /
                             KeyController::kMovePerPixel;
            if (std::fabs(px) < 0.25f) break;
            x += std::clamp(px, -10.0f, 10.0f);
            host.FingerMove({x, 900});
            host.RunFrame();
        }
        return x;
    }

    // A private data folder, stored settings and SDK stand-ins, put back afterwards.
    GameEnvironment env;
    std::shared_ptr<sdk::RecordingAdMediationSdk>& ads = env.ads;
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    std::ostringstream out;
};

TEST_F(PlaySceneTest, StageTenBringsThreeCustomersAndThenTheClear) {
    Start(10);
    ASSERT_EQ(Director().Status(), Status::Title);
    auto* progress = e.FindObjectOfType<ProgressController>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->Owner().GetNode().ChildCount(), 3u);

    AutoplayBot bot(host, {}, out);
    std::vector<Status> afterEachDoor;
    int seenIndex = 0;
    ASSERT_TRUE(PlayUntil(
        bot,
        [&] {
            if (Director().SubStageIndex() != seenIndex) {
                seenIndex = Director().SubStageIndex();
                RunUntil([&] { return Director().Status() != Status::PlayingCantTouch; }, 5);
                afterEachDoor.push_back(Director().Status());
            }
            return Director().Status() == Status::Clear;
        },
        120));
    EXPECT_EQ(afterEachDoor,
              (std::vector<Status>{Status::WillPlay, Status::WillPlay, Status::Clear}));
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 45);
    EXPECT_EQ(UserDataHelper::GetPresentBoxPercentage(), 15);
    EXPECT_TRUE(UserDataHelper::IsClear(10));
}

TEST_F(PlaySceneTest, TheBreakButtonPaysFourCoinsAndSevenGaugePoints) {
    UserDataHelper::SetPresentBoxPercentage(95);
    Start(1);
    AutoplayOptions options;
    options.breakAfter = 0;
    AutoplayBot bot(host, options, out);
    ASSERT_TRUE(PlayUntil(
        bot, [&] { return Director().Status() == Status::Clear; }, 60));
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 4);
    EXPECT_EQ(Director().Data()->UseBreakCount, 1);
    EXPECT_EQ(UserDataHelper::GetPresentBoxPercentage(), 100);  // 95 + 7, capped
}

TEST_F(PlaySceneTest, BreakButtonComesWithNearOrAfterTenSeconds) {
    Start(1);  // one pin: never near
    AutoplayOptions options;
    options.breakAfter = 0;  // the bot never slides
    AutoplayBot bot(host, options, out);
    ASSERT_TRUE(PlayUntil(bot, [&] { return Director().Status() == Status::Playing; }));
    engine::SceneObject* button = Director()._mBtnBreakObject.Get();
    ASSERT_NE(button, nullptr);
    host.RunFrame();
    EXPECT_FALSE(button->ActiveSelf());
    // Ten seconds after the customer's play began (its stopwatch starts with the entry).
    ASSERT_TRUE(RunUntil([&] { return button->ActiveSelf(); }, 11));
    EXPECT_GT(Director().Data()->_mStopWatch->ElapsedMilliseconds(), 9999);
}

TEST_F(PlaySceneTest, OpeningNeedsAFullSecondOfAllPinsCorrect) {
    Start(3);
    AutoplayOptions options;
    options.breakAfter = 1000;
    AutoplayBot bot(host, options, out);
    ASSERT_TRUE(PlayUntil(bot, [&] { return Director().Status() == Status::Playing; }));
    const float x = SlideToCorrect();
    LockController& lock = *Director().CurrentLock();
    ASSERT_TRUE(RunUntil([&] { return lock.IsCorrected(); }, 1));
    host.RunSeconds(0.8);
    EXPECT_FALSE(lock.IsOpend());
    // One frame with the pins off their line (the key one part further in), then back: the
    // second starts again.
    host.FingerMove({x + 60, 900});
    host.RunFrame();
    ASSERT_FALSE(lock.IsCorrected());
    host.FingerMove({x, 900});
    host.RunFrame();
    host.RunSeconds(0.8);
    EXPECT_FALSE(lock.IsOpend());
    ASSERT_TRUE(RunUntil([&] { return lock.IsOpend(); }, 0.5));
}

TEST_F(PlaySceneTest, ATouchThatBeginsOverTheUiLeavesTheKeyAlone) {
    Start(2);
    AutoplayOptions options;
    options.breakAfter = 1000;
    AutoplayBot bot(host, options, out);
    ASSERT_TRUE(PlayUntil(bot, [&] { return Director().Status() == Status::Playing; }));
    KeyController& key = *Director().CurrentKey();
    const float before = key.GetNode().LocalPosition().x;
    // A finger on the header, then dragged sideways.
    auto* header = e.FindObjectOfType<PlayHeaderController>();
    ASSERT_NE(header, nullptr);
    const auto corners = header->Owner().GetComponent<engine::RectTransform>()->WorldCorners();
    const engine::Canvas* canvas = header->Owner().GetComponentInParent<engine::Canvas>();
    const engine::Vec2 at = canvas->WorldToScreen((corners[0] + corners[2]) * 0.5f);
    host.FingerDown(at);
    host.RunFrame();
    ASSERT_TRUE(e.GetInput().IsPointerOverUi(0));
    host.FingerMove(at + engine::Vec2{200, -600});
    host.RunFrames(3);
    host.FingerUp(at + engine::Vec2{200, -600});
    host.RunFrame();
    EXPECT_FLOAT_EQ(key.GetNode().LocalPosition().x, before);
}

TEST_F(PlaySceneTest, AWatchedRewardSkipsTheInterstitial) {
    ads->rewardedReady = true;
    ads->interstitialReady = true;
    e.CreateObject("AdManager").AddComponent<PaxLib::AdManager>();
    Start(1);
    AutoplayOptions options;
    options.watchRewarded = true;
    AutoplayBot bot(host, options, out);
    ASSERT_TRUE(PlayUntil(bot, [&] { return PlayingDataManager::Instance().StageNo() == 2; }));
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 45);
    EXPECT_EQ(std::count(ads->calls.begin(), ads->calls.end(), "ShowInterstitial"), 0);
}

}  // namespace
