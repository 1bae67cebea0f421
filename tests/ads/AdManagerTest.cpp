/*
 * Drives the ad manager through scripted SDKs under a headless host, then through visible
 * placeholder ads, and checks what it asks of them and what it answers. A test scripts the SDK,
 * starts the manager with one frame, calls its public methods and lets simulated time pass. The
 * SDK's call log then shows what was requested, and handlers added to the manager's delegate
 * fields collect the answers. Settings that act on the first frame, such as unit ids, load
 * failures and rectangle weights, must be in place before the start. The placeholder tests instead
 * measure scene objects in screen pixels and tap them.
 */
#include "ads/AdManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/host/common/DrawingSurface.h"
#include "engine/host/headless/HeadlessHost.h"
#include "remote/RequestDataManager.h"
#include "sdk/AdPlaceholders.h"
#include "support/GameEnvironment.h"
#include "support/TestStartup.h"

namespace {

using Outcome = sdk::ScriptedAdMediationSdk::Outcome;
using Kind = sdk::ScriptedAdMediationSdk::Kind;
using Location = PaxLib::AdManager::kRectangleLocation;

// A process with a private data folder, the scripted SDKs and one ad manager; the manager's
// first frame runs only when the test calls Start(), so that the SDK can be scripted first.
class AdManagerTest : public ::testing::Test {
protected:
    // GoogleTest calls this before the fixture's members are destroyed, so this last frame still
    // has a live host and environment.
    void TearDown() override { host.RunFrame(); }

    void Start() {
        host.GetEngine().CreateObject("AdManager").AddComponent<PaxLib::AdManager>();
        host.RunFrame();
    }
    // Dereferences the instance without a check, so it may be used only after Start().
    PaxLib::AdManager& Ads() { return *PaxLib::AdManager::Instance(); }
    sdk::ScriptedAdMediationSdk& Sdk() { return *env.ads; }
    // Compares the whole logged string, arguments included: a banner creation is counted as
    // "CreateBanner(BottomCenter)", not as "CreateBanner".
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(env.ads->calls.begin(), env.ads->calls.end(), call));
    }
    // Asks for a rewarded video the way the screens do; the answers land in `answers`.
    void Watch() {
        // A handler that was told false after an early close stays in the field. Without this
        // clear it would answer again beside the new one, and the tests that expect exactly one
        // answer would fail.
        Ads().delegateOnReward.Clear();
        Ads().delegateOnReward.Add([this](bool f) { answers.push_back(f); });
        Ads().ShowRewarded();
    }
    // The status document's rectangle weights (domestic and foreign alike).
    void Weights(int adNetwork, int rectangleSdk, int trapAdNetwork, int trapRectangleSdk) {
        // The callers write the weights before Start(). A weight of 0 beside a weight of 1 makes
        // the draw certain; equal weights leave both sources possible.
        nlohmann::json status = nlohmann::json::object();
        // The empty prefix gives keys such as "admob_ratio" and the other gives
        // "foreign_admob_ratio", so a test gets the same weights whichever set the manager reads.
        for (std::string prefix : {"", "foreign_"}) {
            status[prefix + "admob_ratio"] = adNetwork;
            status[prefix + "adg_ratio"] = rectangleSdk;
            status[prefix + "trap_admob_ratio"] = trapAdNetwork;
            status[prefix + "trap_adg_ratio"] = trapRectangleSdk;
            status[prefix + "trap_timing"] = 1;
        }
        nlohmann::json doc = {{"status", status},
                              {"trap_a", {{{"avarage", 1000}, {"appear", 1.0}}}}};
        // An output stream does not create missing folders; without this the open would fail
        // silently and no document would be written.
        std::filesystem::create_directories(RequestDataManager::GetDirectoryPath());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the manager can read it.
        std::ofstream(RequestDataManager::GetFilePath()) << doc.dump();
    }

    // Declared before the host, so it is built first and destroyed last: the host never outlives
    // the environment it runs in.
    GameEnvironment env;
    engine::HeadlessHost host;
    std::vector<bool> answers;
};

TEST_F(AdManagerTest, NothingIsArmedBeforeTheSdkSaysItIsInitialised) {
    // Has to be set before Start(), whose frame makes the Initialize call.
    Sdk().initializeAtOnce = false;
    Start();
    EXPECT_EQ(Sdk().calls, (std::vector<std::string>{"SetSdkKey", "Initialize"}));
    EXPECT_FALSE(Ads().CanShowRewarded());
    Ads().Setup();  // only the first call initialises
    EXPECT_EQ(Count("Initialize"), 1);

    // The banner, the interstitial and the rewarded video are all requested inside this call; no
    // frame runs between it and the check.
    Sdk().CompleteInitialization();
    EXPECT_EQ(Sdk().calls,
              (std::vector<std::string>{"SetSdkKey", "Initialize", "CreateBanner(BottomCenter)",
                                        "SetBannerBackgroundColor", "ShowBanner",
                                        "LoadInterstitial", "LoadRewarded"}));
    EXPECT_TRUE(Ads().CanShowRewarded());
}

TEST_F(AdManagerTest, ASecondAdManagerIsRefused) {
    Start();
    PaxLib::AdManager* first = &Ads();
    host.GetEngine().CreateObject("Another").AddComponent<PaxLib::AdManager>();
    // The newcomer gets its first frame here. Neither the instance nor the number of Initialize
    // calls may change.
    host.RunFrame();
    EXPECT_EQ(PaxLib::AdManager::Instance(), first);
    EXPECT_EQ(Count("Initialize"), 1);
}

TEST_F(AdManagerTest, AnEmptyUnitIdSwitchesEveryKindOff) {
    Sdk().fallbackUnitIds = false;  // as a real SDK with no unit ids configured
    Start();
    EXPECT_EQ(Sdk().calls, (std::vector<std::string>{"SetSdkKey", "Initialize"}));
    // Both kinds are forced ready in the SDK, so the refusals below can come only from the manager
    // finding no unit id. The request for a video is still answered, with false, so a waiting
    // screen is not left hanging.
    Sdk().SetReady(Kind::Rewarded, true);
    Sdk().SetReady(Kind::Interstitial, true);
    EXPECT_FALSE(Ads().CanShowRewarded());
    EXPECT_FALSE(Ads().CanShowInterstitial());
    Watch();
    EXPECT_EQ(answers, std::vector<bool>{false});
    Ads().ShowBanner();
    EXPECT_EQ(Count("ShowBanner"), 0);
}

TEST_F(AdManagerTest, AUnitIdGivenEmptySwitchesItsKindOffEvenWithAStandIn) {
    // The stand-in names its own ids for the kinds the settings file leaves out; a kind the
    // file gives an empty id stays off.
    struct Case {
        // The one field written as empty to the settings file; the flags tell which kinds must
        // still work.
        const char* field;
        bool banner, interstitial, rewarded;
    };
    for (const Case& c : {Case{"MediationBannerAdUnitId_Android", false, true, true},
                          Case{"MediationInterstitialAdUnitId_Android", true, false, true},
                          Case{"MediationRewardedAdUnitId_Android", true, true, false}}) {
        SCOPED_TRACE(c.field);
        const std::filesystem::path file = env.DataDir() / "settings.json";
        std::ofstream(file) << "{\"" << c.field << "\": \"\"}";
        // The file is switched and the reader reset before the next manager starts, so that each
        // round runs on its own settings.
        PaxLib::AppConfigReader::SetSecretsFile(file);
        PaxLib::AppConfigReader::Reset();
        // The log is emptied so that the counts below cover this round alone.
        Sdk().calls.clear();
        // A second manager is refused while one exists, so the previous round's must go, and a
        // frame must pass, before Start(). The first round finds none to destroy.
        if (PaxLib::AdManager* old = PaxLib::AdManager::Instance())
            host.GetEngine().Destroy(old->Owner());
        host.RunFrame();
        Start();
        Sdk().SetReady(Kind::Rewarded, true);
        Sdk().SetReady(Kind::Interstitial, true);
        EXPECT_EQ(Count("CreateBanner(BottomCenter)"), c.banner ? 1 : 0);
        EXPECT_EQ(Count("LoadInterstitial"), c.interstitial ? 1 : 0);
        EXPECT_EQ(Count("LoadRewarded"), c.rewarded ? 1 : 0);
        EXPECT_EQ(Ads().CanShowInterstitial(), c.interstitial);
        EXPECT_EQ(Ads().CanShowRewarded(), c.rewarded);
        answers.clear();
        Watch();
        // A kind that is on uses the scripted SDK's default outcome, which pays; a kind that is
        // off answers false. Comparing the whole vector also catches a second answer.
        EXPECT_EQ(answers, std::vector<bool>{c.rewarded});
    }
}

TEST_F(AdManagerTest, TheRewardHandlerHearsOnceWithTheOutcome) {
    Start();
    struct Case {
        Outcome outcome;
        bool answer;
        size_t left;  // handlers left in the field: one told false stays
    };
    // The cases share one manager, so each also relies on the reload after the case before it.
    // Only the early close leaves its handler behind, and the next Watch() clears that.
    for (const Case& c : {Case{Outcome::Watched, true, 0}, Case{Outcome::ClosedEarly, false, 1},
                          Case{Outcome::FailedToDisplay, false, 0}}) {
        answers.clear();
        Sdk().rewarded.outcome = c.outcome;
        Watch();
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << static_cast<int>(c.outcome);
        EXPECT_EQ(Ads().delegateOnReward.Count(), c.left);
        EXPECT_TRUE(Ads().CanShowRewarded()) << "loaded again after every answer";
    }
    // With no video loaded nothing is shown, and the handler hears false during the call itself.
    Sdk().SetReady(Kind::Rewarded, false);
    answers.clear();
    Watch();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AdManagerTest, ARewardThatArrivesAfterTheCloseIsNeitherPaidNorCarriedOver) {
    Start();
    // The SDK reports the close first and the reward second. The close settles the answer as
    // false, and the single entry shows that the reward adds no true after it.
    Sdk().rewarded.outcome = Outcome::RewardAfterClose;
    Watch();
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The late reward must not pay the next video, which the player closes early.
    answers.clear();
    Sdk().rewarded.outcome = Outcome::ClosedEarly;
    Watch();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AdManagerTest, AVideoOnScreenAnswersWhenItCloses) {
    Start();
    Sdk().rewarded.answerAtOnce = false;
    Watch();
    // Time alone settles nothing: the handler stays silent until the SDK reports the close, and
    // then answers without a further frame.
    host.RunSeconds(3);
    EXPECT_TRUE(answers.empty());
    Sdk().FinishShowing();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(AdManagerTest, InterstitialPacingCountsTheTimeInTheBackground) {
    Start();
    // The first interstitial is due 60 s in: 10 s in front and 49 s in the background make 59,
    // which is refused, and one more second makes 60, which is allowed. After the show the 30 s
    // interval runs the same way: 1 + 28 = 29 is refused, 30 is allowed.
    Ads().StartInterstitialSecond(60);
    Ads().IntervalInterstitialSecond(30);
    host.RunSeconds(10);
    host.SendToBackground(49);
    EXPECT_FALSE(Ads().CanShowInterstitial());
    host.SendToBackground(1);
    EXPECT_TRUE(Ads().CanShowInterstitial());
    Ads().ShowInterstitial();  // closed at once
    host.RunSeconds(1);
    host.SendToBackground(28);
    EXPECT_FALSE(Ads().CanShowInterstitial());
    host.RunSeconds(1);
    EXPECT_TRUE(Ads().CanShowInterstitial());
}

TEST_F(AdManagerTest, InterstitialPacingCountsFromStartThenFromTheLaterOfShowAndClose) {
    Start();
    Ads().StartInterstitialSecond(60);
    Ads().IntervalInterstitialSecond(30);
    // The limit itself counts as reached: 59 s is refused and 60 s is allowed.
    host.RunSeconds(59);
    EXPECT_FALSE(Ads().CanShowInterstitial());
    host.RunSeconds(1);
    EXPECT_TRUE(Ads().CanShowInterstitial());

    Sdk().interstitial.answerAtOnce = false;
    std::vector<bool> closes;
    Ads().delegateDidCloseInterstitial.Add([&](bool f) { closes.push_back(f); });
    Ads().ShowInterstitial();
    // Shown at 60 s and closed at 70 s, the ad blocks the next one until 100 s. The check after 29
    // s falls at 99 s, 39 s after the show, so counting from the show alone would wrongly allow
    // it.
    host.RunSeconds(10);  // the player watches for 10 s
    Sdk().FinishShowing();
    // False means closed without an error; a failed display answers true. The handler is removed
    // once it has been told.
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_TRUE(Ads().delegateDidCloseInterstitial.Empty());
    host.RunSeconds(29);
    EXPECT_FALSE(Ads().CanShowInterstitial());
    host.RunSeconds(1);
    EXPECT_TRUE(Ads().CanShowInterstitial());

    // Too early: the handler hears false at once and is gone.
    Ads().IntervalInterstitialSecond(1000);
    Sdk().interstitial.answerAtOnce = true;
    closes.clear();
    Ads().delegateDidCloseInterstitial.Add([&](bool f) { closes.push_back(f); });
    Ads().ShowInterstitial();
    EXPECT_EQ(closes, std::vector<bool>{false});
    // One call in the whole test: the request that came too early was answered by the manager and
    // never reached the SDK.
    EXPECT_EQ(Count("ShowInterstitial"), 1);
}

TEST_F(AdManagerTest, AnInterstitialThatFailsToDisplayAnswersTrueAndLoadsAgain) {
    Start();
    Sdk().interstitial.outcome = Outcome::FailedToDisplay;
    bool error = false;
    Ads().delegateDidCloseInterstitial.Add([&](bool f) { error = f; });
    Ads().ShowInterstitial();
    EXPECT_TRUE(error);
    EXPECT_TRUE(Ads().delegateDidCloseInterstitial.Empty());
    // One load at the start and one after the failure, so a failed display does not leave the
    // manager without an interstitial.
    EXPECT_EQ(Sdk().Loads(Kind::Interstitial), 2);
}

TEST_F(AdManagerTest, FailedLoadsRetryAfterTwoFourEightSecondsAndASuccessRestartsTheCount) {
    // Each load takes the next entry as its failure and succeeds once the list is used up, so here
    // the fourth load is the first to succeed. The lists must be set before Start(), which makes
    // the first load.
    Sdk().interstitial.loadFailures = {-1, -2, -3};
    Sdk().rewarded.loadFailures = {-1, -2, -3};
    Start();  // the first loads fail
    // Loads of each kind at the end of each stretch of seconds: 2, 4 and 8 s apart.
    for (auto [seconds, loads] :
         {std::pair{1.9, 1}, std::pair{0.2, 2}, std::pair{3.8, 2}, std::pair{0.2, 3},
          std::pair{7.8, 3}, std::pair{0.2, 4}, std::pair{30.0, 4}}) {
        // The stretches add up to 1.9, 2.1, 5.9, 6.1, 13.9, 14.1 and 44.1 s, which brackets the
        // retries due at 2, 6 and 14 s. The last 30 s show that a success stops the retries.
        host.RunSeconds(seconds);
        EXPECT_EQ(Sdk().Loads(Kind::Interstitial), loads) << "after " << seconds;
        EXPECT_EQ(Sdk().Loads(Kind::Rewarded), loads) << "after " << seconds;
    }
    // The success puts both counters back to 0, which is why the later failure waits 2 s and not
    // 16.
    EXPECT_EQ(Ads().RetryInterstitialAttempt(), 0);
    EXPECT_EQ(Ads().RetryRewardedAttempt(), 0);
    EXPECT_TRUE(Ads().CanShowRewarded());

    // A later failure waits 2 s again.
    Sdk().rewarded.loadFailures = {-4};
    Watch();  // the close loads the next video, which fails
    EXPECT_EQ(Sdk().Loads(Kind::Rewarded), 5);
    host.RunSeconds(1.9);
    EXPECT_EQ(Sdk().Loads(Kind::Rewarded), 5);
    host.RunSeconds(0.2);
    EXPECT_EQ(Sdk().Loads(Kind::Rewarded), 6);
}

TEST_F(AdManagerTest, DevelopmentBuildsShowNoAdsButAnswerAtOnce) {
    Start();
    // Switched on after the manager has started, so the calls below must look at the flag
    // themselves and not rely on what held at the start.
    ChangeStartup([](sdk::StartupDesc& d) { d.host.developmentBuild = true; });
    Sdk().calls.clear();
    Watch();
    bool error = false;
    Ads().delegateDidCloseInterstitial.Add([&](bool f) { error = f; });
    Ads().ShowInterstitial();
    Ads().SetupRectangle();
    Ads().ShowRectangle(Location::Result);
    Ads().HideRectangle();
    Ads().ShowBanner();
    // The rewarded video answers true as if it had been watched, while the interstitial answers
    // true in its sense of an error. No SDK is called for either.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(error);
    EXPECT_TRUE(Sdk().calls.empty());
    EXPECT_TRUE(env.adNetwork->Calls().empty());
    EXPECT_TRUE(env.rectangleAds->calls.empty());
}

TEST_F(AdManagerTest, ATrapRectangleWithTrapWeightsOnTheNetworkShowsItsOwnViewOnly) {
    // Result draws can only give the rectangle-ad SDK and trap draws only the network, so the test
    // does not depend on chance.
    Weights(0, 1, 1, 0);
    Start();
    Ads().SetupRectangle();
    // A reference to the live log, which grows with each call. The sizes saved before a step mark
    // where that step's own entries begin.
    const std::vector<std::string>& views = env.adNetwork->Calls();
    ASSERT_EQ(views.size(), 21u);
    const size_t before = views.size();
    const int bannerHides = Count("HideBanner");
    Ads().ShowRectangle(Location::TrapStart);
    // The iterators are taken after the call, because growing the vector may invalidate earlier
    // ones.
    const std::vector<std::string> shown(views.begin() + static_cast<long>(before), views.end());
    // TrapStart belongs to view 1. It is shown first, then the other six are hidden, as are the
    // other SDK's rectangle and the banner.
    EXPECT_EQ(shown, (std::vector<std::string>{"1.Show", "0.Hide", "2.Hide", "3.Hide", "4.Hide",
                                               "5.Hide", "6.Hide"}));
    EXPECT_EQ(env.rectangleAds->calls.back(), "Hide");
    EXPECT_EQ(Count("HideBanner"), bannerHides + 1);

    // While it shows a director's banner call waits; the close brings the banner back and
    // loads a fresh ad into the view of that location only.
    const int bannerShows = Count("ShowBanner");
    Ads().ShowBanner();
    EXPECT_EQ(Count("ShowBanner"), bannerShows);
    const size_t open = views.size();
    Ads().HideRectangle();
    const std::vector<std::string> hidden(views.begin() + static_cast<long>(open), views.end());
    EXPECT_EQ(hidden, (std::vector<std::string>{"0.Hide", "1.Hide", "1.LoadAd", "2.Hide", "3.Hide",
                                                "4.Hide", "5.Hide", "6.Hide"}));
    EXPECT_EQ(Count("ShowBanner"), bannerShows + 1);

    // The result screen draws from the other weights: the rectangle-ad SDK at the bottom.
    Ads().ShowRectangle(Location::Result);
    const std::vector<std::string>& r = env.rectangleAds->calls;
    // Only the last two entries matter, since the set-up and the trap above have already logged
    // calls here.
    EXPECT_EQ(std::vector<std::string>(r.end() - 2, r.end()),
              (std::vector<std::string>{"ChangeLocation(CENTER,BOTTOM)", "Show"}));
}

TEST_F(AdManagerTest, WithoutNetworkViewsADrawOfTheNetworkShowsNothingAndKeepsTheBanner) {
    Weights(1, 0, 1, 0);
    // Opted out while the rectangles are set up, so no network view is created. Opting in later
    // does not create one either.
    engine::Prefs::Global().SetInt("rook_opt_out", 1);
    Start();
    Ads().SetupRectangle();
    EXPECT_TRUE(env.adNetwork->Calls().empty());
    engine::Prefs::Global().SetInt("rook_opt_out", 0);  // opted in since the set-up
    const int bannerHides = Count("HideBanner");
    Ads().ShowRectangle(Location::Trap2);
    // Nothing came up in its place, so hiding the banner would have left the screen without an ad.
    EXPECT_EQ(Count("HideBanner"), bannerHides);
}

TEST_F(AdManagerTest, OnA640By960ScreenNoRectangleIsEverMadeOrShown) {
    // The size is refused in both orientations; a single extra pixel of height, 961, is enough to
    // need a rectangle.
    for (auto [w, h] : {std::pair{640, 960}, std::pair{960, 640}}) {
        engine::Screen::SetSize(w, h);
        EXPECT_FALSE(PaxLib::AdManager::NeedRectangle());
    }
    engine::Screen::SetSize(640, 961);
    EXPECT_TRUE(PaxLib::AdManager::NeedRectangle());
    engine::Screen::SetSize(640, 960);
    // Both sources have weight in both draws, so the empty logs can come only from the screen
    // size.
    Weights(1, 1, 1, 1);
    Start();
    Ads().SetupRectangle();
    const int bannerHides = Count("HideBanner");
    Ads().ShowRectangle(Location::Result);
    Ads().HideRectangle();
    EXPECT_TRUE(env.adNetwork->Calls().empty());
    EXPECT_TRUE(env.rectangleAds->calls.empty());
    EXPECT_EQ(Count("HideBanner"), bannerHides);
}

TEST_F(AdManagerTest, ADeviceOf640By960GetsNoRectangleWhateverItDrawsAt) {
    // The window is the device's screen; the start-up lowers the drawing resolution to 0.8 and a
    // window wider than a phone draws a portrait stage, as the desktop and web hosts do.
    struct Case {
        int w, h;
        bool need;
    };
    // 1280 x 1920 has the refused shape at twice the size, 390 x 844 is smaller both ways, and 0.8
    // of 800 x 1200 is 640 x 960. All three need a rectangle, so what counts is the device's exact
    // size, not its shape, a minimum or the drawing size.
    for (const Case c : {Case{640, 960, false}, Case{960, 640, false}, Case{1280, 1920, true},
                         Case{390, 844, true}, Case{800, 1200, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::DrawingSurface surface;
        surface.SetFramebuffer(c.w, c.h, c.w, c.h);
        surface.PublishToScreen();
        engine::Screen::SetResolutionHandler([&surface](int w, int h, bool) {
            surface.RequestResolution(w, h);
            surface.PublishToScreen();
        });
        engine::Screen::SetResolution(static_cast<int>(engine::Screen::Width() * 0.8),
                                      static_cast<int>(engine::Screen::Height() * 0.8), true);
        // The handler holds a reference to this round's surface, so it must be removed before the
        // surface goes out of scope.
        engine::Screen::SetResolutionHandler(nullptr);
        EXPECT_LT(engine::Screen::Height(), c.h);  // the game draws at less than the device
        EXPECT_EQ(PaxLib::AdManager::NeedRectangle(), c.need);
    }
    // Played through on the 640 x 960 window: no rectangle is made or shown.
    engine::DrawingSurface surface;
    surface.SetFramebuffer(640, 960, 640, 960);
    // 0.8 of 540 x 960, the 9:16 stage as high as the window.
    surface.RequestResolution(432, 768);
    surface.PublishToScreen();
    Weights(1, 1, 1, 1);
    Start();
    Ads().SetupRectangle();
    Ads().ShowRectangle(Location::Result);
    Ads().ShowRectangle(Location::Trap1);
    EXPECT_TRUE(env.adNetwork->Calls().empty());
    EXPECT_TRUE(env.rectangleAds->calls.empty());
    // Leaves the screen at the size the placeholder tests measure against.
    engine::Screen::SetSize(1080, 1920);
}

// --- The visible placeholders
// ---------------------------------------------------------------------

class AdPlaceholderTest : public AdManagerTest {
protected:
    // The placeholder services replace the scripted ones before Start(), so the manager picks them
    // up from its first frame. With all weights at 1 either rectangle source may be drawn, and the
    // tests must accept both.
    void SetUp() override {
        ChangeStartup([](sdk::StartupDesc& d) { sdk::UsePlaceholderAds(d.services); });
        Weights(1, 1, 1, 1);
        Start();
        Ads().SetupRectangle();
    }

    engine::SceneObject* Overlay(const char* name) { return host.GetEngine().Find(name); }
    // The screen rectangle of a placeholder's part, in pixels from the bottom left.
    static engine::Rect ScreenRect(engine::SceneObject& o) {
        // Corners 0 and 2 are opposite, so their difference gives the width and height. The object
        // needs a RectTransform and a canvas above it.
        const auto c = o.GetComponent<engine::RectTransform>()->WorldCorners();
        const auto* canvas = o.GetComponentInParent<engine::Canvas>();
        const engine::Vec2 a = canvas->WorldToScreen(c[0]);
        const engine::Vec2 b = canvas->WorldToScreen(c[2]);
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // Several placeholders can share a name, one for each view, and hidden ones are returned too;
    // callers filter by ActiveSelf().
    std::vector<engine::SceneObject*> Named(std::string_view name) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : host.GetEngine().AllObjects())
            if (o->Name() == name) out.push_back(o);
        return out;
    }
    // Press and release each get a frame of their own, so that they are not merged into one.
    void Tap(engine::Vec2 at) {
        host.FingerDown(at);
        host.RunFrame();
        host.FingerUp(at);
        host.RunFrame();
    }
    // The path must exist below the root, as the result of Find is used unchecked.
    engine::Vec2 Centre(engine::SceneObject& root, const char* path) {
        return ScreenRect(root.GetNode().Find(path)->Owner()).Center();
    }
};

TEST_F(AdPlaceholderTest, TheBannerIsAStripAtTheBottomCentreThatMakesWayForRectangles) {
    engine::SceneObject* banner = Overlay("BannerPlaceholder");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveSelf());
    const engine::Rect r = ScreenRect(banner->GetNode().Find("SafeArea/Strip/Banner")->Owner());
    // 320 x 50 points on a 1080 x 1920 screen of 3 pixels a point.
    EXPECT_NEAR(r.width, 960, 1);
    EXPECT_NEAR(r.height, 150, 1);
    EXPECT_NEAR(r.Center().x, 540, 1);
    EXPECT_NEAR(r.y, 0, 1);
    // Above a home indicator, as a real banner view stands.
    engine::Screen::SetSafeArea({0, 102, 1080, 1700});
    host.RunFrames(2);
    EXPECT_NEAR(ScreenRect(banner->GetNode().Find("SafeArea/Strip/Banner")->Owner()).y, 102, 1);
    engine::Screen::SetSafeArea({0, 0, 1080, 1920});
    host.RunFrames(2);

    Ads().ShowRectangle(Location::Result);
    host.RunFrame();
    EXPECT_FALSE(banner->ActiveSelf());
    Ads().HideRectangle();
    // The banner is back as soon as the rectangle is hidden, with no frame in between.
    EXPECT_TRUE(banner->ActiveSelf());
}

TEST_F(AdPlaceholderTest, TheMediumRectangleSitsAtTheBottomForResultsAndInTheCentreForTraps) {
    // The rectangle is 300 x 250 points, or 900 x 750 pixels at 3 a point. Resting on the bottom
    // edge its centre is at 750 / 2 = 375; in the middle of the screen it is at 1920 / 2 = 960.
    for (auto [location, centreY] :
         {std::pair{Location::Result, 375.0f}, std::pair{Location::Trap3, 960.0f}}) {
        Ads().ShowRectangle(location);
        host.RunFrame();
        int showing = 0;
        for (const char* name : {"AdNetworkRectanglePlaceholder", "RectangleSdkPlaceholder"}) {
            for (engine::SceneObject* o : Named(name)) {
                if (!o->ActiveSelf()) continue;
                ++showing;
                const engine::Rect r = ScreenRect(o->GetNode().Find("SafeArea/Rectangle")->Owner());
                EXPECT_NEAR(r.width, 900, 1);
                EXPECT_NEAR(r.height, 750, 1);
                EXPECT_NEAR(r.Center().x, 540, 1);
                EXPECT_NEAR(r.Center().y, centreY, 1);
            }
        }
        // Counted over both sources, since either may win the draw, but never both.
        EXPECT_EQ(showing, 1);
        Ads().HideRectangle();
        host.RunFrame();
    }
}

TEST_F(AdPlaceholderTest, TheVideoPaysOnlyAfterItsCountdownAndTheInterstitialCloses) {
    Watch();
    host.RunSeconds(1);
    engine::SceneObject* overlay = Overlay("RewardedPlaceholder");
    ASSERT_NE(overlay, nullptr);
    Tap(Centre(*overlay, "Screen/Close"));
    EXPECT_EQ(answers, std::vector<bool>{false});

    answers.clear();
    // Gives the closed overlay a frame to go away, so that the lookup by name below finds the new
    // one.
    host.RunFrame();
    Watch();
    // Past the end of the countdown, whereas the tap after 1 s came before it and paid nothing.
    host.RunSeconds(5.5);
    Tap(Centre(*Overlay("RewardedPlaceholder"), "Screen/Close"));
    EXPECT_EQ(answers, std::vector<bool>{true});

    std::vector<bool> closes;
    Ads().delegateDidCloseInterstitial.Add([&](bool f) { closes.push_back(f); });
    Ads().ShowInterstitial();
    host.RunFrame();
    ASSERT_NE(Overlay("InterstitialPlaceholder"), nullptr);
    Tap(Centre(*Overlay("InterstitialPlaceholder"), "Screen/Close"));
    EXPECT_EQ(closes, std::vector<bool>{false});
    host.RunFrame();
    EXPECT_EQ(Overlay("InterstitialPlaceholder"), nullptr);
}

}  // namespace
