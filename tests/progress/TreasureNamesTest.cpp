/*
 * Checks that treasure names and enum values convert both ways, whatever the letter case, and that
 * None and unknown values have no parsable name.
 */
#include "progress/TreasureNames.h"

#include <gtest/gtest.h>

namespace {

TEST(TreasureNames, NamesRoundTripInEveryCaseAndNoneIsNoItem) {
    for (AppData::kTreasure t : TreasureNames::kAll) {
        const std::string name(TreasureNames::Name(t));
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(TreasureNames::Parse(name), t);
        EXPECT_EQ(TreasureNames::Parse(upper), t);
    }
    EXPECT_EQ(TreasureNames::Name(AppData::kTreasure::Note), "Note");
    EXPECT_EQ(TreasureNames::Name(AppData::kTreasure::None), "None");
    // 16 is one past the last treasure, 15.
    EXPECT_EQ(TreasureNames::Name(static_cast<AppData::kTreasure>(16)), "None");
    EXPECT_FALSE(TreasureNames::Parse("None"));
    // A shortened or lengthened "Cat" must not match.
    EXPECT_FALSE(TreasureNames::Parse("Ca"));
    EXPECT_FALSE(TreasureNames::Parse("Cats"));
    EXPECT_EQ(static_cast<int>(TreasureNames::kAll.back()), 15);
}

}  // namespace
