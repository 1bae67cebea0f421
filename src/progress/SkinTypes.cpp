/*
 * Turns skin enumerators into text. Each switch yields the enumerator's spelling, and the
 * lower-case variants run that same text through one helper, so the two forms cannot drift apart.
 */
#include "progress/SkinTypes.h"

#include <algorithm>

namespace {
// Changes only A to Z, whatever the locale, so the text built from a name is the same on every
// device: Hair_Color becomes hair_color, underscore kept.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}
}  // namespace

std::string SkinTypeName(kSkinType type) {
    switch (type) {
        case kSkinType::Caps:
            return "Caps";
        case kSkinType::Hair_Color:
            return "Hair_Color";
        case kSkinType::Beards:
            return "Beards";
        case kSkinType::Tops:
            return "Tops";
        case kSkinType::Shop_Appearance:
            return "Shop_Appearance";
        case kSkinType::Key:
            return "Key";
    }
    // Reached only by a value cast from outside the enumeration, so 7 gives "7".
    return std::to_string(static_cast<int32_t>(type));
}

std::string SkinTypeLowerName(kSkinType type) {
    return Lower(SkinTypeName(type));
}

std::string SkinUnlockTypeName(kSkinUnlockType type) {
    switch (type) {
        case kSkinUnlockType::Coin:
            return "Coin";
        case kSkinUnlockType::Reward:
            return "Reward";
        case kSkinUnlockType::Present_Box:
            return "Present_Box";
    }
    return std::to_string(static_cast<int32_t>(type));
}

std::string SkinUnlockTypeLowerName(kSkinUnlockType type) {
    return Lower(SkinUnlockTypeName(type));
}
