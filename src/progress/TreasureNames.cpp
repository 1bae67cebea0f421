/*
 * Maps treasure items to names and back. Parsing has no table of its own: it compares the text
 * with the name of each listed item, so both directions share one spelling.
 */
#include "progress/TreasureNames.h"

#include <cctype>

namespace {

// Indexed by the enumerator's value, so the order here must follow the values in
// AppData::kTreasure.
constexpr std::array<std::string_view, 16> kNames{
    "Bag",   "Hat",  "Cup", "Apple", "Sofa", "Cake", "Bed",    "Cat",
    "Lemon", "Pear", "Fan", "Peach", "Dart", "Lime", "Banana", "Note"};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view TreasureNames::Name(AppData::kTreasure treasure) {
    const auto i = static_cast<int>(treasure);
    // The lower bound is tested before the cast to size_t, which would turn -1 into a huge index.
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(i)] : "None";
}

std::optional<AppData::kTreasure> TreasureNames::Parse(std::string_view name) {
    for (AppData::kTreasure t : kAll)
        if (SameLetters(Name(t), name)) return t;
    return std::nullopt;
}

std::string TreasureNames::List() {
    std::string out;
    for (AppData::kTreasure t : kAll) {
        if (!out.empty()) out += ", ";
        out += Name(t);
    }
    return out;
}
