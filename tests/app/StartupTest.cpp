// The start-up as a whole: root scene, application set-up, splash, play scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "app/AppDelegate.h"
#include "app/SplashSceneDirector.h"
#include "base/AppConfigReader.h"
#include "content/scenes/StartupScenes.h"
#include "engine/device/Application.h"
#include "engine/host/headless/HeadlessHost.h"
#include "play/PlayingDataManager.h"
#include "progress/SkinData.h"
#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "progress/paxlib/UserDataHelper.h"
#include "remote/RookOptOut.h"
#include "support/GameEnvironment.h"
#include "support/LogCapture.h"
#include "support/TestStartup.h"

namespace {

// Runs the real start-up scenes on a headless engine, with a small loader in place of the play
// scene. That loader is where the start-up's results are picked up: it counts its runs and notes
// the stage number at that moment. Tests prepare preferences, progress or the start-up description
// first and then call Launch.
class StartupTest : public ::testing::Test {
protected:
    // Registers the scenes with a stand-in play scene and runs from the root scene until the
    // play scene has loaded (a few frames: no status server is set, so the download fails at
    // once).
    void Launch() {
        // Both registrations must come before the root scene is loaded, because the start-up finds
        // its next scenes by name.
        content::RegisterStartupScenes(host.GetEngine());
        host.GetEngine().RegisterScene("PlayShopScene", [this](engine::Engine&) {
            ++playLoads;
            // Read inside the loader, so the value is the one a play scene would find while
            // loading, not one changed afterwards.
            stageAtPlay = PlayingDataManager::Instance().StageNo();
        });
        host.GetEngine().LoadSceneImmediate(content::kRootSceneName);
        // Stops as soon as the play scene has loaded. The limit of ten frames turns a start that
        // gets stuck into a failed expectation instead of an endless loop.
        for (int i = 0; i < 10 && playLoads == 0; ++i) host.RunFrame();
    }
    int DlVersionEvents() const {
        int n = 0;
        // Other events may be in the same record, so they are filtered by name. Each comparison
        // adds 0 or 1.
        for (const auto& line : environment.AnalyticsCalls("event", "LogEvent"))
            n += line["name"] == "dl_version";
        return n;
    }

    GameEnvironment environment;
    engine::HeadlessHost host;
    int playLoads = 0;
    int stageAtPlay = 0;
};

TEST_F(StartupTest, TheRootSceneLeadsThroughTheSplashToThePlayScene) {
    std::vector<std::string> scenes;
    // Added before Launch so that the load of the root scene is recorded too.
    host.GetEngine().SceneLoaded().Add([&](const std::string& name) { scenes.push_back(name); });
    Launch();
    EXPECT_EQ(scenes, (std::vector<std::string>{"RootScene", "SplashScene", "PlayShopScene"}));
    EXPECT_EQ(playLoads, 1);
    // With no stage cleared, play begins at stage 1.
    EXPECT_EQ(stageAtPlay, 1);
    // The services of the root scene survived both loads.
    EXPECT_NE(PaxLib::AdManager::Instance(), nullptr);
    EXPECT_EQ(PlayingDataManager::Instance().GetPlaySceneName(), "PlayShopScene");
    // The ad manager started the SDK and armed banner, interstitial and rewarded video in this
    // order; then the splash director showed the banner when it was created.
    EXPECT_EQ(environment.ads->calls,
              (std::vector<std::string>{"SetSdkKey", "Initialize", "CreateBanner(BottomCenter)",
                                        "SetBannerBackgroundColor", "ShowBanner",
                                        "LoadInterstitial", "LoadRewarded", "ShowBanner"}));
}

// The stages marked as cleared before the start, and the stage that play should then begin with.
struct ClearedCase {
    std::vector<int> cleared;
    int resumed;
};

// Adds the parameter interface to the existing fixture. TestWithParam derives from Test itself, so
// using it here would bring in that base twice.
class ResumeTest : public StartupTest, public ::testing::WithParamInterface<ClearedCase> {};

TEST_P(ResumeTest, ThePlaySceneStartsAtTheFirstUnclearedStage) {
    for (int stage : GetParam().cleared) UserDataHelper::SetIsClear(stage);
    Launch();
    EXPECT_EQ(stageAtPlay, GetParam().resumed);
}

// The first gap counts, not the highest cleared stage: with 1, 2 and 4 cleared the result is 3,
// not 5. With 1 to 7 cleared there is no gap, so it is the next stage, 8.
INSTANTIATE_TEST_SUITE_P(Progress, ResumeTest,
                         ::testing::Values(ClearedCase{{}, 1},
                                           ClearedCase{{1, 2, 3, 4, 5, 6, 7}, 8},
                                           ClearedCase{{1, 2, 4}, 3}));

TEST_F(StartupTest, EveryStartUnlocksTheDefaultSkins) {
    // One default skin is unlocked beforehand, so the loop also shows that the start leaves an
    // unlocked one as it is.
    UserDataHelper::SetSkinStatus(kSkinType::Caps, 1, kSkinStatus::Unlock);
    Launch();
    for (kSkinType type : SkinData::sortSkinType)
        EXPECT_EQ(UserDataHelper::SkinStatus(type, 1), kSkinStatus::Unlock);
    // Skin 2 stays locked, which shows that an ordinary start does not simply unlock everything.
    EXPECT_EQ(UserDataHelper::SkinStatus(kSkinType::Caps, 2), kSkinStatus::Lock);
}

TEST_F(StartupTest, DevelopmentBuildsUnlockEverySkin) {
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.developmentBuild = true; });
    Launch();
    // Goes through the skin data itself, so skins added there later are covered without a change
    // here.
    for (const auto& [type, skins] : SkinDataReader::GetAllData())
        for (const SkinData& skin : skins)
            EXPECT_EQ(UserDataHelper::SkinStatus(type, skin.Id), kSkinStatus::Unlock);
}

TEST_F(StartupTest, OnlyTheFirstLaunchReportsTheDownloadedVersion) {
    Launch();
    EXPECT_EQ(DlVersionEvents(), 1);
    const auto events = environment.AnalyticsCalls("event", "LogEvent");
    // Index 0 means that the download event must also be the first one logged. The count above has
    // already shown that it exists, though a failed EXPECT would not stop the test before this
    // line.
    EXPECT_EQ(events[0]["params"]["dl_version"], engine::Application::Version());
}

TEST_F(StartupTest, AStartCutShortBeforeTheSplashReportsTheDownloadNextTime) {
    // The set-up alone (the process killed before the splash's first frame) keeps the flag.
    PaxLib::AppDelegate::Instance().Setup();
    EXPECT_EQ(DlVersionEvents(), 0);
    EXPECT_TRUE(PaxLib::UserDataHelper::IsFirstLaunch());
    // The splash sends the event and only then clears the flag.
    Launch();
    EXPECT_EQ(DlVersionEvents(), 1);
    EXPECT_FALSE(PaxLib::UserDataHelper::IsFirstLaunch());
}

// The counterpart of the first launch: the flag is cleared beforehand. The play scene must still
// load, or the missing event would prove nothing.
TEST_F(StartupTest, ASecondStartReportsNoDownload) {
    PaxLib::UserDataHelper::SetIsFirstLaunch(false);
    Launch();
    EXPECT_EQ(playLoads, 1);
    EXPECT_EQ(DlVersionEvents(), 0);
}

TEST_F(StartupTest, TheSplashPreparesTheRectangleSourcesTheWeightsCanPick) {
    // The default document: domestic weights 1/1, foreign 1/0 (the device is English).
    Launch();
    const std::vector<std::string>& views = environment.adNetwork->Calls();
    // Asserted rather than expected, because the lines below index up to 20. Creations stand at 0
    // and 3, so a view takes three calls; at that rate 21 calls make seven views, and the last
    // call carries the number 6.
    ASSERT_EQ(views.size(), 21u);
    EXPECT_EQ(views[0], "CreateRectangleView(Bottom)");
    EXPECT_EQ(views[3], "CreateRectangleView(Center)");
    EXPECT_EQ(views[20], "6.Hide");
    // The foreign weight of this source is 0, so it can never be picked and nothing is prepared
    // for it.
    EXPECT_TRUE(environment.rectangleAds->calls.empty());
}

TEST_F(StartupTest, NoRectangleIsPreparedOnA640By960Screen) {
    engine::HeadlessHost::Options small;
    small.screenWidth = 640;
    small.screenHeight = 960;
    // The screen size is fixed when a host is created, so this test builds a second one and
    // repeats the steps of Launch, which works on the fixture's host.
    engine::HeadlessHost smallHost(small);
    content::RegisterStartupScenes(smallHost.GetEngine());
    int loads = 0;
    smallHost.GetEngine().RegisterScene("PlayShopScene", [&](engine::Engine&) { ++loads; });
    smallHost.GetEngine().LoadSceneImmediate(content::kRootSceneName);
    smallHost.RunFrames(5);
    // Shows that the start went all the way through, so the empty call list below is not just the
    // result of a start that stopped early.
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(environment.adNetwork->Calls().empty());
}

TEST_F(StartupTest, AnOptedOutPlayerGetsNoViewsOfTheSecondNetwork) {
    // Stored before the start, since the rectangles are prepared during the splash.
    environment.Prefs().SetInt(RookOptOut::OptOutKey, 1);
    // On an English device the remaining source would have weight 0 and no calls either. The
    // domestic weights of 1/1 make it possible to tell one network left out from no rectangles at
    // all.
    ChangeStartup([&](sdk::StartupDesc& d) {
        d.host.systemLanguage = "ja";
    });  // domestic weights: both networks
    Launch();
    EXPECT_TRUE(environment.adNetwork->Calls().empty());
    // The sequence ends with "Hide": the rectangle is made ready during the splash but is not left
    // on display.
    EXPECT_EQ(environment.rectangleAds->calls,
              (std::vector<std::string>{"SetLocationIds", "SetAdType(RECT)",
                                        "SetIosEasyPositioning(true)", "SetPosition(CENTER,BOTTOM)",
                                        "Initialize", "Hide"}));
}

TEST_F(StartupTest, ConfiguredKeysNeverReachTheLog) {
    // The values differ from one another and from ordinary log text, so finding one in a line
    // means that a key was written there.
    const std::vector<std::string> secrets = {std::string(80, 'Q') + "-zz999",
                                              "ATTRIBUTIONKEY0123456789ABCDEFGH",
                                              "banner-unit-secret",
                                              "interstitial-unit-secret",
                                              "rewarded-unit-secret",
                                              "rectangle-unit-secret",
                                              "location-ios-secret",
                                              "location-android-secret",
                                              "app-id-secret",
                                              "malformed-sdk-key-secret"};
    const auto file = environment.DataDir() / "secrets.json";
    // Raw string pieces alternate with the values to form one JSON object. The last entry has a
    // name that is not a field and reuses the banner value, so a message about an unknown entry
    // must not quote its content either.
    storage_test::WriteFile(file, R"({
        "MediationSdkKey_Android": ")" +
                                      secrets[0] + R"(",
        "AttributionApiKey": ")" + secrets[1] +
                                      R"(",
        "MediationBannerAdUnitId_Android": ")" +
                                      secrets[2] + R"(",
        "MediationInterstitialAdUnitId_Android": ")" +
                                      secrets[3] + R"(",
        "MediationRewardedAdUnitId_Android": ")" +
                                      secrets[4] + R"(",
        "AdNetworkRectangleUnitId_Android": ")" +
                                      secrets[5] + R"(",
        "RectangleSdkLocationId_iOS": ")" +
                                      secrets[6] + R"(",
        "RectangleSdkLocationId_Android": ")" +
                                      secrets[7] + R"(",
        "AdNetworkAppId_Android": ")" +
                                      secrets[8] + R"(",
        "MediationSdkKey_iOS": ")" + secrets[9] +
                                      R"(",
        "NotAField": ")" + secrets[2] +
                                      R"("})");
    // The path is set before the reset, so that the next reading of the configuration includes
    // this file. Both come before Launch, which uses the keys.
    PaxLib::AppConfigReader::SetSecretsFile(file);
    PaxLib::AppConfigReader::Reset();
    // The development build keeps the log on, without which there would be no lines to search. The
    // language selects the domestic weights, under which both rectangle networks are used.
    ChangeStartup([](sdk::StartupDesc& d) {
        d.host.developmentBuild = true;
        d.host.systemLanguage = "ja";
    });
    // Starts before Launch, so lines from the root scene and the set-up are searched as well.
    LogCapture log;
    Launch();
    ASSERT_EQ(playLoads, 1);
    // Proves that the file was read. Otherwise the keys would be absent from the log simply
    // because they were never loaded. The Android value is the one in use, not the iOS one at
    // index 9.
    EXPECT_EQ(PaxLib::AppConfigReader::Instance().MediationSdkKey(), secrets[0]);
    EXPECT_EQ(PaxLib::AppConfigReader::Instance().Config().AdNetworkRectangleUnitId_Android,
              secrets[5]);
    // Development builds prepare no ads: the rectangle set-up that uses the unit ids runs here
    // as in a release build, with the log still captured.
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.developmentBuild = false; });
    // Called directly because the splash, which normally leads to it, is already over.
    PaxLib::AdManager::Instance()->SetupRectangle();
    // This and the next check keep the search below from passing on nothing: the ad calls were
    // made, and there are lines to look through.
    EXPECT_FALSE(environment.adNetwork->Calls().empty());
    EXPECT_FALSE(log.Lines().empty());
    for (const std::string& line : log.Lines())
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // Nor the analytics record.
    for (const auto& line : environment.AnalyticsLines())
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.dump().find(secret), std::string::npos);
}

}  // namespace
