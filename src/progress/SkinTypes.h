#pragma once
// The enumerations of skins: the six categories, the lock state of one skin, and how a skin is
// unlocked. The values are written to the stored settings, so they never change.

#include <cstdint>
#include <string>
#include <string_view>

enum class kSkinType : int32_t {
    Caps = 0,
    Hair_Color = 1,
    Beards = 2,
    Tops = 3,
    Shop_Appearance = 4,
    Key = 5,
};

enum class kSkinStatus : int32_t {
    Lock = 0,
    Unlock = 1,
};

enum class kSkinUnlockType : int32_t {
    Coin = 0,
    Reward = 1,
    Present_Box = 2,
};

// The enumerator's name ("Caps", "Hair_Color", ...); a value without a name gives its decimal
// number, so that keys built from it stay distinct.
std::string SkinTypeName(kSkinType type);
// The name in lower case, the form used in stored keys, paths and analytics ("hair_color").
std::string SkinTypeLowerName(kSkinType type);

// "Coin", "Reward", "Present_Box", or the decimal number for a value without a name.
std::string SkinUnlockTypeName(kSkinUnlockType type);
std::string SkinUnlockTypeLowerName(kSkinUnlockType type);
