#pragma once
// The names of the treasure items (AppData::kTreasure), as they are spelt in the enumeration:
// for templates, command lines and page addresses.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "progress/AppData.h"

struct TreasureNames {
    // Every item but None, in value order.
    static constexpr std::array<AppData::kTreasure, 16> kAll{
        AppData::kTreasure::Bag,   AppData::kTreasure::Hat,  AppData::kTreasure::Cup,
        AppData::kTreasure::Apple, AppData::kTreasure::Sofa, AppData::kTreasure::Cake,
        AppData::kTreasure::Bed,   AppData::kTreasure::Cat,  AppData::kTreasure::Lemon,
        AppData::kTreasure::Pear,  AppData::kTreasure::Fan,  AppData::kTreasure::Peach,
        AppData::kTreasure::Dart,  AppData::kTreasure::Lime, AppData::kTreasure::Banana,
        AppData::kTreasure::Note};

    // "Cat" for kTreasure::Cat; "None" for None and for values outside the enumeration.
    static std::string_view Name(AppData::kTreasure treasure);
    // The item whose name this is, in any case ("cat", "CAT"); nullopt for None and unknown
    // names.
    static std::optional<AppData::kTreasure> Parse(std::string_view name);
    // "Bag, Hat, ..., Note", for messages.
    static std::string List();
};
