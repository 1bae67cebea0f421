#pragma once
// Answers every question the game asks about skins, from the skin catalogue and the stored
// settings.
//
// The catalogue is the app's "skin_data" resource: one JSON array of objects with the members
// "type_id", "id", "price" (integers, as numbers or as decimal text), "color" and "bg_color"
// (HTML colours; an empty "color" marks a skin without colour). Nothing is kept between queries:
// each one reads the catalogue and the store again, so answers follow the latest stored state.
//
// The catalogue is data, so a broken one must not take the game down or touch the player's
// skins: an element of the wrong shape (not an object, a member missing or of the wrong type, a
// category outside the six, an id below 1, a negative price, an id repeated within a category)
// is logged with the element and left out; text that is not JSON is logged with the place of the
// error, and the elements completed before it are still used. Reading never writes the store.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "progress/SkinData.h"
#include "progress/SkinTypes.h"

class SkinDataReader {
public:
    SkinDataReader() = delete;

    // ---- queries ----

    // Every skin by category, each list in catalogue order; a category without skins is absent.
    static std::map<kSkinType, std::vector<SkinData>> GetAllData();
    // The skins of one category in catalogue order.
    static std::vector<SkinData> GetDataWhereSkinType(kSkinType skinType);
    // The first skin with that category and id.
    static std::optional<SkinData> GetData(kSkinType skinType, int id);
    // The worn skin of a category.
    static std::optional<SkinData> GetSelectedData(kSkinType skinType);
    // Skins of the category, other than `withoutId`, whose stored status is `status`.
    static int CountSkinTypeWhereStatus(kSkinType skinType, kSkinStatus status, int withoutId);
    // Skins of every category unlocked by `unlockType`, other than the id `withoutId` of each
    // category, whose stored status is `status`.
    static int CountUnlockTypeWhereStatus(kSkinUnlockType unlockType, kSkinStatus status,
                                          int withoutId);
    // Owner skins are bought with coins, shop appearances with rewarded videos, keys come from
    // the present box.
    static kSkinUnlockType GetUnlockType(kSkinType skinType);
    // The first locked coin skin priced at most `coin`, searched by category in
    // SkinData::sortPromotionSkinType order; colour skins only when `includeNoIcon`.
    static std::optional<SkinData> GetCanBuySkinData(int coin, bool includeNoIcon);
    static bool CanBuy(int coin, bool includeNoIcon);

    // ---- catalogue source ----

    // The app's own catalogue file.
    static std::filesystem::path DefaultCataloguePath();
    // Reads the catalogue from another file from now on.
    static void UseCatalogueFile(std::filesystem::path path);
    // Uses this text as the catalogue from now on.
    static void UseCatalogueText(std::string text);
    // Back to the app's own catalogue.
    static void UseDefaultCatalogue();

private:
    // One well-formed element of the catalogue.
    struct Entry {
        kSkinType type;
        int id;
        std::string color;
        std::string bgColor;
        int price;
    };

    // The well-formed elements of the catalogue, in catalogue order.
    static std::vector<Entry> ReadJson();
    // Joins one element with the stored state; `selectedId` is the worn id of its category.
    static SkinData CovertSkinData(const Entry& entry, int selectedId);
};
