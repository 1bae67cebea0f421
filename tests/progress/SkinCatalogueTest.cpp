// The catalogue the game ships: well formed, complete for a fresh install, and priced so that
// a new player can afford something early and each further skin costs more.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "support/FreshStore.h"
#include "support/LogCapture.h"

namespace {
class SkinCatalogueTest : public FreshStore {
protected:
    // The base class prepares the store first; the shipped catalogue is then chosen explicitly,
    // whatever source was in use before.
    void SetUp() override {
        FreshStore::SetUp();
        SkinDataReader::UseDefaultCatalogue();
    }
};
}  // namespace

TEST_F(SkinCatalogueTest, EveryElementIsWellFormed) {
    LogCapture log;
    const auto all = SkinDataReader::GetAllData();
    // The streamed front() is evaluated only when the check fails, that is, when there is at least
    // one line.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(all.size(), 6u);

    std::ifstream in(SkinDataReader::DefaultCataloguePath());
    const nlohmann::json catalogue = nlohmann::json::parse(in);
    size_t listed = 0;
    for (const auto& [type, list] : all) listed += list.size();
    // Equal totals mean that the reader left out no element of the file.
    EXPECT_EQ(listed, catalogue.size());
    for (const nlohmann::json& element : catalogue) {
        for (const char* member : {"color", "bg_color"}) {
            const std::string text = element[member].get<std::string>();
            // An empty "color" is allowed and means the skin has no colour of its own; "bg_color"
            // must hold one.
            if (text.empty() && std::string(member) == "color") continue;
            // The raw text is parsed here because the reader turns unreadable colour text into
            // white, which its results would not reveal.
            EXPECT_TRUE(engine::Color::ParseHtml(text).has_value()) << element.dump();
        }
    }
}

TEST_F(SkinCatalogueTest, EachCategoryCountsFromAFreeDefaultSkinUpwards) {
    for (const kSkinType type : SkinData::sortSkinType) {
        const std::vector<SkinData> list = SkinDataReader::GetDataWhereSkinType(type);
        ASSERT_FALSE(list.empty()) << SkinTypeName(type);
        EXPECT_EQ(list.front().Price, 0) << SkinTypeName(type);
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].Id, static_cast<int>(i) + 1) << SkinTypeName(type);
            // Ids must run 1, 2, 3 without gaps, but key skins are exempt from rising prices: they
            // come from present boxes and are not sold for coins.
            if (i > 0 && type != kSkinType::Key) {
                EXPECT_GT(list[i].Price, list[i - 1].Price) << SkinTypeName(type) << list[i].Id;
            }
        }
    }
    for (const SkinData& hair : SkinDataReader::GetDataWhereSkinType(kSkinType::Hair_Color)) {
        // UseColor is set when the "color" text is not empty, so this demands a colour for each
        // hair skin.
        EXPECT_TRUE(hair.UseColor) << hair.Id;
    }
}

TEST_F(SkinCatalogueTest, ANewPlayerCanAffordAnIconSkinWithinAFewStages) {
    // The default skins cost 0, so while locked they would count as affordable at any balance and
    // make the first check below meaningless.
    for (const kSkinType type : SkinData::sortSkinType) {
        UserDataHelper::SetSkinStatus(type, 1, kSkinStatus::Unlock);
    }
    // Seven customers at the full fee.
    EXPECT_TRUE(SkinDataReader::CanBuy(7 * AppData::EarnCoin, false));
    // Passing true also counts the colour skins, so a single fee must not be enough even for
    // those.
    EXPECT_FALSE(SkinDataReader::CanBuy(AppData::EarnCoin, true));
}
