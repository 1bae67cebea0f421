/*
 * Pins down the text of the storage keys and of the type names they are built from. The expected
 * keys are written out in full, so a change to a prefix, a separator or an enumerator's name fails
 * here. The remaining tests check that selection keys stay apart from status keys, and that enum
 * values without a name still give usable text.
 */
#include "progress/GameSaveKeys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "progress/paxlib/LibSaveKeys.h"
#include "progress/paxlib/UserDataConst.h"

TEST(GameSaveKeys, BuildsEveryKeyFamily) {
    struct Case {
        std::string built;
        const char* expected;
    };
    // Skin keys use the lower-case type name, and a status key adds the id with no separator:
    // "skin_key" and 7 give "skin_key7". The constants are wrapped in std::string to fit the Case
    // field.
    const Case cases[] = {
        {GameSaveKeys::IsClear(12), "is_clear_12"},
        {GameSaveKeys::IsClear(1), "is_clear_1"},
        {GameSaveKeys::AlreadyPlay(305), "already_play_305"},
        {GameSaveKeys::SelectedSkin(kSkinType::Caps), "skin_caps"},
        {GameSaveKeys::SelectedSkin(kSkinType::Hair_Color), "skin_hair_color"},
        {GameSaveKeys::SelectedSkin(kSkinType::Beards), "skin_beards"},
        {GameSaveKeys::SelectedSkin(kSkinType::Tops), "skin_tops"},
        {GameSaveKeys::SelectedSkin(kSkinType::Shop_Appearance), "skin_shop_appearance"},
        {GameSaveKeys::SelectedSkin(kSkinType::Key), "skin_key"},
        {GameSaveKeys::SkinStatus(kSkinType::Key, 7), "skin_key7"},
        {GameSaveKeys::SkinStatus(kSkinType::Hair_Color, 12), "skin_hair_color12"},
        {GameSaveKeys::WatchedSkinRewardCount(kSkinType::Shop_Appearance, 3),
         "wsrc_shop_appearance3"},
        {std::string(GameSaveKeys::HasCoin), "has_coin"},
        {std::string(GameSaveKeys::PresentBoxPercentage), "present_box_percentage"},
        {std::string(GameSaveKeys::AlreadyShowPromotionSkinModal),
         "already_show_promotion_skin_modal"},
        {std::string(GameSaveKeys::SelectedKeyChainHeadType), "selected_kc_head_type"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

// A status key is a selection key with digits on the end, so the two could only meet if a
// selection key itself ended in a digit.
TEST(GameSaveKeys, SelectionAndStatusKeysNeverCollide) {
    for (int type = 0; type <= 5; ++type) {
        const std::string selected = GameSaveKeys::SelectedSkin(static_cast<kSkinType>(type));
        // The cast is needed because isdigit has undefined behaviour for a negative char.
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(selected.back()))) << selected;
        for (int other = 0; other <= 5; ++other) {
            // Ids from 0 to 120 cover one, two and three digits.
            for (int id = 0; id <= 120; ++id) {
                EXPECT_NE(selected, GameSaveKeys::SkinStatus(static_cast<kSkinType>(other), id));
            }
        }
    }
}

TEST(UserDataConstExt, NamesEachCounterKey) {
    using CountType = PaxLib::UserDataConst::CountType;
    EXPECT_EQ(PaxLib::UserDataConstExt::PrefKeyString(CountType::GamePlay), "udcgp");
    EXPECT_EQ(PaxLib::UserDataConstExt::PrefKeyString(CountType::VideoView), "udcvv");
    EXPECT_EQ(PaxLib::UserDataConstExt::PrefKeyString(CountType::Share), "udcs");
    EXPECT_EQ(PaxLib::UserDataConstExt::PrefKeyString(CountType::RankingCheck), "udcrc");
    // A value outside the four stays distinct from them instead of reading past the list.
    EXPECT_EQ(PaxLib::UserDataConstExt::PrefKeyString(static_cast<CountType>(7)), "udc7");
}

TEST(SkinTypes, NamesInStoredForm) {
    EXPECT_EQ(SkinTypeName(kSkinType::Shop_Appearance), "Shop_Appearance");
    EXPECT_EQ(SkinTypeLowerName(kSkinType::Hair_Color), "hair_color");
    // A value with no enumerator gives its number as text, so 9 becomes "9".
    EXPECT_EQ(SkinTypeLowerName(static_cast<kSkinType>(9)), "9");
    EXPECT_EQ(SkinUnlockTypeLowerName(kSkinUnlockType::Present_Box), "present_box");
    EXPECT_EQ(SkinUnlockTypeName(kSkinUnlockType::Coin), "Coin");
}
