#include "ads/AdManager.h"

#include <gtest/gtest.h>

#include "sdk/AdPlaceholders.h"
#include "support/TestStartup.h"
#include "support/UiSceneFixture.h"

namespace {

using Outcome = sdk::RecordingAdMediationSdk::Outcome;

class AdManagerTest : public UiSceneFixture {
protected:
    PaxLib::AdManager& Ads() { return *PaxLib::AdManager::Instance(); }
    // Asks for a rewarded video the way the screens do; the answers land in `answers`.
    void Watch() {
        Ads().delegateOnReward.Clear();
        Ads().delegateOnReward.Add([this](bool f) { answers.push_back(f); });
        Ads().ShowRewarded();
    }
    std::vector<bool> answers;
};

TEST_F(AdManagerTest, TheRewardHandlerHearsOnceWithTheOutcome) {
    for (auto [outcome, expected] :
         {std::pair{Outcome::Watched, true}, std::pair{Outcome::ClosedEarly, false},
          std::pair{Outcome::FailedToDisplay, false}}) {
        answers.clear();
        ads->rewardedOutcome = outcome;
        Watch();
        EXPECT_EQ(answers, std::vector<bool>{expected});
        EXPECT_TRUE(Ads().delegateOnReward.Empty());
    }
    ads->rewardedReady = false;
    answers.clear();
    Watch();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AdManagerTest, DevelopmentBuildsShowNoAdsButAnswerAtOnce) {
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.developmentBuild = true; });
    ads->calls.clear();
    Watch();
    bool error = false;
    Ads().delegateDidCloseInterstitial.Add([&](bool f) { error = f; });
    Ads().ShowInterstitial();
    Ads().ShowRectangle(PaxLib::AdManager::kRectangleLocation::Result);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(error);
    EXPECT_TRUE(ads->calls.empty());
}

TEST_F(AdManagerTest, InterstitialWaitsForTheStartTime) {
    Ads().StartInterstitialSecond(60);
    host.RunSeconds(59);
    EXPECT_FALSE(Ads().CanShowInterstitial());
    host.RunSeconds(1);
    EXPECT_TRUE(Ads().CanShowInterstitial());
    int closes = 0;
    Ads().delegateDidCloseInterstitial.Add([&](bool f) { closes += f ? 100 : 1; });
    Ads().ShowInterstitial();
    EXPECT_EQ(closes, 1);
}

TEST_F(AdManagerTest, ThePlaceholderVideoPaysOnlyAfterItsCountdown) {
    ChangeStartup([](sdk::StartupDesc& d) {
        d.services.ads = std::make_shared<sdk::PlaceholderAdMediationSdk>();
    });
    Watch();
    host.RunSeconds(1);
    engine::SceneObject* overlay = e.Find("RewardedPlaceholder");
    ASSERT_NE(overlay, nullptr);
    Tap(CentreOf(Child(*overlay, "Screen/Close")));
    EXPECT_EQ(answers, std::vector<bool>{false});

    answers.clear();
    host.RunFrame();
    Watch();
    host.RunSeconds(5.5);
    Tap(CentreOf(Child(*e.Find("RewardedPlaceholder"), "Screen/Close")));
    EXPECT_EQ(answers, std::vector<bool>{true});
}

}  // namespace
