/*
 * Pins down how the game's progress accessors translate between stored integers and the values the
 * game sees. Tables of cases put a raw value under a key and call the reader, or call a writer and
 * look at the raw value, so the key names and number formats of existing saves are fixed here as
 * well. The fixture supplies the store, which the tests reach through Store() while the accessors
 * find it on their own. The last test swaps the installed store to show that the accessors keep no
 * copy.
 */
#include "progress/UserDataHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/FreshStore.h"
#include "support/TestStartup.h"

namespace {

class UserDataHelperTest : public FreshStore {};

// A stored value: an integer, or a text where the store should hold a number.
struct Stored {
    // If neither member is set, Put writes nothing. The table below sets one of the two in each
    // row.
    std::optional<int32_t> number;
    const char* text = nullptr;
};

// Writes through the global store, the same one the accessors are expected to use, and not through
// a pointer kept by the test.
void Put(std::string_view key, const Stored& value) {
    if (value.number) engine::Prefs::Global().SetInt(key, *value.number);
    if (value.text) engine::Prefs::Global().SetString(key, value.text);
}

// The readers return bool, int or an enum; turning the results into int lets one table hold them
// all. A true flag is 1, and the treasure None is -1.
struct ReaderCase {
    const char* name;
    std::string key;
    std::function<int()> read;
    int whenAbsent;
    std::vector<std::pair<Stored, int>> stored;
};

}  // namespace

TEST_F(UserDataHelperTest, EachReaderFollowsItsOwnRuleForAbsentAndOddValues) {
    // The text "1" would count as set if it were converted to a number, so it shows that a reader
    // goes by the stored type and falls back to its value for an absent key.
    const Stored text{std::nullopt, "1"};
    // Flags are true for exactly 1, so 2 and -1 read as not set, and IsFirstPlay is the opposite
    // of its flag. Coins and reward counts turn negatives into 0, the percentage is held to 0..100
    // (130 reads as 100), and a skin id below 1 becomes 1. Skin status is passed through without a
    // range check: a stored 5 comes back as 5.
    const std::vector<ReaderCase> cases = {
        {"IsClear",
         "is_clear_3",
         [] { return UserDataHelper::IsClear(3); },
         0,
         {{{1}, 1}, {{0}, 0}, {{2}, 0}, {{-1}, 0}, {text, 0}}},
        {"IsFirstPlay",
         "already_play_3",
         [] { return UserDataHelper::IsFirstPlay(3); },
         1,
         {{{1}, 0}, {{0}, 1}, {{2}, 1}, {text, 1}}},
        {"GetHasCoin",
         "has_coin",
         [] { return UserDataHelper::GetHasCoin(); },
         0,
         {{{30}, 30}, {{INT_MAX}, INT_MAX}, {{-1}, 0}, {{INT_MIN}, 0}, {text, 0}}},
        {"GetPresentBoxPercentage",
         "present_box_percentage",
         [] { return UserDataHelper::GetPresentBoxPercentage(); },
         0,
         {{{45}, 45},
          {{100}, 100},
          {{130}, 100},
          {{INT_MAX}, 100},
          {{-1}, 0},
          {{INT_MIN}, 0},
          {text, 0}}},
        {"SelectedSkinId",
         "skin_hair_color",
         [] { return UserDataHelper::SelectedSkinId(kSkinType::Hair_Color); },
         1,
         {{{4}, 4}, {{0}, 1}, {{INT_MIN}, 1}, {{INT_MAX}, INT_MAX}, {text, 1}}},
        {"SkinStatus",
         "skin_key7",
         [] { return static_cast<int>(UserDataHelper::SkinStatus(kSkinType::Key, 7)); },
         0,
         {{{1}, 1}, {{0}, 0}, {{5}, 5}, {text, 0}}},
        {"GetWatchedSkinRewardCount",
         "wsrc_shop_appearance3",
         [] { return UserDataHelper::GetWatchedSkinRewardCount(kSkinType::Shop_Appearance, 3); },
         0,
         {{{2}, 2}, {{-3}, 0}, {{INT_MIN}, 0}, {text, 0}}},
        {"AlreadyShowPromotionSkinModal",
         "already_show_promotion_skin_modal",
         [] { return UserDataHelper::AlreadyShowPromotionSkinModal(); },
         0,
         {{{1}, 1}, {{2}, 0}, {{0}, 0}, {text, 0}}},
        {"GetSelectedKeyChainHeadType",
         "selected_kc_head_type",
         [] { return static_cast<int>(UserDataHelper::GetSelectedKeyChainHeadType()); },
         -1,
         {{{7}, 7}, {{0}, 0}, {text, -1}}},
    };
    for (const ReaderCase& c : cases) {
        Store().DeleteAll();
        EXPECT_EQ(c.read(), c.whenAbsent) << c.name << " with no " << c.key;
        for (const auto& [value, expected] : c.stored) {
            // Clearing before each value keeps a number or text from the previous row from being
            // read in place of this one.
            Store().DeleteAll();
            Put(c.key, value);
            EXPECT_EQ(c.read(), expected)
                << c.name << " with " << c.key << " = "
                << (value.text ? std::string("text ") + value.text : std::to_string(*value.number));
        }
    }
}

TEST_F(UserDataHelperTest, AFreshStoreReadsAsANewPlayer) {
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 0);
    EXPECT_EQ(UserDataHelper::GetPresentBoxPercentage(), 0);
    // The casts walk through the skin types by number, 0 to 5. Each must start with skin 1
    // selected but with the status of ids 1 to 12, that one included, still Lock.
    for (int type = 0; type <= 5; ++type) {
        const auto skinType = static_cast<kSkinType>(type);
        EXPECT_EQ(UserDataHelper::SelectedSkinId(skinType), 1);
        for (int id = 1; id <= 12; ++id) {
            EXPECT_EQ(UserDataHelper::SkinStatus(skinType, id), kSkinStatus::Lock);
        }
    }
    for (int stage = 1; stage <= 30; ++stage) {
        EXPECT_FALSE(UserDataHelper::IsClear(stage));
        EXPECT_TRUE(UserDataHelper::IsFirstPlay(stage));
    }
    EXPECT_FALSE(UserDataHelper::AlreadyShowPromotionSkinModal());
    EXPECT_EQ(UserDataHelper::GetSelectedKeyChainHeadType(), AppData::kTreasure::None);
}

// Looks at the raw stored value instead of calling the matching reader, so a writer and a reader
// that were wrong in the same way could not hide each other.
TEST_F(UserDataHelperTest, SettersStoreIntegersUnderTheirKeys) {
    struct Case {
        const char* name;
        std::function<void()> write;
        std::string key;
        int32_t stored;
    };
    // The percentage is stored as given: 130 stays 130 in the store, and only the reader cuts it
    // to 100. Lock is written as an explicit 0, not by removing the key.
    const std::vector<Case> cases = {
        {"SetIsClear", [] { UserDataHelper::SetIsClear(12); }, "is_clear_12", 1},
        {"AlreadyPlay", [] { UserDataHelper::AlreadyPlay(12); }, "already_play_12", 1},
        {"SetPresentBoxPercentage", [] { UserDataHelper::SetPresentBoxPercentage(130); },
         "present_box_percentage", 130},
        {"SetSelectedSkinId", [] { UserDataHelper::SetSelectedSkinId(kSkinType::Caps, 3); },
         "skin_caps", 3},
        {"SetSkinStatus",
         [] { UserDataHelper::SetSkinStatus(kSkinType::Key, 7, kSkinStatus::Unlock); }, "skin_key7",
         1},
        {"SetSkinStatus Lock",
         [] { UserDataHelper::SetSkinStatus(kSkinType::Tops, 2, kSkinStatus::Lock); }, "skin_tops2",
         0},
        {"SetAlreadyShowPromotionSkinModal",
         [] { UserDataHelper::SetAlreadyShowPromotionSkinModal(); },
         "already_show_promotion_skin_modal", 1},
        {"SetSelectedKeyChainHeadType",
         [] { UserDataHelper::SetSelectedKeyChainHeadType(AppData::kTreasure::Cat); },
         "selected_kc_head_type", 7},
    };
    for (const Case& c : cases) {
        Store().DeleteAll();
        // A text left under the key is replaced by the number.
        Store().SetString(c.key, "stale");
        c.write();
        EXPECT_FALSE(Store().IsString(c.key)) << c.name;
        // None of the cases stores -999, so getting it back would mean that the key is missing.
        EXPECT_EQ(Store().GetInt(c.key, -999), c.stored) << c.name;
    }
}

// Each case starts from an empty store; a balance of nullopt leaves the key absent, which counts
// as 0.
TEST_F(UserDataHelperTest, AddHasCoinFloorsAtZeroAndStopsAtTheTop) {
    struct Case {
        std::optional<int32_t> balance;
        int add;
        int32_t expected;
    };
    // The sum must not wrap around: INT_MAX - 5 plus 10 stops at INT_MAX, and 0 plus INT_MIN ends
    // at 0. The stored balance is raised to 0 before the amount is added, so -100 plus 50 gives 50
    // and not 0.
    const Case cases[] = {
        {std::nullopt, 15, 15},
        {30, -50, 0},
        {30, -30, 0},
        {30, -29, 1},
        {100, 0, 100},
        {20, 4, 24},
        {INT_MAX - 5, 10, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {0, INT_MIN, 0},
        // A negative stored balance reads as 0.
        {-100, INT_MIN, 0},
        {-100, 50, 50},
        {INT_MIN, 150, 150},
    };
    for (const Case& c : cases) {
        Store().DeleteAll();
        if (c.balance) Store().SetInt("has_coin", *c.balance);
        UserDataHelper::AddHasCoin(c.add);
        // The fallback of -1 can't be mistaken for a balance, so the rows that expect 0 also prove
        // that a 0 was written.
        EXPECT_EQ(Store().GetInt("has_coin", -1), c.expected)
            << (c.balance ? std::to_string(*c.balance) : "absent") << " + " << c.add;
    }
}

TEST_F(UserDataHelperTest, IncrementWatchedSkinRewardCountsUpFromTheStoredValue) {
    EXPECT_EQ(UserDataHelper::IncrementWatchedSkinReward(kSkinType::Shop_Appearance, 3), 1);
    EXPECT_EQ(UserDataHelper::IncrementWatchedSkinReward(kSkinType::Shop_Appearance, 3), 2);
    EXPECT_EQ(Store().GetInt("wsrc_shop_appearance3"), 2);
    // Id 3 has been counted twice by now, and id 2 must not see that: the id is part of the key.
    EXPECT_EQ(UserDataHelper::GetWatchedSkinRewardCount(kSkinType::Shop_Appearance, 2), 0);
    // At the top of the int range the count stays where it is instead of overflowing.
    Store().SetInt("wsrc_shop_appearance2", INT_MAX);
    EXPECT_EQ(UserDataHelper::IncrementWatchedSkinReward(kSkinType::Shop_Appearance, 2), INT_MAX);
}

TEST_F(UserDataHelperTest, ReadsTheStoreEveryTime) {
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 0);
    Store().SetInt("has_coin", 42);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 42);
    UserDataHelper::AddHasCoin(8);
    // Changed behind the accessors' back after a write of their own: a balance remembered from
    // AddHasCoin would read 50 here, not 7.
    Store().SetInt("has_coin", 7);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 7);

    // Reads and writes follow whichever store is installed.
    engine::Prefs other;
    other.SetInt("has_coin", 500);
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.prefs = &other; });
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 500);
    UserDataHelper::SetIsClear(4);
    // The startup points at a local variable, so it has to let go of it before the test returns.
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.prefs = nullptr; });
    EXPECT_EQ(other.GetInt("is_clear_4"), 1);
    // Stage 4 was marked clear in the other store only, so the store read from now on doesn't know
    // about it.
    EXPECT_FALSE(UserDataHelper::IsClear(4));
}
