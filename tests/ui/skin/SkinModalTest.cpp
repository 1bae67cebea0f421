// The skin screen built from its template over a small catalogue, driven by taps on its tiles.

#include "ui/skin/SkinModal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "support/UiSceneFixture.h"
#include "ui/SpriteResources.h"

namespace {

// Two caps priced 150 and 100 after the free one, a shop look for three videos, two key skins.
constexpr const char* kCatalogue = R"([
  {"type_id": 0, "id": 1, "color": "", "bg_color": "#FCE1B0", "price": 0},
  {"type_id": 0, "id": 2, "color": "", "bg_color": "#FCE1B0", "price": 150},
  {"type_id": 0, "id": 3, "color": "", "bg_color": "#FCE1B0", "price": 100},
  {"type_id": 4, "id": 1, "color": "#7FA77A", "bg_color": "#D2E9CF", "price": 0},
  {"type_id": 4, "id": 2, "color": "#7FA77A", "bg_color": "#D2E9CF", "price": 3},
  {"type_id": 5, "id": 1, "color": "", "bg_color": "#FFF1B8", "price": 0},
  {"type_id": 5, "id": 2, "color": "", "bg_color": "#FFF1B8", "price": 0}
])";

class SkinModalTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        SkinDataReader::UseCatalogueText(kCatalogue);
        for (kSkinType t : SkinData::sortSkinType)
            UserDataHelper::SetSkinStatus(t, 1, kSkinStatus::Unlock);
    }
    void TearDown() override {
        SkinDataReader::UseDefaultCatalogue();
        UiSceneFixture::TearDown();
    }
    SkinModal& Open() {
        SkinModal* modal = templates->CreateModal<SkinModal>(AppData::kModalType::Skin, modalField);
        EXPECT_NE(modal, nullptr);
        modal->OnChangeSkin.Add([this](const UISkinArgs& e) { Log("change " + Name(e)); });
        modal->OnUnlockSkin.Add([this](const UISkinArgs& e) { Log("unlock " + Name(e)); });
        modal->OnUseCoin.Add([this] { Log("use coin"); });
        modal->OnRewarded.Add([this] { Log("rewarded"); });
        modal->OnCoinRewarded.Add([this] { Log("coin rewarded"); });
        modal->OnClose.Add([this] { Log("close"); });
        modal->Show();
        host.RunSeconds(0.5);
        return *modal;
    }
    static std::string Name(const UISkinArgs& e) {
        return SkinTypeLowerName(e.Data.Type) + "_" + std::to_string(e.Data.Id);
    }
    void Log(std::string s) { events.push_back(std::move(s)); }
    UISkinIconController& Tile(SkinModal& m, kSkinType type, int id) {
        UISkinSectionController* section = m.FindSection(type);
        EXPECT_NE(section, nullptr);
        UISkinIconController* tile = section != nullptr ? section->FindIcon(id) : nullptr;
        EXPECT_NE(tile, nullptr);
        return *tile;
    }
    void TapTile(SkinModal& m, kSkinType type, int id) { Tap(CentreOf(Tile(m, type, id).Owner())); }

    std::vector<std::string> events;
};

TEST_F(SkinModalTest, SectionsComeInTheScreensOrderWithTheirTitlesInTheLanguage) {
    SkinModal& m = Open();
    std::vector<std::string> titles;
    for (const auto& s : m.Sections()) titles.push_back(s->_mTitleText->Text());
    EXPECT_EQ(titles,
              (std::vector<std::string>{"<b>CAPS</b>", "<b>SHOP LOOKS</b>", "<b>KEYS</b>"}));
    EXPECT_EQ(UISkinSectionController::Title(kSkinType::Hair_Color), "HAIR COLOR");
    EXPECT_EQ(m._mRewardCoinText->Text(), "100");
}

TEST_F(SkinModalTest, SevenSkinsMakeRowsOfThreeThreeAndOne) {
    std::string catalogue = "[";
    for (int id = 1; id <= 7; ++id)
        catalogue += std::string(id > 1 ? "," : "") + R"({"type_id": 2, "id": )" +
                     std::to_string(id) + R"(, "color": "", "bg_color": "#FFFFFF", "price": 5})";
    SkinDataReader::UseCatalogueText(catalogue + "]");
    SkinModal& m = Open();
    ASSERT_EQ(m.Sections().size(), 1u);
    std::vector<size_t> rows;
    for (const auto& row : m.Sections()[0]->Rows()) rows.push_back(row->Icons().size());
    EXPECT_EQ(rows, (std::vector<size_t>{3, 3, 1}));
}

TEST_F(SkinModalTest, TheWornSkinDoesNothingAnotherOwnedOneMovesTheCheck) {
    UserDataHelper::SetSkinStatus(kSkinType::Caps, 3, kSkinStatus::Unlock);
    SkinModal& m = Open();
    EXPECT_TRUE(Tile(m, kSkinType::Caps, 1)._mCheckObject->ActiveSelf());
    TapTile(m, kSkinType::Caps, 1);
    EXPECT_TRUE(events.empty());
    TapTile(m, kSkinType::Caps, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"change caps_3"}));
    EXPECT_EQ(UserDataHelper::SelectedSkinId(kSkinType::Caps), 3);
    EXPECT_FALSE(Tile(m, kSkinType::Caps, 1)._mCheckObject->ActiveSelf());
    EXPECT_TRUE(Tile(m, kSkinType::Caps, 3)._mCheckObject->ActiveSelf());
}

TEST_F(SkinModalTest, OneHundredTwentyCoinsBuyTheHundredCapNotTheOneHundredFifty) {
    UserDataHelper::AddHasCoin(120);
    SkinModal& m = Open();
    UISkinIconController& dear = Tile(m, kSkinType::Caps, 2);
    EXPECT_TRUE(dear._mFrameCoinObject->ActiveSelf());
    EXPECT_EQ(dear._mCoinPriceText->Text(), "150");
    TapTile(m, kSkinType::Caps, 2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 120);

    TapTile(m, kSkinType::Caps, 3);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 20);
    EXPECT_EQ(UserDataHelper::SkinStatus(kSkinType::Caps, 3), kSkinStatus::Unlock);
    EXPECT_EQ(UserDataHelper::SelectedSkinId(kSkinType::Caps), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"change caps_3", "use coin", "unlock caps_3"}));
    UISkinIconController& bought = Tile(m, kSkinType::Caps, 3);
    EXPECT_FALSE(bought._mFrameCoinObject->ActiveSelf());
    EXPECT_FALSE(bought._mLockFrameObject->ActiveSelf());
    EXPECT_TRUE(bought._mCheckObject->ActiveSelf());
    host.RunSeconds(0.5);
    EXPECT_EQ(m._mHasCoinText->Text(), "20");
}

TEST_F(SkinModalTest, AShopLookForThreeVideosCountsDownAndThenIsWorn) {
    SkinModal& m = Open();
    UISkinIconController& look = Tile(m, kSkinType::Shop_Appearance, 2);
    EXPECT_EQ(look._mRewardCountText->Text(), "3");
    EXPECT_TRUE(look._mFrameRewardObject->ActiveSelf());
    EXPECT_EQ(look._mIconImage->sprite,
              PaxLib::SpriteResources::Of(e).Load(UISkinIconController::kMovieSpritePath));
    EXPECT_EQ(look._mBgImage->color, engine::Color::Rgb8(0x7F, 0xA7, 0x7A));

    TapTile(m, kSkinType::Shop_Appearance, 2);
    EXPECT_EQ(look._mRewardCountText->Text(), "2");
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded"}));
    TapTile(m, kSkinType::Shop_Appearance, 2);
    events.clear();
    TapTile(m, kSkinType::Shop_Appearance, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"change shop_appearance_2",
                                                "unlock shop_appearance_2", "rewarded"}));
    EXPECT_EQ(UserDataHelper::SelectedSkinId(kSkinType::Shop_Appearance), 2);
    EXPECT_FALSE(look._mFrameRewardObject->ActiveSelf());
    EXPECT_EQ(look._mIconImage->sprite,
              PaxLib::SpriteResources::Of(e).Load("SkinIcons/shop_appearance2"));
    EXPECT_EQ(look._mBgImage->color, engine::Color::Rgb8(0xD2, 0xE9, 0xCF));
}

TEST_F(SkinModalTest, AVideoThatEndsEarlyOrNoneReadyChangesNothing) {
    SkinModal& m = Open();
    ads->rewarded.outcome = sdk::ScriptedAdMediationSdk::Outcome::ClosedEarly;
    TapTile(m, kSkinType::Shop_Appearance, 2);
    ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Rewarded, false);
    TapTile(m, kSkinType::Shop_Appearance, 2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(UserDataHelper::GetWatchedSkinRewardCount(kSkinType::Shop_Appearance, 2), 0);
    EXPECT_EQ(Tile(m, kSkinType::Shop_Appearance, 2)._mRewardCountText->Text(), "3");
}

TEST_F(SkinModalTest, ALockedKeyShowsTheLockAndNoPriceAndIgnoresTaps) {
    SkinModal& m = Open();
    UISkinIconController& key = Tile(m, kSkinType::Key, 2);
    EXPECT_EQ(key._mBgImage->sprite,
              PaxLib::SpriteResources::Of(e).Load(UISkinIconController::kLockSpritePath));
    EXPECT_FALSE(key._mIconImage->Owner().ActiveSelf());
    EXPECT_FALSE(key._mFrameCoinObject->ActiveSelf());
    EXPECT_FALSE(key._mFrameRewardObject->ActiveSelf());
    TapTile(m, kSkinType::Key, 2);
    EXPECT_TRUE(events.empty());
    // The owned key shows its picture.
    EXPECT_TRUE(Tile(m, kSkinType::Key, 1)._mIconImage->Owner().ActiveSelf());
}

TEST_F(SkinModalTest, TheCoinVideoPaysOneHundredOnlyWhenWatched) {
    SkinModal& m = Open();
    engine::SceneObject& button = Child(m.Owner(), "Panel/Footer/BtnCoinReward");
    ads->rewarded.outcome = sdk::ScriptedAdMediationSdk::Outcome::ClosedEarly;
    Tap(CentreOf(button));
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 0);
    EXPECT_TRUE(m.UserInteractionEnabled());
    ads->rewarded.outcome = sdk::ScriptedAdMediationSdk::Outcome::Watched;
    Tap(CentreOf(button));
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 100);
    EXPECT_EQ(events, (std::vector<std::string>{"coin rewarded"}));
    EXPECT_TRUE(m.UserInteractionEnabled());
    Tap(CentreOf(Child(m.Owner(), "Panel/Header/BtnClose")));
    Tap(CentreOf(Child(m.Owner(), "Panel/Header/BtnClose")));
    EXPECT_EQ(events, (std::vector<std::string>{"coin rewarded", "close"}));
}

TEST_F(SkinModalTest, TheHeadersTitleBalanceAndCloseButtonStandApart) {
    SkinModal& m = Open();
    struct Box {
        const char* name;
        float x0, x1, y0, y1;
    };
    std::vector<Box> boxes;
    for (const char* name : {"Title", "Balance", "BtnClose"}) {
        const auto corners = Child(m.Owner(), std::string("Panel/Header/") + name)
                                 .GetComponent<engine::RectTransform>()
                                 ->WorldCorners();
        Box b{name, 1e9f, -1e9f, 1e9f, -1e9f};
        for (const engine::Vec3& c : corners) {
            b.x0 = std::min(b.x0, c.x), b.x1 = std::max(b.x1, c.x);
            b.y0 = std::min(b.y0, c.y), b.y1 = std::max(b.y1, c.y);
        }
        boxes.push_back(b);
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
            EXPECT_FALSE(overlap) << a.name << " " << a.x0 << ".." << a.x1 << " and " << b.name
                                  << " " << b.x0 << ".." << b.x1;
        }
}

TEST_F(SkinModalTest, TheListScrollsWithAFinger) {
    SkinDataReader::UseDefaultCatalogue();
    SkinModal& m = Open();
    engine::RectTransform& content = *m._mListContentsTransform;
    const float before = content.AnchoredPosition().y;
    host.FingerDown(Screen({0, -300}));
    host.RunFrame();
    for (int i = 0; i < 20; ++i) {
        host.FingerMove(Screen({0, -300 + 30.0f * static_cast<float>(i + 1)}));
        host.RunFrame();
    }
    host.FingerUp(Screen({0, 300}));
    host.RunSeconds(1.0);
    EXPECT_GT(content.AnchoredPosition().y, before + 300);
    EXPECT_TRUE(events.empty());  // a drag is no tap
}

}  // namespace

namespace {

// Every tile's price tag lies inside the list: within its row, and, with the list dragged to its
// end, inside the viewport (the last row's "1200" included).
TEST_F(SkinModalTest, EveryPriceTagLiesInsideTheListEvenAtItsEnd) {
    SkinDataReader::UseDefaultCatalogue();
    SkinModal& m = Open();
    engine::RectTransform& content = *m._mListContentsTransform;
    const auto& view = *content.Owner().Parent()->GetComponent<engine::RectTransform>();
    const float viewHeight = view.LocalRect().height;
    // Drag the list up to its end and let it settle.
    const engine::Vec2 at = Screen(CentreOf(view.Owner()));
    host.FingerDown(at);
    host.RunFrame();
    for (int i = 1; i <= 60; ++i) {
        host.FingerMove(at + engine::Vec2{0, 120.0f * static_cast<float>(i)});
        host.RunFrame();
    }
    host.FingerUp(at + engine::Vec2{0, 7200});
    host.RunSeconds(2);
    EXPECT_NEAR(content.AnchoredPosition().y, content.SizeDelta().y - viewHeight, 1.0f);
    const float viewBottom = view.WorldCorners()[0].y;
    int tags = 0;
    for (const UISkinSectionController* section :
         m.Owner().GetComponentsInChildren<UISkinSectionController>())
        for (const auto& row : section->Rows()) {
            const float rowBottom = row->GetComponent<engine::RectTransform>()->WorldCorners()[0].y;
            for (const auto& tile : row->Icons())
                for (const char* tag : {"FrameCoin", "FrameReward"}) {
                    engine::Node* n = tile->Owner().GetNode().Find(tag);
                    if (n == nullptr || !n->Owner().ActiveInHierarchy()) continue;
                    const float bottom =
                        n->Owner().GetComponent<engine::RectTransform>()->WorldCorners()[0].y;
                    EXPECT_GE(bottom, rowBottom) << tile->Id();
                    ++tags;
                    if (&row == &section->Rows().back() && section == m.Sections().back().Get()) {
                        EXPECT_GE(bottom, viewBottom) << "the last row's tag of " << tile->Id();
                    }
                }
        }
    EXPECT_GT(tags, 20);
}

}  // namespace
