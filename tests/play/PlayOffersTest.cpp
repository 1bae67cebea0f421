// The offers after a clear, through the real play scene: the promotion, the gauge screen, the
// present box and the skin screen, as the director leads through them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "ads/AdManager.h"
#include "content/scenes/PlayScene.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Random.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/Prefs.h"
#include "play/Autoplay.h"
#include "play/PlayShopSceneDirector.h"
#include "play/PlayingDataManager.h"
#include "play/TitleModal.h"
#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "shop/OwnerController.h"
#include "support/GameEnvironment.h"
#include "ui/present/PresentBoxGaugeModal.h"
#include "ui/present/PresentBoxModal.h"
#include "ui/skin/PromotionSkinModal.h"
#include "ui/skin/SkinModal.h"

namespace {

using Status = PlayShopSceneDirector::kPlayStatus;

// Plays stages on a headless engine and checks which offers follow a clear and what each leaves in
// the stored data. A test that needs coins or gauge progress stores them first, then calls Start,
// which picks the stage and loads the scene. From there an AutoplayBot plays until a condition
// holds, or the test taps a button itself, and the results are read from UserDataHelper, the bot's
// log, the recorded ad calls or the analytics events. Leading on from a clear loads a new scene,
// so the director is looked up again through Director() at each use.
class PlayOffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::InitState(11);
        // With neither kind of ad ready, the offers run without one. A test about ads switches a
        // kind back on in its own body, which runs after this.
        ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Rewarded, false);
        ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Interstitial, false);
        // Skin 1 of each type starts out unlocked, which leaves caps 2 and 3 for the tests to buy.
        for (kSkinType t : SkinData::sortSkinType)
            UserDataHelper::SetSkinStatus(t, 1, kSkinStatus::Unlock);
        content::RegisterPlayScene(e);
    }
    // The stage has to be chosen before the load, because the scene is set up for the stage held
    // by PlayingDataManager.
    void Start(int stage) {
        PlayingDataManager::Instance().PlayStage(stage);
        e.LoadSceneImmediate(content::kPlaySceneName);
        host.RunFrame();
    }
    PlayShopSceneDirector* Director() { return e.FindObjectOfType<PlayShopSceneDirector>(); }
    // The condition is checked before each step, so one that already holds returns true without
    // moving the game. The limit counts game time, not real time, and an error from the bot ends
    // the wait early with false.
    bool PlayUntil(AutoplayBot& bot, const std::function<bool()>& done, double seconds = 90) {
        const double until = e.Time().time + seconds;
        while (!done()) {
            if (e.Time().time > until || !bot.Error().empty()) return false;
            bot.Step();
        }
        return true;
    }
    // A finger down and up on an object, a frame each.
    void Tap(engine::SceneObject& o) {
        // The object needs a RectTransform and a Canvas at or above it; neither pointer is
        // checked. Corners 0 and 2 lie diagonally opposite, so half their sum is the centre.
        const auto* rect = o.GetComponent<engine::RectTransform>();
        const auto* canvas = o.GetComponentInParent<engine::Canvas>();
        const auto c = rect->WorldCorners();
        const engine::Vec2 at = canvas->WorldToScreen((c[0] + c[2]) * 0.5f);
        host.FingerDown(at);
        host.RunFrame();
        host.FingerUp(at);
        host.RunFrame();
    }
    // The engine analytics' custom events of one name, their parameters in order.
    std::vector<nlohmann::json> Events(const std::string& name) {
        // The result is empty when no such event was sent, so callers assert the size before they
        // index into it.
        std::vector<nlohmann::json> out;
        for (const auto& line : env.AnalyticsCalls("engine", "CustomEvent"))
            if (line["name"] == name) out.push_back(line["params"]);
        return out;
    }

    // Members are built in this order and destroyed in reverse: the environment is in place before
    // the host starts and outlives it, and the references below bind to members that already
    // exist.
    GameEnvironment env;
    std::shared_ptr<sdk::ScriptedAdMediationSdk>& ads = env.ads;
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    std::ostringstream out;
};

// A clear adds 15 points, so 90 would become 105 and is capped at 100. The full gauge swaps the
// next button for the open button.
TEST_F(PlayOffersTest, AGaugeFilledToOneHundredOffersTheBoxAndOpeningStoresZeroFirst) {
    UserDataHelper::SetPresentBoxPercentage(90);
    // Marking the promotion as shown keeps it from coming up before the gauge screen.
    UserDataHelper::SetAlreadyShowPromotionSkinModal();
    Start(1);
    AutoplayBot bot(host, {}, out);
    // The gauge must exist and also accept input, or the tap further down could come too early.
    ASSERT_TRUE(PlayUntil(bot, [&] {
        return Director()->CurrentGauge() != nullptr &&
               Director()->CurrentGauge()->UserInteractionEnabled();
    }));
    // This reference is valid only until the box opens, which destroys the gauge. Nothing may read
    // it after the tap below.
    PresentBoxGaugeModal& gauge = *Director()->CurrentGauge();
    EXPECT_EQ(gauge._mPercentageFrom, 90);
    EXPECT_EQ(gauge._mPercentageTo, 100);
    EXPECT_TRUE(gauge._mBtnOpenObject->ActiveSelf());
    EXPECT_FALSE(gauge._mBtnNextObject->ActiveSelf());
    // The full value is already stored while the gauge screen is still open; the tap on the open
    // button is what resets it.
    EXPECT_EQ(UserDataHelper::GetPresentBoxPercentage(), 100);
    Tap(*gauge._mBtnOpenObject);
    ASSERT_NE(Director()->CurrentPresentBox(), nullptr);
    // Read before the bot has used a key, so the reset belongs to opening the box and not to
    // finishing it.
    EXPECT_EQ(UserDataHelper::GetPresentBoxPercentage(), 0);
    EXPECT_EQ(Director()->CurrentGauge(), nullptr);  // destroyed when the box took over
    // The bot spends its keys and closes; the next stage starts once.
    ASSERT_TRUE(PlayUntil(bot, [&] { return PlayingDataManager::Instance().StageNo() != 1; }));
    // A second start of the next stage would show up within these extra frames as stage 3.
    host.RunFrames(3);
    EXPECT_EQ(PlayingDataManager::Instance().StageNo(), 2);
    EXPECT_NE(out.str().find("present box stage=1 keys=3 opened:"), std::string::npos) << out.str();
    EXPECT_EQ(UserDataHelper::GetPresentBoxPercentage(), 0);
}

// A present box cut short after `opened` keys (0: right after OPEN) comes back at the next start
// as it was: the same boxes open with the same presents, the same keys spent, the presents
// still to come in the same order; every grant was on disk together with the box's record.
class PresentBoxResumeTest : public PlayOffersTest, public ::testing::WithParamInterface<int> {
protected:
    // What the store on disk holds now, as a new process would read it.
    engine::Prefs Disk() { return engine::Prefs(env.DataDir()); }
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        const double until = e.Time().time + seconds;
        while (!done()) {
            if (e.Time().time > until) return false;
            host.RunFrame();
        }
        return true;
    }
    // Each box's shown present ("" while closed), in the box order.
    static std::vector<std::string> Shown(PresentBoxModal& box) {
        std::vector<std::string> shown;
        for (UIPresentBoxIcon* b : box.Owner().GetComponentsInChildren<UIPresentBoxIcon>(true)) {
            std::string text;
            if (b->IsOpened())
                text = b->_mAcquireIconImage && b->_mAcquireIconImage->Owner().ActiveSelf()
                           ? "skin"
                           : b->_mCoinText->Text();
            shown.push_back(text);
        }
        return shown;
    }
    static std::vector<std::string> ToCome(PresentBoxModal& box) {
        std::vector<std::string> out;
        for (const PresentData& p : box.Presents())
            out.push_back(p.Type == PresentData::kPresentType::Coin
                              ? std::to_string(p.Coin)
                              : "key_" + std::to_string(p.SkinData.Id));
        return out;
    }
};

TEST_P(PresentBoxResumeTest, ABoxCutShortComesBackAsItWas) {
    const int opened = GetParam();
    UserDataHelper::SetPresentBoxPercentage(90);
    UserDataHelper::SetAlreadyShowPromotionSkinModal();
    Start(1);
    AutoplayBot bot(host, {}, out);
    ASSERT_TRUE(PlayUntil(bot, [&] {
        return Director()->CurrentGauge() != nullptr &&
               Director()->CurrentGauge()->UserInteractionEnabled();
    }));
    Tap(*Director()->CurrentGauge()->_mBtnOpenObject);
    PresentBoxModal* box = Director()->CurrentPresentBox();
    ASSERT_NE(box, nullptr);
    // The opening saved the box and the gauge reset in one write.
    EXPECT_FALSE(Disk().GetString("open_present_box").empty());
    EXPECT_EQ(Disk().GetInt("present_box_percentage"), 0);
    ASSERT_TRUE(RunUntil([&] { return box->UserInteractionEnabled(); }));
    for (int k = 0; k < opened; ++k) {
        for (UIPresentBoxIcon* b : box->Owner().GetComponentsInChildren<UIPresentBoxIcon>(true))
            if (!b->IsOpened()) {
                b->OnClick();
                break;
            }
        // The grant and the record reach the disk together.
        EXPECT_EQ(Disk().GetInt("has_coin"), UserDataHelper::GetHasCoin());
        EXPECT_EQ(Disk().GetString("open_present_box"), UserDataHelper::GetOpenPresentBox());
        host.RunSeconds(0.6);
    }
    const std::vector<std::string> shown = Shown(*box);
    const std::vector<std::string> toCome = ToCome(*box);
    const int balance = UserDataHelper::GetHasCoin();

    // The next start: the same box over the title.
    Start(2);
    host.RunFrames(2);
    PresentBoxModal* again = Director()->CurrentPresentBox();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Resumed());
    EXPECT_EQ(Director()->Status(), Status::Title);
    // The title waits out of sight under the box.
    ASSERT_NE(Director()->CurrentTitle(), nullptr);
    EXPECT_FALSE(Director()->CurrentTitle()->Owner().ActiveInHierarchy());
    EXPECT_EQ(again->UseKeyCount(), opened);
    EXPECT_EQ(ToCome(*again), toCome);
    host.RunSeconds(0.6);  // the open boxes have turned over
    EXPECT_EQ(Shown(*again), shown);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), balance);
    EXPECT_EQ(UserDataHelper::GetPresentBoxPercentage(), 0);

    // The bot spends the keys left and closes it; the box is gone from the store and the
    // stage starts from its title.
    ASSERT_TRUE(PlayUntil(bot, [&] { return Director()->CurrentPresentBox() == nullptr; }));
    // Back in sight once the box has gone, and taking taps.
    ASSERT_NE(Director()->CurrentTitle(), nullptr);
    EXPECT_TRUE(Director()->CurrentTitle()->Owner().ActiveInHierarchy());
    ASSERT_TRUE(PlayUntil(bot, [&] { return Director()->Status() == Status::Playing; }));
    EXPECT_EQ(Director()->CurrentPresentBox(), nullptr);
    EXPECT_TRUE(Disk().GetString("open_present_box").empty());
    const std::string log = out.str();
    EXPECT_NE(log.find("present box stage=2 shown again: opened=" + std::to_string(opened) +
                       " keys_used=" + std::to_string(opened)),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("present box stage=2 keys=" + std::to_string(3 - opened) + " opened:"),
              std::string::npos)
        << log;
}

INSTANTIATE_TEST_SUITE_P(Keys, PresentBoxResumeTest, ::testing::Values(0, 1, 2, 3));

TEST_F(PlayOffersTest, AStoredBoxThatIsNoBoxIsDroppedNotReplaced) {
    for (
        const char* record :
        {"not json", R"({"top":{"coin":500},"presents":[],"boxes":[],"used":0})",
         R"({"top":{"coin":500},"presents":[{"coin":10}],"boxes":[null,null,null,null,null,null,null,null,null],"used":0})"}) {
        SCOPED_TRACE(record);
        UserDataHelper::SetOpenPresentBox(record, true);
        const int balance = UserDataHelper::GetHasCoin();
        Start(1);
        host.RunFrames(2);
        EXPECT_EQ(Director()->CurrentPresentBox(), nullptr);
        EXPECT_TRUE(UserDataHelper::GetOpenPresentBox().empty());
        EXPECT_EQ(UserDataHelper::GetHasCoin(), balance);
        EXPECT_EQ(Director()->Status(), Status::Title);
    }
}

// Three clears from stage 1 end on stage 4 and raise the gauge 0, 15, 30, 45. The offer may appear
// in the log of the first clear alone.
TEST_F(PlayOffersTest, ThePromotionComesAfterTheFirstAffordableClearAndNeverAgain) {
    UserDataHelper::AddHasCoin(90);  // 105 after the stage: the 100-coin cap is affordable
    Start(1);
    AutoplayOptions options;
    options.stages = 3;
    AutoplayBot bot(host, options, out);
    ASSERT_TRUE(PlayUntil(
        bot, [&] { return bot.Finished(); }, 200));
    const std::string log = out.str();
    EXPECT_NE(log.find("offer stage=1 promotion declined"), std::string::npos) << log;
    size_t promotions = 0;
    // Each search resumes one character after the last hit, so the loop moves forward and ends at
    // npos.
    for (size_t at = log.find("promotion"); at != std::string::npos;
         at = log.find("promotion", at + 1))
        ++promotions;
    EXPECT_EQ(promotions, 1u);
    // Declining led on to the gauge screen of the same clear, and every clear to its stage.
    EXPECT_NE(log.find("offer stage=1 gauge 0->15 next"), std::string::npos) << log;
    EXPECT_NE(log.find("offer stage=3 gauge 30->45 next"), std::string::npos) << log;
    EXPECT_TRUE(UserDataHelper::AlreadyShowPromotionSkinModal());
    EXPECT_EQ(PlayingDataManager::Instance().StageNo(), 4);
}

// The player starts with no coins, and two clears do not earn the price of a skin. The flag must
// stay unset too, so that the offer can still come later.
TEST_F(PlayOffersTest, APlayerWhoCannotAffordAnIconSkinNeverSeesTheOffer) {
    Start(1);
    AutoplayOptions options;
    options.stages = 2;
    AutoplayBot bot(host, options, out);
    ASSERT_TRUE(PlayUntil(
        bot, [&] { return bot.Finished(); }, 120));
    EXPECT_EQ(out.str().find("promotion"), std::string::npos);
    EXPECT_FALSE(UserDataHelper::AlreadyShowPromotionSkinModal());
}

TEST_F(PlayOffersTest, AcceptingLeadsOnWithoutAnInterstitialAndTheNextTitleOpensTheSkins) {
    ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Interstitial, true);
    e.CreateObject("AdManager").AddComponent<PaxLib::AdManager>();
    UserDataHelper::AddHasCoin(90);
    Start(1);
    AutoplayOptions options;
    options.buySkins = true;
    AutoplayBot bot(host, options, out);
    ASSERT_TRUE(PlayUntil(bot, [&] {
        return Director() != nullptr && Director()->CurrentPromotion() != nullptr &&
               Director()->CurrentPromotion()->_mBtnNotNowObject->ActiveSelf();
    }));
    EXPECT_TRUE(UserDataHelper::AlreadyShowPromotionSkinModal());  // stored before the offer
    const auto offered = SkinDataReader::GetCanBuySkinData(UserDataHelper::GetHasCoin(), false);
    ASSERT_TRUE(offered);
    Tap(Director()
            ->CurrentPromotion()
            ->_mBtnNotNowObject->GetNode()
            .Parent()
            ->Find("BtnBuy")
            ->Owner());
    host.RunFrames(3);
    ASSERT_EQ(PlayingDataManager::Instance().StageNo(), 2);
    EXPECT_EQ(std::count(ads->calls.begin(), ads->calls.end(), "ShowInterstitial"), 0);
    // The new scene's title, with the skin screen opened on it by itself.
    ASSERT_NE(Director(), nullptr);
    ASSERT_EQ(Director()->Status(), Status::Title);
    EXPECT_NE(Director()->CurrentSkin(), nullptr);
    EXPECT_FALSE(PlayingDataManager::Instance().NeedShowSkinModal);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 105);  // nothing bought by the offer itself
    // It opens scrolled to the offered skin: its whole tile lies in the list's viewport.
    host.RunFrames(2);
    {
        SkinModal* skin = Director()->CurrentSkin();
        ASSERT_NE(skin, nullptr);
        const UISkinSectionController* section = skin->FindSection(offered->Type);
        ASSERT_NE(section, nullptr);
        const UISkinIconController* tile = section->FindIcon(offered->Id);
        ASSERT_NE(tile, nullptr);
        const auto* view =
            skin->_mListContentsTransform->Owner().Parent()->GetComponent<engine::RectTransform>();
        const auto tc = tile->GetComponent<engine::RectTransform>()->WorldCorners();
        const auto vc = view->WorldCorners();
        EXPECT_GE(tc[0].y, vc[0].y - 0.01f) << SkinTypeLowerName(offered->Type) << offered->Id;
        EXPECT_LE(tc[1].y, vc[1].y + 0.01f) << SkinTypeLowerName(offered->Type) << offered->Id;
        // And it was below the fold before: the list did move.
        EXPECT_GT(skin->_mListContentsTransform->AnchoredPosition().y, 0);
    }

    // The bot buys the 100-coin cap on the screen; the owner wears it in the next stage.
    ASSERT_TRUE(PlayUntil(bot, [&] { return Director()->Status() == Status::Playing; }));
    EXPECT_EQ(UserDataHelper::SelectedSkinId(kSkinType::Caps), 2);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 5);
    auto* owner = e.FindObjectOfType<OwnerController>();
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(owner->CapsObjects[1]->ActiveSelf());
    EXPECT_FALSE(owner->CapsObjects[0]->ActiveSelf());
    const auto use = Events("use_skin");
    ASSERT_EQ(use.size(), 1u);
    EXPECT_EQ(use[0]["name"], "caps_2");
}

TEST_F(PlayOffersTest, TheFirstCapBoughtReportsTypeTimesOne) {
    UserDataHelper::AddHasCoin(500);
    Start(1);
    TitleModal* title = Director()->CurrentTitle();
    ASSERT_NE(title, nullptr);
    // Lets the title finish opening so that it takes the tap; the skin screen gets the same wait
    // below.
    host.RunSeconds(0.6);
    Tap(title->Owner().GetNode().Find("Panel/BtnSkin")->Owner());
    SkinModal* skins = Director()->CurrentSkin();
    ASSERT_NE(skins, nullptr);
    host.RunSeconds(0.6);
    UISkinIconController* cap3 = skins->FindSection(kSkinType::Caps)->FindIcon(3);
    ASSERT_NE(cap3, nullptr);
    skins->OnClick(cap3->Data());  // the tile's tap, wherever the list stands
    const auto get = Events("get_skin");
    ASSERT_EQ(get.size(), 1u);
    // Refers into `get`, which has to stay alive while the fields are checked. Both counters are 1
    // because this is the first cap and the first skin bought with coins.
    const nlohmann::json& p = get[0];
    EXPECT_EQ(p["type"], "caps");
    EXPECT_EQ(p["type_times"], 1);
    EXPECT_EQ(p["unlock_type"], "coin");
    EXPECT_EQ(p["unlock_type_times"], 1);
    EXPECT_EQ(p["name_at_that_time"], "caps_3");
    EXPECT_EQ(p["stage_no"], 1);
    // The owner puts it on at once.
    auto* owner = e.FindObjectOfType<OwnerController>();
    EXPECT_TRUE(owner->CapsObjects[2]->ActiveSelf());
    // Closing hands the title back.
    Tap(skins->Owner().GetNode().Find("Panel/Header/BtnClose")->Owner());
    host.RunSeconds(0.5);
    EXPECT_EQ(Director()->CurrentSkin(), nullptr);
    EXPECT_TRUE(title->UserInteractionEnabled());
}

}  // namespace
