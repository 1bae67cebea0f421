#pragma once
// One skin of the catalogue joined with the player's state of it at the moment of the query:
// its category, colours and price from the catalogue, its lock state and whether it is worn from
// the stored settings.

#include <array>
#include <string>

#include "engine/math/Color.h"
#include "progress/SkinTypes.h"

class SkinData {
public:
    // Number of the skin within its category, counting from 1.
    int Id = 0;
    kSkinType Type = kSkinType::Caps;
    kSkinStatus Status = kSkinStatus::Lock;
    kSkinUnlockType UnlockType = kSkinUnlockType::Coin;
    // The tint of a colour skin; meaningful only when UseColor.
    engine::Color Color;
    // Background of the skin's tile on the skin screen.
    engine::Color BgColor;
    // A colour skin tints the owner's hair or top and has no icon picture.
    bool UseColor = false;
    bool Selected = false;
    // Coins for a coin skin, rewarded videos for a reward skin; unused for present-box skins.
    int Price = 0;

    // The order of the sections of the skin screen and of the default-skin unlocking.
    static constexpr std::array<kSkinType, 6> sortSkinType = {
        kSkinType::Beards,          kSkinType::Caps, kSkinType::Hair_Color, kSkinType::Tops,
        kSkinType::Shop_Appearance, kSkinType::Key};
    // The order in which an affordable skin is looked for.
    static constexpr std::array<kSkinType, 6> sortPromotionSkinType = {
        kSkinType::Caps,       kSkinType::Beards,          kSkinType::Tops,
        kSkinType::Hair_Color, kSkinType::Shop_Appearance, kSkinType::Key};

    // Worn by the shop owner: caps, hair colours, beards and tops.
    bool IsOwnerSkin() const;
    bool IsShopSkin() const { return Type == kSkinType::Shop_Appearance; }
    bool IsKeySkin() const { return Type == kSkinType::Key; }
    // The icon sprite's resource path: "SkinIcons/" + lower-case category + id ("SkinIcons/caps3").
    std::string GetIconPath() const;
};
