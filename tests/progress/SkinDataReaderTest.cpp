/*
 * Exercises the join of two sources: a catalogue given as JSON text, which says what skins exist
 * and what they cost, and the user data store, which says what is unlocked and selected. Tests
 * install a catalogue, write state through UserDataHelper and then read the combined SkinData
 * back. Both sources are global, so the fixture resets them around each test. The later tests feed
 * in damaged catalogues and check three things: which skins survive, what is logged, and that the
 * stored state is untouched.
 */
#include "progress/SkinDataReader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "progress/UISkinArgs.h"
#include "progress/UserDataHelper.h"
#include "support/FreshStore.h"
#include "support/LogCapture.h"

namespace {

// Two or three skins per category; caps 3 and hair colour 1 use the text forms of numbers.
constexpr const char* kFixture = R"([
  {"type_id": 0, "id": 1, "color": "", "bg_color": "#FFFFFF", "price": 0},
  {"type_id": 0, "id": 2, "color": "", "bg_color": "#FFE8C2", "price": 600},
  {"type_id": 0, "id": 3, "color": "", "bg_color": "#FFE8C2", "price": "300"},
  {"type_id": "1", "id": "1", "color": "#4A3222", "bg_color": "#F3E1D8", "price": 0},
  {"type_id": 1, "id": 2, "color": "#FF000080", "bg_color": "#F3E1D8", "price": 50},
  {"type_id": 1, "id": 4, "color": "no colour", "bg_color": "bad", "price": 80},
  {"type_id": 2, "id": 1, "color": "", "bg_color": "#E7D8C9", "price": 0},
  {"type_id": 2, "id": 2, "color": "", "bg_color": "#E7D8C9", "price": 400},
  {"type_id": 3, "id": 1, "color": "#3B6EA5", "bg_color": "#D6E6F2", "price": 0},
  {"type_id": 3, "id": 2, "color": "", "bg_color": "#D6E6F2", "price": 450},
  {"type_id": 4, "id": 1, "color": "", "bg_color": "#DCEFD9", "price": 0},
  {"type_id": 4, "id": 2, "color": "", "bg_color": "#DCEFD9", "price": 3},
  {"type_id": 5, "id": 1, "color": "", "bg_color": "#FFF1B8", "price": 0},
  {"type_id": 5, "id": 2, "color": "", "bg_color": "#FFF1B8", "price": 0}
])";

// Two sound elements to place on either side of a faulty one, which shows whether reading goes on
// after the fault. On its own, the first also serves as valid JSON that is not an array.
constexpr const char* kCap1 =
    R"({"type_id": 0, "id": 1, "color": "", "bg_color": "#FFF", "price": 0})";
constexpr const char* kCap2 =
    R"({"type_id": 0, "id": 2, "color": "", "bg_color": "#FFF", "price": 9})";

class SkinDataReaderTest : public FreshStore {
protected:
    void SetUp() override {
        FreshStore::SetUp();
        SkinDataReader::UseCatalogueText(kFixture);
    }
    // The catalogue choice is static and would outlast this fixture, so it is put back before the
    // store is torn down, in the reverse order of SetUp.
    void TearDown() override {
        SkinDataReader::UseDefaultCatalogue();
        FreshStore::TearDown();
    }

    // What start-up does on every launch.
    static void UnlockDefaultSkins() {
        // Id 1 costs 0 in each category of the fixture. Left locked, it would be offered even for
        // a balance of 0.
        for (const kSkinType type : SkinData::sortSkinType) {
            UserDataHelper::SetSkinStatus(type, 1, kSkinStatus::Unlock);
        }
    }

    // Reduces the catalogue to type and id pairs so that a whole result can be compared at once.
    // Within a category the catalogue order is kept; the tests that use it expect caps alone, so
    // the order of the categories does not matter to them.
    static std::vector<std::pair<kSkinType, int>> Listed() {
        std::vector<std::pair<kSkinType, int>> listed;
        for (const auto& [type, list] : SkinDataReader::GetAllData()) {
            for (const SkinData& skin : list) listed.emplace_back(type, skin.Id);
        }
        return listed;
    }
};

using TypeId = std::pair<kSkinType, int>;

}  // namespace

TEST_F(SkinDataReaderTest, JoinsACatalogueEntryWithTheStoredState) {
    // Status and selection are stored separately, so both have to be written for the skin to come
    // back unlocked and selected.
    UserDataHelper::SetSkinStatus(kSkinType::Caps, 3, kSkinStatus::Unlock);
    UserDataHelper::SetSelectedSkinId(kSkinType::Caps, 3);
    const auto cap = SkinDataReader::GetData(kSkinType::Caps, 3);
    ASSERT_TRUE(cap.has_value());
    EXPECT_EQ(cap->Type, kSkinType::Caps);
    EXPECT_EQ(cap->Id, 3);
    // The fixture holds this price as the text "300".
    EXPECT_EQ(cap->Price, 300);
    EXPECT_EQ(cap->Status, kSkinStatus::Unlock);
    EXPECT_TRUE(cap->Selected);
    EXPECT_EQ(cap->UnlockType, kSkinUnlockType::Coin);
    // Caps 3 has an empty "color", which leaves UseColor false and the colour at its default
    // value.
    EXPECT_FALSE(cap->UseColor);
    EXPECT_EQ(cap->Color, engine::Color{});
    // The green part of #FFE8C2 is 0xE8, or 232, giving about 0.91.
    EXPECT_FLOAT_EQ(cap->BgColor.g, 0xE8 / 255.0f);

    const auto otherCap = SkinDataReader::GetData(kSkinType::Caps, 2);
    ASSERT_TRUE(otherCap.has_value());
    // Nothing was stored for caps 2, and a skin without a stored status counts as locked.
    EXPECT_EQ(otherCap->Status, kSkinStatus::Lock);
    EXPECT_FALSE(otherCap->Selected);

    const UISkinArgs args(*cap);
    EXPECT_EQ(args.Data.Id, 3);
}

TEST_F(SkinDataReaderTest, ReadsColoursWithWhiteForTextThatIsNoColour) {
    const auto halfRed = SkinDataReader::GetData(kSkinType::Hair_Color, 2);
    ASSERT_TRUE(halfRed.has_value());
    EXPECT_TRUE(halfRed->UseColor);
    EXPECT_FLOAT_EQ(halfRed->Color.r, 1.0f);
    EXPECT_FLOAT_EQ(halfRed->Color.g, 0.0f);
    // The last two of eight digits are the alpha: 0x80 is 128, so about half transparent.
    EXPECT_FLOAT_EQ(halfRed->Color.a, 128 / 255.0f);

    const auto odd = SkinDataReader::GetData(kSkinType::Hair_Color, 4);
    ASSERT_TRUE(odd.has_value());
    // UseColor depends on the text being non-empty, not on its being readable, so "no colour"
    // still sets it and white is used.
    EXPECT_TRUE(odd->UseColor);
    EXPECT_EQ(odd->Color, engine::Color::White());
    // "bad" consists of hex digits but has no leading #, so it does not count as a colour.
    EXPECT_EQ(odd->BgColor, engine::Color::White());

    const auto textForms = SkinDataReader::GetData(kSkinType::Hair_Color, 1);
    ASSERT_TRUE(textForms.has_value());
    // Six digits leave the alpha at 1. This entry also gives its type and id as the text "1".
    EXPECT_FLOAT_EQ(textForms->Color.a, 1.0f);
}

TEST_F(SkinDataReaderTest, FindsSkinsByCategoryAndId) {
    EXPECT_FALSE(SkinDataReader::GetData(kSkinType::Key, 99).has_value());
    // Id 4 exists among the hair colours but not among the caps, so the lookup has to match
    // category and id together.
    EXPECT_FALSE(SkinDataReader::GetData(kSkinType::Caps, 4).has_value());

    std::vector<int> caps;
    for (const SkinData& skin : SkinDataReader::GetDataWhereSkinType(kSkinType::Caps)) {
        caps.push_back(skin.Id);
    }
    EXPECT_EQ(caps, (std::vector<int>{1, 2, 3}));

    SkinDataReader::UseCatalogueText(std::string("[") + kCap1 + "]");
    EXPECT_TRUE(SkinDataReader::GetDataWhereSkinType(kSkinType::Key).empty());
    const auto all = SkinDataReader::GetAllData();
    EXPECT_EQ(all.size(), 1u);
    // A category without skins is missing from the map instead of holding an empty list, so
    // callers must check before using at().
    EXPECT_EQ(all.count(kSkinType::Key), 0u);
}

TEST_F(SkinDataReaderTest, ListsEverySkinInCatalogueOrderWithItsSelection) {
    // The hair ids are 1, 2 and 4, so id 4 sits at index 2. A mix-up of position and id would show
    // in the checks below.
    UserDataHelper::SetSelectedSkinId(kSkinType::Hair_Color, 4);
    const auto all = SkinDataReader::GetAllData();
    ASSERT_EQ(all.size(), 6u);
    const std::vector<SkinData>& hair = all.at(kSkinType::Hair_Color);
    ASSERT_EQ(hair.size(), 3u);
    EXPECT_EQ(hair[0].Id, 1);
    EXPECT_EQ(hair[2].Id, 4);
    EXPECT_FALSE(hair[0].Selected);
    EXPECT_TRUE(hair[2].Selected);
    // No selection was stored for tops, so id 1 counts as selected.
    EXPECT_TRUE(all.at(kSkinType::Tops)[0].Selected);
    // The catalogue has no field for the unlock type; it follows from the category.
    EXPECT_EQ(all.at(kSkinType::Shop_Appearance)[1].UnlockType, kSkinUnlockType::Reward);
    EXPECT_EQ(all.at(kSkinType::Key)[1].UnlockType, kSkinUnlockType::Present_Box);
}

TEST_F(SkinDataReaderTest, GetSelectedDataFollowsTheStoredSelection) {
    ASSERT_TRUE(SkinDataReader::GetSelectedData(kSkinType::Beards).has_value());
    EXPECT_EQ(SkinDataReader::GetSelectedData(kSkinType::Beards)->Id, 1);
    UserDataHelper::SetSelectedSkinId(kSkinType::Beards, 2);
    EXPECT_EQ(SkinDataReader::GetSelectedData(kSkinType::Beards)->Id, 2);
    EXPECT_TRUE(SkinDataReader::GetSelectedData(kSkinType::Beards)->Selected);
    UserDataHelper::SetSelectedSkinId(kSkinType::Beards, 7);
    // A stored id that the catalogue lacks gives no result, with no fallback to the default skin.
    EXPECT_FALSE(SkinDataReader::GetSelectedData(kSkinType::Beards).has_value());
}

TEST_F(SkinDataReaderTest, OffersTheFirstAffordableLockedCoinSkin) {
    UnlockDefaultSkins();
    EXPECT_FALSE(SkinDataReader::GetCanBuySkinData(0, false).has_value());
    EXPECT_FALSE(SkinDataReader::GetCanBuySkinData(0, true).has_value());

    // Caps come first; caps 2 costs too much, caps 3 costs exactly the balance.
    struct Step {
        // The balance is passed in and nothing is deducted, so 500 stays 500 from one row to the
        // next.
        int coin;
        // Lets colour skins take part, here the hair colours at 50 and 80.
        bool includeNoIcon;
        std::optional<TypeId> offered;
        // Unlocked after the row's checks, so it changes what the following rows are offered.
        std::optional<TypeId> thenUnlock;
    };
    // The rows build on each other and must stay in this order. At 500, caps 3 (300), beards 2
    // (400) and tops 2 (450) are offered and unlocked in turn while caps 2 (600) is out of reach.
    // Then only hair colour 2 (50) is left, and only if colour skins count. At 10000 caps 2 comes
    // within reach, followed by the two hair colours.
    const Step steps[] = {
        {299, false, std::nullopt, std::nullopt},
        {300, false, TypeId{kSkinType::Caps, 3}, std::nullopt},
        {500, false, TypeId{kSkinType::Caps, 3}, TypeId{kSkinType::Caps, 3}},
        {500, false, TypeId{kSkinType::Beards, 2}, TypeId{kSkinType::Beards, 2}},
        {500, false, TypeId{kSkinType::Tops, 2}, TypeId{kSkinType::Tops, 2}},
        // Only colour skins are left under 500.
        {500, false, std::nullopt, std::nullopt},
        {500, true, TypeId{kSkinType::Hair_Color, 2}, std::nullopt},
        {10000, false, TypeId{kSkinType::Caps, 2}, TypeId{kSkinType::Caps, 2}},
        {10000, true, TypeId{kSkinType::Hair_Color, 2}, TypeId{kSkinType::Hair_Color, 2}},
        {10000, true, TypeId{kSkinType::Hair_Color, 4}, TypeId{kSkinType::Hair_Color, 4}},
        // Shop appearances and keys are locked but never offered.
        {10000, true, std::nullopt, std::nullopt},
    };
    for (const Step& step : steps) {
        const auto offer = SkinDataReader::GetCanBuySkinData(step.coin, step.includeNoIcon);
        // CanBuy has to agree with the offer in each row, as it answers the same question without
        // naming the skin.
        EXPECT_EQ(SkinDataReader::CanBuy(step.coin, step.includeNoIcon), offer.has_value());
        // Fatal, because a wrong offer here would leave the later rows with the wrong skins
        // unlocked.
        ASSERT_EQ(offer.has_value(), step.offered.has_value()) << step.coin;
        if (offer) {
            EXPECT_EQ(TypeId(offer->Type, offer->Id), *step.offered) << step.coin;
            EXPECT_EQ(offer->Status, kSkinStatus::Lock);
        }
        if (step.thenUnlock) {
            UserDataHelper::SetSkinStatus(step.thenUnlock->first, step.thenUnlock->second,
                                          kSkinStatus::Unlock);
        }
    }
}

TEST_F(SkinDataReaderTest, CanBuyColourSkinsOnlyWhenTheyCount) {
    UnlockDefaultSkins();
    // 60 covers hair colour 2 at 50, while the cheapest coin skin outside the colour skins is caps
    // 3 at 300.
    EXPECT_TRUE(SkinDataReader::CanBuy(60, true));
    EXPECT_FALSE(SkinDataReader::CanBuy(60, false));
}

TEST_F(SkinDataReaderTest, CountsStoredStatusesLeavingOneIdOut) {
    UnlockDefaultSkins();
    // The last argument is the id to leave out. Caps 1 is the only unlocked cap and is skipped,
    // which gives 0.
    EXPECT_EQ(SkinDataReader::CountSkinTypeWhereStatus(kSkinType::Caps, kSkinStatus::Unlock, 1), 0);
    EXPECT_EQ(SkinDataReader::CountSkinTypeWhereStatus(kSkinType::Caps, kSkinStatus::Lock, 1), 2);
    // No skin has id 0, so nothing is left out and caps 1 counts.
    EXPECT_EQ(SkinDataReader::CountSkinTypeWhereStatus(kSkinType::Caps, kSkinStatus::Unlock, 0), 1);
    // Counting by unlock type spans categories. Coin covers caps, hair colours, beards and tops,
    // and id 1 is skipped in all four.
    EXPECT_EQ(
        SkinDataReader::CountUnlockTypeWhereStatus(kSkinUnlockType::Coin, kSkinStatus::Unlock, 1),
        0);

    UserDataHelper::SetSkinStatus(kSkinType::Caps, 3, kSkinStatus::Unlock);
    UserDataHelper::SetSkinStatus(kSkinType::Hair_Color, 2, kSkinStatus::Unlock);
    UserDataHelper::SetSkinStatus(kSkinType::Shop_Appearance, 2, kSkinStatus::Unlock);
    // A status stored for a skin the catalogue does not have counts for nothing.
    UserDataHelper::SetSkinStatus(kSkinType::Caps, 9, kSkinStatus::Unlock);
    EXPECT_EQ(SkinDataReader::CountSkinTypeWhereStatus(kSkinType::Caps, kSkinStatus::Unlock, 1), 1);
    // Caps 3 and hair colour 2 make 2. The shop appearance belongs to Reward, and caps 9 is not in
    // the catalogue.
    EXPECT_EQ(
        SkinDataReader::CountUnlockTypeWhereStatus(kSkinUnlockType::Coin, kSkinStatus::Unlock, 1),
        2);
    EXPECT_EQ(
        SkinDataReader::CountUnlockTypeWhereStatus(kSkinUnlockType::Reward, kSkinStatus::Unlock, 1),
        1);
    // Key 1 is skipped and key 2 was never unlocked, so one locked present box skin remains.
    EXPECT_EQ(SkinDataReader::CountUnlockTypeWhereStatus(kSkinUnlockType::Present_Box,
                                                         kSkinStatus::Lock, 1),
              1);
    // -1 matches no id, so the four default coin skins join caps 3 and hair colour 2 to make 6.
    EXPECT_EQ(
        SkinDataReader::CountUnlockTypeWhereStatus(kSkinUnlockType::Coin, kSkinStatus::Unlock, -1),
        6);
}

// Runs without a fixture, since these answers need neither the store nor a catalogue.
TEST(SkinData, CategoryTestsUnlockTypesAndIconPaths) {
    struct Case {
        kSkinType type;
        int id;
        bool owner, shop, key;
        kSkinUnlockType unlock;
        const char* icon;
    };
    const Case cases[] = {
        {kSkinType::Caps, 3, true, false, false, kSkinUnlockType::Coin, "SkinIcons/caps3"},
        {kSkinType::Hair_Color, 4, true, false, false, kSkinUnlockType::Coin,
         "SkinIcons/hair_color4"},
        {kSkinType::Beards, 1, true, false, false, kSkinUnlockType::Coin, "SkinIcons/beards1"},
        {kSkinType::Tops, 10, true, false, false, kSkinUnlockType::Coin, "SkinIcons/tops10"},
        {kSkinType::Shop_Appearance, 2, false, true, false, kSkinUnlockType::Reward,
         "SkinIcons/shop_appearance2"},
        {kSkinType::Key, 7, false, false, true, kSkinUnlockType::Present_Box, "SkinIcons/key7"},
    };
    for (const Case& c : cases) {
        // Setting type and id is enough: the icon path is the lower-case type name followed by the
        // id, so tops and 10 give "SkinIcons/tops10".
        SkinData skin;
        skin.Type = c.type;
        skin.Id = c.id;
        EXPECT_EQ(skin.IsOwnerSkin(), c.owner) << c.icon;
        EXPECT_EQ(skin.IsShopSkin(), c.shop) << c.icon;
        EXPECT_EQ(skin.IsKeySkin(), c.key) << c.icon;
        EXPECT_EQ(SkinDataReader::GetUnlockType(c.type), c.unlock) << c.icon;
        EXPECT_EQ(skin.GetIconPath(), c.icon);
    }
}

// ---- broken catalogues ----

TEST_F(SkinDataReaderTest, LeavesOutEachElementOfTheWrongShapeAndLogsIt) {
    struct Case {
        const char* element;
        // A fragment that must appear in the log line, not the whole message.
        const char* fault;
    };
    // Apart from the last, no element that has a usable type and id takes one of the two sound
    // caps, so a wrongly accepted one would show up in the list. 2147483648 is one more than an
    // int can hold. An id must be at least 1, while a price may be 0 but not negative. The last
    // element is sound by itself and fails only because caps 1 came before it: the first of two
    // equal pairs is kept.
    const Case cases[] = {
        {R"(5)", "not an object"},
        {R"("caps")", "not an object"},
        {R"([0, 3])", "not an object"},
        {R"(null)", "not an object"},
        {R"({"type_id": 0, "id": 3, "color": "", "bg_color": "#FFF"})", "no \"price\""},
        {R"({"id": 3, "color": "", "bg_color": "#FFF", "price": 1})", "no \"type_id\""},
        {R"({"type_id": 6, "id": 3, "color": "", "bg_color": "#FFF", "price": 1})", "type_id"},
        {R"({"type_id": -1, "id": 3, "color": "", "bg_color": "#FFF", "price": 1})", "type_id"},
        {R"({"type_id": "hat", "id": 3, "color": "", "bg_color": "#FFF", "price": 1})", "type_id"},
        {R"({"type_id": 0, "id": 0, "color": "", "bg_color": "#FFF", "price": 1})", "\"id\""},
        {R"({"type_id": 0, "id": 2147483648, "color": "", "bg_color": "#FFF", "price": 1})",
         "\"id\""},
        {R"({"type_id": 0, "id": "3a", "color": "", "bg_color": "#FFF", "price": 1})", "\"id\""},
        {R"({"type_id": 0, "id": "2.5", "color": "", "bg_color": "#FFF", "price": 1})", "\"id\""},
        {R"({"type_id": 0, "id": true, "color": "", "bg_color": "#FFF", "price": 1})", "\"id\""},
        {R"({"type_id": 0, "id": 3, "color": "", "bg_color": "#FFF", "price": -5})", "price"},
        {R"({"type_id": 0, "id": 3, "color": "", "bg_color": "#FFF", "price": 1.5})", "price"},
        {R"({"type_id": 0, "id": 3, "color": "", "bg_color": "#FFF", "price": null})", "price"},
        {R"({"type_id": 0, "id": 3, "color": 5, "bg_color": "#FFF", "price": 1})", "color"},
        {R"({"type_id": 0, "id": 3, "color": "", "bg_color": null, "price": 1})", "bg_color"},
        {R"({"type_id": 0, "id": 1, "color": "", "bg_color": "#FFF", "price": 1})", "repeats"},
    };
    for (const Case& c : cases) {
        // The faulty element goes in the middle, at index 1 counted from 0, which is the position
        // the log line must give.
        SkinDataReader::UseCatalogueText(std::string("[") + kCap1 + ", " + c.element + ", " +
                                         kCap2 + "]");
        // Capture starts after the catalogue is installed, so the line counted below comes from
        // reading the skins.
        LogCapture log;
        EXPECT_EQ(Listed(), (std::vector<TypeId>{{kSkinType::Caps, 1}, {kSkinType::Caps, 2}}))
            << c.element;
        // Fatal, because the next line takes the first entry.
        ASSERT_EQ(log.Lines().size(), 1u) << c.element;
        const std::string& line = log.Lines()[0];
        EXPECT_NE(line.find("element 1"), std::string::npos) << line;
        EXPECT_NE(line.find(c.fault), std::string::npos) << line;
        // The element itself is in the line, as the JSON writer prints it.
        EXPECT_NE(line.find(nlohmann::json::parse(c.element).dump()), std::string::npos) << line;
    }
}

TEST_F(SkinDataReaderTest, AcceptsTheTextAndNumberFormsOfIntegers) {
    // Spaces around a number, a plus sign and a whole number written as 2.0 are all accepted,
    // whereas 1.5 is refused in the test above. "-0" is simply 0 and so passes the rule against
    // negative prices.
    SkinDataReader::UseCatalogueText(
        R"([{"type_id": " 0 ", "id": "+2", "color": "", "bg_color": "#FFF", "price": 2.0},
            {"type_id": 2.0, "id": 5, "color": "", "bg_color": "#FFF", "price": "-0"}])");
    LogCapture log;
    const auto cap = SkinDataReader::GetData(kSkinType::Caps, 2);
    ASSERT_TRUE(cap.has_value());
    EXPECT_EQ(cap->Price, 2);
    ASSERT_TRUE(SkinDataReader::GetData(kSkinType::Beards, 5).has_value());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SkinDataReaderTest, ACatalogueThatIsNotJsonKeepsTheElementsBeforeTheFault) {
    struct Case {
        std::string text;
        std::vector<TypeId> kept;
        const char* logged;
    };
    // Elements completed before the syntax fault are kept and the rest is lost: after ",," the
    // sound caps 2 is dropped, and text after the closing bracket costs no skin but is still
    // logged. The last two are valid JSON of the wrong kind and give a different message.
    const std::vector<Case> cases = {
        {"", {}, "not valid JSON"},
        {"not json at all", {}, "not valid JSON"},
        {std::string("[") + kCap1 + ", " + kCap2 + ", {\"type_id\": 0, \"id\":",
         {{kSkinType::Caps, 1}, {kSkinType::Caps, 2}},
         "not valid JSON"},
        {std::string("[") + kCap1 + ",, " + kCap2 + "]", {{kSkinType::Caps, 1}}, "not valid JSON"},
        {std::string("[") + kCap1 + "] trailing", {{kSkinType::Caps, 1}}, "not valid JSON"},
        {kCap1, {}, "not an array"},
        {"42", {}, "not an array"},
    };
    for (const Case& c : cases) {
        SkinDataReader::UseCatalogueText(c.text);
        LogCapture log;
        EXPECT_EQ(Listed(), c.kept) << c.text;
        // A single line even for the cut-off third element, which is reported as a syntax fault
        // and not as a faulty element as well.
        ASSERT_EQ(log.Lines().size(), 1u) << c.text;
        EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(SkinDataReaderTest, AMissingCatalogueFileListsNothing) {
    SkinDataReader::UseCatalogueFile("/nonexistent/skin_data.json");
    LogCapture log;
    EXPECT_TRUE(SkinDataReader::GetAllData().empty());
    EXPECT_FALSE(SkinDataReader::CanBuy(100000, true));
    // Two reads were made, so the number of lines is left open and just the first is examined.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines()[0].find("cannot read"), std::string::npos);
}

TEST_F(SkinDataReaderTest, ABrokenCatalogueLeavesTheStoredSkinsAlone) {
    UnlockDefaultSkins();
    UserDataHelper::SetSkinStatus(kSkinType::Caps, 3, kSkinStatus::Unlock);
    UserDataHelper::SetSelectedSkinId(kSkinType::Caps, 3);
    UserDataHelper::IncrementWatchedSkinReward(kSkinType::Shop_Appearance, 2);

    // The text breaks off inside its first element, so no skin at all can be kept.
    SkinDataReader::UseCatalogueText("[{\"type_id\": 0, \"id\": 3, \"color\"");
    {
        // Takes up the log lines expected from the broken catalogue for the length of this block;
        // their content is not checked here.
        LogCapture quiet;
        EXPECT_TRUE(SkinDataReader::GetAllData().empty());
        EXPECT_FALSE(SkinDataReader::GetSelectedData(kSkinType::Caps).has_value());
        EXPECT_FALSE(SkinDataReader::CanBuy(100000, true));
        // Caps 3 is still unlocked in the store, but counting goes through the catalogue, which is
        // now empty.
        EXPECT_EQ(SkinDataReader::CountSkinTypeWhereStatus(kSkinType::Caps, kSkinStatus::Unlock, 1),
                  0);
    }
    // These reads go straight to the store without the catalogue, which shows that the failed
    // reads above did not reset anything.
    EXPECT_EQ(UserDataHelper::SkinStatus(kSkinType::Caps, 3), kSkinStatus::Unlock);
    EXPECT_EQ(UserDataHelper::SelectedSkinId(kSkinType::Caps), 3);
    EXPECT_EQ(UserDataHelper::GetWatchedSkinRewardCount(kSkinType::Shop_Appearance, 2), 1);

    // With a sound catalogue back in place, the old selection and status join up again without
    // being stored anew.
    SkinDataReader::UseCatalogueText(kFixture);
    const auto cap = SkinDataReader::GetSelectedData(kSkinType::Caps);
    ASSERT_TRUE(cap.has_value());
    EXPECT_EQ(cap->Id, 3);
    EXPECT_EQ(cap->Status, kSkinStatus::Unlock);
}
