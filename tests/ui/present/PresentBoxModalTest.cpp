// The present box, the gauge screen and the promotion offer built from their templates.

#include "ui/present/PresentBoxModal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "support/UiSceneFixture.h"
#include "ui/present/PresentBoxGaugeModal.h"
#include "ui/skin/PromotionSkinModal.h"

namespace {

// Opens the present box and collects its events in counters, so tests can compare what was paid
// out with what was tapped.
class PresentBoxModalTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        // Skin 1 of the listed types starts out unlocked, so it is not among the skins still to be
        // won.
        for (kSkinType t : SkinData::sortSkinType)
            UserDataHelper::SetSkinStatus(t, 1, kSkinStatus::Unlock);
    }
    PresentBoxModal& Open() {
        auto* m =
            templates->CreateModal<PresentBoxModal>(AppData::kModalType::PresentBox, modalField);
        EXPECT_NE(m, nullptr);
        m->OnClose.Add([this] { ++closes; });
        // Coins are announced with null arguments and skins with their data, which is how the two
        // kinds of prize are told apart here.
        m->OnAddCoin.Add([this](const UISkinArgs* e) {
            EXPECT_EQ(e, nullptr);
            ++coinEvents;
        });
        m->OnUnlockSkin.Add([this](const UISkinArgs& e) { won.push_back(e.Data.Id); });
        m->OnRewarded.Add([this] { ++rewards; });
        m->Show();
        // Lets the entry animation finish, so that a test's first tap on a box is accepted.
        host.RunSeconds(0.5);
        return *m;
    }
    std::vector<UIPresentBoxIcon*> Boxes(PresentBoxModal& m) {
        return m.Owner().GetComponentsInChildren<UIPresentBoxIcon>();
    }
    void TapBox(UIPresentBoxIcon& box) { Tap(CentreOf(box.Owner())); }
    // Opens `n` closed boxes, one tap each, letting each flip finish.
    void OpenBoxes(PresentBoxModal& m, int n) {
        for (UIPresentBoxIcon* b : Boxes(m)) {
            if (n == 0) break;
            if (b->IsOpened()) continue;
            TapBox(*b);
            // Longer than the 0.4 s that a key's animation takes, so the next tap meets a settled
            // screen.
            host.RunSeconds(0.45);
            --n;
        }
    }
    void TapVideo(PresentBoxModal& m) { Tap(CentreOf(m._mBtnReward->Owner())); }

    int closes = 0, coinEvents = 0, rewards = 0;
    std::vector<int> won;
};

TEST_F(PresentBoxModalTest, WithEveryKeySkinOwnedTheNineBoxesHoldFiveHundredAndTwoHundredTen) {
    // With the key skins owned there is no skin left to offer, and the top prize becomes 500
    // coins: 500 + 210 in the other boxes = 710. The caption and icon for a new key are hidden to
    // match.
    for (const SkinData& k : SkinDataReader::GetDataWhereSkinType(kSkinType::Key))
        UserDataHelper::SetSkinStatus(kSkinType::Key, k.Id, kSkinStatus::Unlock);
    PresentBoxModal& m = Open();
    ASSERT_EQ(m.Presents().size(), 9u);
    int total = 0;
    for (const PresentData& p : m.Presents()) {
        EXPECT_EQ(p.Type, PresentData::kPresentType::Coin);
        total += p.Coin;
    }
    EXPECT_EQ(total, 710);
    EXPECT_EQ(m._mTopPrizeCoinText->Text(), "500");
    EXPECT_FALSE(m._mTextNewKey->Owner().ActiveSelf());
    EXPECT_FALSE(m._mTopPrizeIconImage->Owner().ActiveSelf());
}

TEST_F(PresentBoxModalTest, AnUnownedKeyIsInExactlyOneBoxAndWinningItWearsIt) {
    PresentBoxModal& m = Open();
    int skins = 0, coins = 0;
    for (const PresentData& p : m.Presents())
        if (p.Type == PresentData::kPresentType::Skin) {
            ++skins;
            EXPECT_EQ(p.SkinData.Type, kSkinType::Key);
            EXPECT_EQ(p.SkinData.Status, kSkinStatus::Lock);
        } else {
            coins += p.Coin;
        }
    EXPECT_EQ(skins, 1);
    // The skin takes the place of the 500 coins, while the remaining eight boxes still share 210.
    EXPECT_EQ(coins, 210);
    EXPECT_TRUE(m._mTextNewKey->Owner().ActiveSelf());
    // Refill until the skin comes out; the other boxes pay their coins.
    while (won.empty()) {
        // With the three keys used up, the video button is needed for a refill; the wait gives it
        // time to appear. The loop ends because one of the nine boxes holds the skin: in the worst
        // case it is the ninth, after two refills.
        if (m.UseKeyCount() == PresentBoxModal::kKeyCount) {
            host.RunSeconds(0.6);
            TapVideo(m);
        }
        OpenBoxes(m, 1);
    }
    ASSERT_EQ(won.size(), 1u);
    // Winning does more than unlock the skin: it also becomes the selected one of its type.
    EXPECT_EQ(UserDataHelper::SelectedSkinId(kSkinType::Key), won[0]);
    EXPECT_EQ(UserDataHelper::SkinStatus(kSkinType::Key, won[0]), kSkinStatus::Unlock);
}

// Above a banner's band (the modals' field 150 units short of the screen) the box's screen
// shrinks to stay whole: its ribbon and its bottom button lie inside the field.
TEST_F(PresentBoxModalTest, AboveABannersBandTheWholeScreenStaysInside) {
    auto* field = modalField->GetComponent<engine::RectTransform>();
    // Raises the field's lower edge by 150 units, leaving the banner's band free below it.
    field->SetOffsetMin({0, 150});
    PresentBoxModal& m = Open();
    host.RunSeconds(0.5);
    const auto fc = field->WorldCorners();
    for (const char* path : {"Panel/Content/Ribbon", "Panel/Content/DidOpen/BtnNotNow",
                             "Panel/Content/CanOpen/KeySlot1"}) {
        const auto c = Child(m.Owner(), path).GetComponent<engine::RectTransform>()->WorldCorners();
        // Corner 0 is the bottom left and corner 1 the top left, so these two checks bound the
        // element vertically. Half a unit is allowed for rounding.
        EXPECT_GE(c[0].y, fc[0].y - 0.5f) << path;
        EXPECT_LE(c[1].y, fc[1].y + 0.5f) << path;
    }
    // With the full field back, one frame is enough for the content to return to scale 1; the
    // shrinking follows the field's size while the modal is open.
    field->SetOffsetMin({0, 0});
    host.RunFrame();
    EXPECT_FLOAT_EQ(Child(m.Owner(), "Panel/Content").GetNode().LocalScale().x, 1.0f);
}

// "NEW KEY!" blinks, but never down to nearly invisible.
TEST_F(PresentBoxModalTest, TheNewKeyCaptionBlinksWithoutFadingOut) {
    PresentBoxModal& m = Open();
    ASSERT_TRUE(m._mTextNewKey->Owner().ActiveSelf());
    // The opacity just after the entry is the reference: the blink must drop below 80 % of it,
    // stay at or above 50 % and climb back to exactly this value.
    const float full = m._mTextNewKey->color.a;
    float least = full, most = 0;
    for (int i = 0; i < 180; ++i) {
        host.RunFrame();
        least = std::min(least, m._mTextNewKey->color.a);
        most = std::max(most, m._mTextNewKey->color.a);
    }
    EXPECT_LT(least, full * 0.8f);  // it does blink
    EXPECT_GE(least, full * 0.5f);
    EXPECT_FLOAT_EQ(most, full);
}

TEST_F(PresentBoxModalTest, TheFourthTapDoesNothingEvenDuringTheKeyAnimation) {
    PresentBoxModal& m = Open();
    std::vector<UIPresentBoxIcon*> boxes = Boxes(m);
    // The taps follow one another without waiting for the flips, so the fourth arrives while the
    // third key is still being animated.
    for (int i = 0; i < 3; ++i) TapBox(*boxes[static_cast<size_t>(i)]);
    const int balance = UserDataHelper::GetHasCoin();
    TapBox(*boxes[3]);  // the third key's copy is still growing
    EXPECT_FALSE(boxes[3]->IsOpened());
    EXPECT_EQ(UserDataHelper::GetHasCoin(), balance);
    // Three presents were taken from the nine. The rejected tap must not take another or change
    // the balance.
    EXPECT_EQ(m.Presents().size(), 6u);
    EXPECT_EQ(m._mKeyImages[2]->sprite, m.KeyOffSprite);
}

TEST_F(PresentBoxModalTest, TheCloseButtonComesThreeSecondsAfterTheLastKey) {
    PresentBoxModal& m = Open();
    OpenBoxes(m, 2);
    TapBox(*Boxes(m)[2]);
    // Counted from the third tap, 0.35 s is just before the end of the key animation at 0.4 s. The
    // boxes' container must still be in place.
    host.RunSeconds(0.35);
    EXPECT_FALSE(m._mDidOpenContainerObject->ActiveSelf());
    host.RunSeconds(0.1);  // the third key's animation ends 0.4 s after the tap
    ASSERT_TRUE(m._mDidOpenContainerObject->ActiveSelf());
    EXPECT_FALSE(m._mCanOpenContainerObject->ActiveSelf());
    EXPECT_TRUE(m._mBtnReward->Owner().ActiveSelf());
    EXPECT_FALSE(m._mBtnNotNow->Owner().ActiveSelf());
    // The close button is due at 0.4 + 3 = 3.4 s. This step reaches 3.3 s, where it is still
    // hidden, and the next one reaches 3.45 s, where it shows.
    host.RunSeconds(2.85);
    EXPECT_FALSE(m._mBtnNotNow->Owner().ActiveSelf());
    host.RunSeconds(0.15);
    EXPECT_TRUE(m._mBtnNotNow->Owner().ActiveSelf());
    Tap(CentreOf(m._mBtnNotNow->Owner()));
    EXPECT_EQ(closes, 1);
}

TEST_F(PresentBoxModalTest, NineBoxesTakeTwoVideosAndLeaveOnlyClose) {
    PresentBoxModal& m = Open();
    OpenBoxes(m, 3);
    // Nine boxes at three keys a round need three rounds, and so two refills between them.
    for (int video = 0; video < 2; ++video) {
        host.RunSeconds(0.3);
        TapVideo(m);
        // The refill takes effect at once: no key counts as used, the key images are lit again and
        // the boxes can be tapped.
        EXPECT_EQ(m.UseKeyCount(), 0);
        EXPECT_EQ(m._mKeyImages[0]->sprite, m.KeyOnSprite);
        EXPECT_TRUE(m._mCanOpenContainerObject->ActiveSelf());
        // The refill also cancels the delayed close button that the third key had scheduled;
        // otherwise it would turn up in the middle of the new round.
        EXPECT_FALSE(m.NotNowPending());
        OpenBoxes(m, 3);
    }
    EXPECT_EQ(rewards, 2);
    // A box raises either the coin event or the skin event, so together they must come to nine.
    EXPECT_EQ(coinEvents + static_cast<int>(won.size()), 9);
    host.RunSeconds(0.5);
    EXPECT_FALSE(m._mBtnReward->Owner().ActiveSelf());
    ASSERT_TRUE(m._mBtnNotNow->Owner().ActiveSelf());
    EXPECT_EQ(m._mBtnNotNowText->Text(), "<b>CLOSE</b>");
    // With no box left there is nothing to refill, so the close button moves up to the height of
    // the hidden video button.
    EXPECT_FLOAT_EQ(m._mBtnNotNow->GetNode().Position().y, m._mBtnReward->GetNode().Position().y);
}

TEST_F(PresentBoxModalTest, AnOpenedCardTurnsOverAndShowsItsCoins) {
    for (const SkinData& k : SkinDataReader::GetDataWhereSkinType(kSkinType::Key))
        UserDataHelper::SetSkinStatus(kSkinType::Key, k.Id, kSkinStatus::Unlock);
    PresentBoxModal& m = Open();
    // Read before the tap, because opening a box removes the present from the list. The tap is on
    // the box at index 4, yet it receives the first present: prizes follow the order of opening,
    // not the position of the box.
    const int amount = m.Presents().front().Coin;
    UIPresentBoxIcon& box = *Boxes(m)[4];
    TapBox(box);
    EXPECT_TRUE(box._mParticle->IsPlaying());
    // The button is switched off with the tap itself, so a card that is still turning cannot be
    // opened twice.
    EXPECT_FALSE(box._mBtn->interactable);
    EXPECT_FALSE(box._mAcquireContainerObject->ActiveSelf());
    host.RunSeconds(0.25);  // past edge-on
    // The prize side appears only after the card has passed 90 degrees; before that the tap has
    // started the particles but shows no prize.
    EXPECT_TRUE(box._mAcquireContainerObject->ActiveSelf());
    host.RunSeconds(0.5);
    EXPECT_NEAR(box._mBgImage->GetNode().EulerAngles().y, 180, 0.5f);
    EXPECT_EQ(box._mCoinText->Text(), "<b>" + std::to_string(amount) + "</b>");
    EXPECT_EQ(UserDataHelper::GetHasCoin(), amount);
    EXPECT_EQ(coinEvents, 1);
}

// --- The gauge screen ---------------------------------------------------------------------------

class PresentBoxGaugeModalTest : public UiSceneFixture {
protected:
    PresentBoxGaugeModal& Open(int from, int to) {
        auto* m = templates->CreateModal<PresentBoxGaugeModal>(AppData::kModalType::PresentBoxGauge,
                                                               modalField);
        EXPECT_NE(m, nullptr);
        m->OnNext.Add([this] { ++nexts; });
        m->OnOpen.Add([this] { ++opens; });
        // Set before Show so that the first frame already displays the starting percentage.
        m->SetPercentage(from, to);
        m->Show();
        host.RunFrame();
        return *m;
    }
    int nexts = 0, opens = 0;
};

// The title's letters stand as the font sets the words: no two overlap, letters of a word close
// together, one space's width between the words, the whole centred.
TEST_F(PresentBoxGaugeModalTest, TheTitleLettersAreSetByTheFontsAdvances) {
    PresentBoxGaugeModal& m = Open(40, 55);
    host.RunSeconds(2);
    // Horizontal extent of one drawn letter in world units, kept with its text for the failure
    // messages.
    struct Ink {
        float left, right;
        std::string letter;
    };
    std::vector<Ink> inks;
    // The limits below are fractions of this size, for example 0.15 * 90 = 13.5 units.
    const float em = 90;
    for (const engine::Label* l :
         Child(m.Owner(), "Panel/Title").GetComponentsInChildren<engine::Label>()) {
        const auto& chars = l->Layout().characters;
        // The title is built from one label per letter, which is why it can be animated letter by
        // letter and why spacing has to be checked across labels.
        ASSERT_EQ(chars.size(), 1u) << l->Text();
        const float x = l->GetNode().Position().x;
        inks.push_back({x + chars[0].quad.x, x + chars[0].quad.XMax(), l->Text()});
    }
    ASSERT_EQ(inks.size(), 10u);
    // Sorted from left to right so that neighbours in the list are neighbours on screen, whatever
    // the order of the children.
    std::sort(inks.begin(), inks.end(), [](const Ink& a, const Ink& b) { return a.left < b.left; });
    for (size_t i = 1; i < inks.size(); ++i) {
        const float gap = inks[i].left - inks[i - 1].right;
        // The first word has seven letters, indices 0 to 6, so the step into index 7 crosses the
        // space. There the gap must be 13.5 to 45 units; inside a word it may be -0.9 to 18.
        const bool words = i == 7;  // "T" | "B"
        EXPECT_GE(gap, words ? 0.15f * em : -0.01f * em) << inks[i - 1].letter << inks[i].letter;
        EXPECT_LE(gap, words ? 0.5f * em : 0.2f * em) << inks[i - 1].letter << inks[i].letter;
    }
    const float centre = Child(m.Owner(), "Panel/Title").GetNode().Position().x;
    EXPECT_NEAR((inks.front().left + inks.back().right) / 2, centre, 0.1f * em);
}

TEST_F(PresentBoxGaugeModalTest, AFullGaugeOffersOnlyTheOpenButton) {
    PresentBoxGaugeModal& m = Open(90, 100);
    EXPECT_TRUE(m._mBtnOpenObject->ActiveSelf());
    EXPECT_FALSE(m._mBtnNextObject->ActiveSelf());
    // The cover shows what is still missing: 1 - 90 / 100 = 0.1.
    EXPECT_FLOAT_EQ(m._mImageBoxCover->fillAmount, 0.1f);
    // Lets the entry finish first. Of the two taps that follow, the second must raise nothing.
    host.RunSeconds(0.4);
    Tap(CentreOf(*m._mBtnOpenObject));
    Tap(CentreOf(*m._mBtnOpenObject));
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(nexts, 0);
}

TEST_F(PresentBoxGaugeModalTest, FortyToFiftyFiveCountsUpInOneSecondAfterTheTitle) {
    PresentBoxGaugeModal& m = Open(40, 55);
    EXPECT_FALSE(m._mBtnOpenObject->ActiveSelf());
    EXPECT_TRUE(m._mBtnNextObject->ActiveSelf());
    EXPECT_EQ(m._mTextPercentage->Text(), "40%");
    // Each title letter takes 0.1 s, so the count can start only after the entry and the number of
    // letters times 0.1 s.
    const float letters = static_cast<float>(m._mBoundAnimationObjects.size()) * 0.1f;
    ASSERT_GT(letters, 0);
    host.RunSeconds(0.3 + letters - 0.05);  // the show, then the letters
    EXPECT_EQ(m._mTextPercentage->Text(), "40%");
    EXPECT_EQ(haptics->Count(sdk::HapticPattern::NotificationWarning), 0u);
    // Steps from 0.05 s before the start of the count to 0.05 s after it. The single haptic
    // warning marks that moment.
    host.RunSeconds(0.1);
    EXPECT_EQ(haptics->Count(sdk::HapticPattern::NotificationWarning), 1u);
    // About 0.55 s into the one-second count, so the text must lie strictly between the two ends.
    // The next step goes past the end.
    host.RunSeconds(0.5);
    EXPECT_NE(m._mTextPercentage->Text(), "40%");
    EXPECT_NE(m._mTextPercentage->Text(), "55%");
    host.RunSeconds(0.55);
    EXPECT_EQ(m._mTextPercentage->Text(), "55%");
    // 1 - 55 / 100 = 0.45 of the box remains covered.
    EXPECT_NEAR(m._mImageBoxCover->fillAmount, 0.45f, 1e-4f);
    Tap(CentreOf(*m._mBtnNextObject));
    EXPECT_EQ(nexts, 1);
}

// --- The promotion ------------------------------------------------------------------------------

class PromotionSkinModalTest : public UiSceneFixture {};

TEST_F(PromotionSkinModalTest, ThePartsPopInAndNotNowComesLast) {
    auto* m =
        templates->CreateModal<PromotionSkinModal>(AppData::kModalType::PromotionSkin, modalField);
    ASSERT_NE(m, nullptr);
    int buys = 0;
    m->OnBuy.Add([&] { ++buys; });
    // The skin is set before Show, and its icon must be loaded by this call alone.
    m->SetSkinData(*SkinDataReader::GetData(kSkinType::Caps, 2));
    EXPECT_NE(m->_mIconImage->sprite, nullptr);
    m->Show();
    host.RunFrame();
    const size_t n = m->_mBoundAnimationObjects.size();
    ASSERT_GE(n, 3u);
    // The parts start at scale 0 and are brought in one after another.
    EXPECT_EQ(m->_mBoundAnimationObjects[1]->GetNode().LocalScale().x, 0);
    EXPECT_FALSE(m->_mBtnNotNowObject->ActiveSelf());
    // The parts follow each other 0.1 s apart after an entry of 0.3 s. With three parts the button
    // is due at 0.6 s, so it is checked about 0.05 s before and after that time.
    host.RunSeconds(0.3 + 0.1 * static_cast<double>(n) - 0.05);  // the entry, then the parts
    EXPECT_FALSE(m->_mBtnNotNowObject->ActiveSelf());
    host.RunSeconds(0.1);
    EXPECT_TRUE(m->_mBtnNotNowObject->ActiveSelf());
    host.RunSeconds(0.3);
    // Once the last part has settled, each must be back at the scale recorded for it, which need
    // not be 1.
    for (size_t i = 0; i < n; ++i)
        EXPECT_NEAR(m->_mBoundAnimationObjects[i]->GetNode().LocalScale().x,
                    m->_mBoundAnimationOrginScales[i].x, 1e-4f);
    Tap(CentreOf(Child(m->Owner(), "Panel/BtnBuy")));
    EXPECT_EQ(buys, 1);
}

}  // namespace
