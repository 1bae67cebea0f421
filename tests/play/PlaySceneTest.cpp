// The play scene on the headless host: a whole stage from the title to the next stage, driven
// through the real scene as a player drives it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "ads/AdManager.h"
#include "content/scenes/PlayScene.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/Prefs.h"
#include "lockkey/KeyController.h"
#include "lockkey/LockController.h"
#include "play/Autoplay.h"
#include "play/ClearModal.h"
#include "play/PlayHeaderController.h"
#include "play/PlayShopSceneDirector.h"
#include "play/PlayingDataManager.h"
#include "play/ProgressController.h"
#include "play/TrapModal.h"
#include "progress/UserDataHelper.h"
#include "remote/RequestDataManager.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/AdPlaceholders.h"
#include "sdk/AttributionSdk.h"
#include "support/GameEnvironment.h"
#include "support/TestStartup.h"

namespace {

using Status = PlayShopSceneDirector::kPlayStatus;

class PlaySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::InitState(7);
        ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Rewarded, false);
        ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Interstitial, false);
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
    std::shared_ptr<sdk::ScriptedAdMediationSdk>& ads = env.ads;
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    std::ostringstream out;
};

TEST_F(PlaySceneTest, StageTenBringsThreeCustomersAndThenTheClear) {
    Start(10);
    ASSERT_EQ(Director().Status(), Status::Title);
    // The marks are in the header's level plaque, which the title hides.
    auto* progress = e.FindObjectOfType<ProgressController>(true);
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

TEST_F(PlaySceneTest, AShownTreasureClearsTheStageOnce) {
    Start(3);
    AutoplayBot bot(host, {}, out);
    ASSERT_TRUE(PlayUntil(bot, [&] { return Director().Status() == Status::Playing; }));
    ASSERT_FALSE(UserDataHelper::IsClear(3));
    Director().DidShowTreasure();
    EXPECT_EQ(Director().Status(), Status::Clear);
    EXPECT_TRUE(UserDataHelper::IsClear(3));
    EXPECT_EQ(UserDataHelper::GetPresentBoxPercentage(), 15);
    ClearModal* clear = Director().CurrentClear();
    ASSERT_NE(clear, nullptr);
    Director().DidShowTreasure();  // a second reveal neither clears again nor reopens the modal
    EXPECT_EQ(Director().CurrentClear(), clear);
    EXPECT_EQ(UserDataHelper::GetPresentBoxPercentage(), 15);
    EXPECT_EQ(e.FindObjectsOfType<ClearModal>().size(), 1u);
}

// The headless host draws nothing, so it paints no picture: not the UI art the screens show,
// not the reaction faces, not the title's house-ad video.
TEST_F(PlaySceneTest, TheHeadlessGamePaintsNoPicture) {
    const uint64_t paints = engine::Texture::PaintCount();
    Start(1);
    host.RunSeconds(1);
    std::shared_ptr<const engine::Texture> video;
    for (engine::RawImage* image : e.FindObjectsOfType<engine::RawImage>())
        if (image->Owner().Name() == "Video") video = image->texture;
    ASSERT_NE(video, nullptr);  // the house ad shows its clip
    EXPECT_TRUE(video->HasPainter());
    // Through the offers of the first stages too: the promotion, the skin screen, the present box.
    AutoplayOptions options;
    options.buySkins = true;
    AutoplayBot bot(host, options, out);
    // Every picture shown on the way, and those made with their pixels rather than painted when
    // drawn (a painted one's painting would be counted).
    std::set<const engine::Texture*> shown;
    std::set<std::string> withPixels;
    auto see = [&](const std::shared_ptr<const engine::Texture>& t) {
        if (!t || t->renderTarget) return;
        shown.insert(t.get());
        if (!t->HasPainter() && !t->rgba.empty()) withPixels.insert(t->name);
    };
    auto look = [&] {
        for (engine::Image* image : e.FindObjectsOfType<engine::Image>())
            if (image->sprite) see(image->sprite->texture);
        for (engine::RawImage* image : e.FindObjectsOfType<engine::RawImage>()) see(image->texture);
    };
    ASSERT_TRUE(PlayUntil(
        bot,
        [&] {
            look();
            return UserDataHelper::IsClear(7) && Director().Status() == Status::Title;
        },
        600))
        << out.str() << bot.Error();
    EXPECT_NE(out.str().find("present box stage=7"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("skins stage="), std::string::npos) << out.str();
    EXPECT_EQ(engine::Texture::PaintCount(), paints);
    EXPECT_TRUE(video->rgba.empty());
    EXPECT_GT(shown.size(), 10u);
    EXPECT_EQ(withPixels, std::set<std::string>{});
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
    // A finger on the header's level plaque, then dragged sideways.
    auto* header = e.FindObjectOfType<PlayHeaderController>();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->_mTextStageNo.Get(), nullptr);
    const engine::SceneObject& plaque = header->_mTextStageNo->GetNode().Parent()->Owner();
    const auto corners = plaque.GetComponent<engine::RectTransform>()->WorldCorners();
    const engine::Canvas* canvas = plaque.GetComponentInParent<engine::Canvas>();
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
    ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Rewarded, true);
    ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Interstitial, true);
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

namespace {

TEST_F(PlaySceneTest, OnlyTheFirstPlayOfStageFiveReportsItsMilestoneToAttribution) {
    auto attribution = std::make_shared<sdk::RecordingAttributionSdk>();
    ChangeStartup([&](sdk::StartupDesc& d) { d.services.attribution = attribution; });
    std::vector<std::string> sent;
    for (int stage : {4, 5, 6, 5}) {
        Start(stage);
        AutoplayBot bot(host, {}, out);
        ASSERT_TRUE(PlayUntil(bot, [&] { return Director().Status() == Status::Playing; }));
        for (const auto& call : attribution->calls)
            if (call.operation == "send_event") sent.push_back(call.name);
        attribution->calls.clear();
    }
    EXPECT_EQ(sent, std::vector<std::string>{"level_start_5"});
}

}  // namespace

namespace {

// The play scene with the visible ad placeholders, a status document that asks for a trap on
// every clear screen after half a second, and the rectangle sources prepared as the splash does.
class TrapOverClearTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        ChangeStartup([](sdk::StartupDesc& d) { sdk::UsePlaceholderAds(d.services); });
        WriteStatus(1);
        e.CreateObject("AdManager").AddComponent<PaxLib::AdManager>();
        host.RunFrame();
        PaxLib::AdManager::Instance()->SetupRectangle();
    }

    static void WriteStatus(int trapTiming) {
        nlohmann::json status = nlohmann::json::object();
        for (std::string prefix : {"", "foreign_"}) {
            for (const char* key :
                 {"admob_ratio", "adg_ratio", "trap_admob_ratio", "trap_adg_ratio"})
                status[prefix + key] = 1;
            status[prefix + "trap_timing"] = trapTiming;
        }
        const nlohmann::json doc = {{"status", status},
                                    {"trap_a", {{{"avarage", 1000}, {"appear", 0.5}}}}};
        std::filesystem::create_directories(RequestDataManager::GetDirectoryPath());
        std::ofstream(RequestDataManager::GetFilePath()) << doc.dump();
    }
    // Screen rectangle of a UI object.
    static engine::Rect ScreenRect(engine::SceneObject& o) {
        const auto c = o.GetComponent<engine::RectTransform>()->WorldCorners();
        const auto* canvas = o.GetComponentInParent<engine::Canvas>();
        const engine::Vec2 a = canvas->WorldToScreen(c[0]);
        const engine::Vec2 b = canvas->WorldToScreen(c[2]);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
    }
    // The rectangle placeholder on screen now, if any.
    engine::SceneObject* ShownRectangle() {
        for (engine::SceneObject* o : e.AllObjects())
            if ((o->Name() == "AdNetworkRectanglePlaceholder" ||
                 o->Name() == "RectangleSdkPlaceholder") &&
                o->ActiveInHierarchy())
                return &o->GetNode().Find("SafeArea/Rectangle")->Owner();
        return nullptr;
    }
    void TapAt(engine::Vec2 at) {
        host.FingerDown(at);
        host.RunFrame();
        host.FingerUp(at);
        host.RunFrame();
    }
};

TEST_F(TrapOverClearTest, TheTrapPanelOpensAboveTheClearCardAndItsCloseButtonIsReachable) {
    Start(1);
    AutoplayBot bot(host, {}, out);
    ASSERT_TRUE(PlayUntil(bot, [&] { return Director().Status() == Status::Clear; }));
    ClearModal* clear = Director().CurrentClear();
    ASSERT_NE(clear, nullptr);
    engine::SceneObject& next = *clear->_mBtnNoThanks;
    ASSERT_TRUE(
        RunUntil([&] { return clear->UserInteractionEnabled() && next.ActiveInHierarchy(); }, 5));

    // The result rectangle sits at the bottom, below every button of the card.
    engine::SceneObject* rectangle = ShownRectangle();
    ASSERT_NE(rectangle, nullptr);
    const engine::Rect result = ScreenRect(*rectangle);
    EXPECT_NEAR(result.y, 0, 2);
    EXPECT_FALSE(Overlap(ScreenRect(next), result));
    if (clear->_mBtnReward && clear->_mBtnReward->Owner().ActiveInHierarchy()) {
        EXPECT_FALSE(Overlap(ScreenRect(clear->_mBtnReward->Owner()), result));
    }

    TrapModal& trap = *Director()._mTrapModal;
    ASSERT_TRUE(RunUntil([&] { return trap.Showing(); }, 5));
    host.RunFrame();
    // The panel comes after the modal field in the root canvas: it draws and takes taps above.
    engine::SceneObject* field = e.FindWithTag("ModalFiled");
    ASSERT_EQ(field->Parent(), trap.Owner().Parent());
    EXPECT_GT(trap.Owner().GetNode().SiblingIndex(), field->GetNode().SiblingIndex());

    rectangle = ShownRectangle();
    ASSERT_NE(rectangle, nullptr);
    const engine::Rect ad = ScreenRect(*rectangle);
    EXPECT_NEAR(ad.Center().y, 960, 2);  // a trap's rectangle sits in the centre
    engine::SceneObject& close = trap.PanelObject().GetNode().Find("BtnClose")->Owner();
    const engine::Rect closeRect = ScreenRect(close);
    EXPECT_FALSE(Overlap(closeRect, ad)) << "the rectangle covers the close button";
    // Under the panel the clear card's buttons wait; the close button takes the tap.
    int nexts = 0;
    clear->OnNext.Add([&] { ++nexts; });
    TapAt(closeRect.Center());
    EXPECT_FALSE(trap.Showing());
    EXPECT_EQ(nexts, 0);
    host.RunFrame();

    // The banner is back, below the card's buttons, and the card goes on.
    engine::SceneObject* banner = e.Find("BannerPlaceholder");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(
        Overlap(ScreenRect(banner->GetNode().Find("SafeArea/Strip")->Owner()), ScreenRect(next)));
    TapAt(ScreenRect(next).Center());
    EXPECT_EQ(nexts, 1);
}

TEST_F(TrapOverClearTest, TheBotLingersClosesTheTrapsAndPlaysOn) {
    Start(1);
    AutoplayOptions options;
    options.stages = 3;
    options.linger = 1;
    AutoplayBot bot(host, options, out);
    const double started = e.Time().time;
    EXPECT_EQ(bot.Run(), 0) << out.str();
    EXPECT_GE(PlayingDataManager::Instance().StageNo(), 3);
    EXPECT_GT(e.Time().time - started, 3.0);
    const std::string lines = out.str();
    size_t traps = 0;
    for (size_t at = lines.find("trap closed"); at != std::string::npos;
         at = lines.find("trap closed", at + 1))
        ++traps;
    EXPECT_EQ(traps, 3u) << lines;
}

TEST_F(PlaySceneTest, TheBotGivesUpNamingTheScreenItIsStuckOn) {
    Start(1);
    AutoplayOptions options;
    options.stuckTimeout = 30;
    AutoplayBot bot(host, options, out);
    // A panel of the game's own that the bot has no policy for covers everything.
    ASSERT_TRUE(PlayUntil(bot, [&] { return Director().Status() == Status::Title; }));
    e.Destroy(*e.FindObjectOfType<PlayShopSceneDirector>());
    EXPECT_EQ(bot.Run(), 1);
    EXPECT_NE(out.str().find("stuck on"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("30 s"), std::string::npos) << out.str();
}

TEST_F(PlaySceneTest, DevelopmentDebugButtonsAddCoinsAndAdvanceTheStage) {
    ChangeStartup([](sdk::StartupDesc& d) { d.host.developmentBuild = true; });
    Start(3);
    AutoplayBot bot(host, {}, out);
    ASSERT_TRUE(PlayUntil(bot, [&] { return Director().Status() == Status::Playing; }));
    auto tap = [&](const char* name) {
        engine::Node* node =
            e.FindObjectOfType<PlayHeaderController>()->Owner().GetNode().Find(name);
        ASSERT_NE(node, nullptr) << name;
        engine::SceneObject* button = &node->Owner();
        const auto c = button->GetComponent<engine::RectTransform>()->WorldCorners();
        const engine::Vec2 at =
            button->GetComponentInParent<engine::Canvas>()->WorldToScreen((c[0] + c[2]) * 0.5f);
        host.FingerDown(at);
        host.RunFrame();
        host.FingerUp(at);
        host.RunFrame();
    };
    const int coins = UserDataHelper::GetHasCoin();
    tap("DebugCenter");
    EXPECT_EQ(UserDataHelper::GetHasCoin(), coins + 10000);
    tap("DebugLeft");
    host.RunFrame();
    EXPECT_EQ(PlayingDataManager::Instance().StageNo(), 4);
    EXPECT_EQ(Director().Data()->StageNo, 4);
}

}  // namespace
