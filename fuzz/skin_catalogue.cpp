// The skin catalogue ("skin_data"): every query the skin screens make, on any text.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "progress/SkinDataReader.h"

// Each query runs against the catalogue built from the input; the results are dropped, since a
// crash or a failed check is the finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DataDir();
    SkinDataReader::UseCatalogueText(std::string(fuzz::Text(data, size)));
    for (const auto& [type, skins] : SkinDataReader::GetAllData()) {
        for (const SkinData& skin : skins) fuzz::Check(skin.Id >= 1, "ids from 1");
        SkinDataReader::GetSelectedData(type);
        SkinDataReader::CountSkinTypeWhereStatus(type, kSkinStatus::Lock, 1);
    }
    SkinDataReader::CountUnlockTypeWhereStatus(kSkinUnlockType::Coin, kSkinStatus::Lock, 1);
    SkinDataReader::GetCanBuySkinData(1000, true);
    // 0x7fffffff is 2147483647, the largest 32-bit signed value.
    SkinDataReader::CanBuy(0x7fffffff, false);
    // The catalogue is set through static calls and outlives this function, so the default goes
    // back in before returning.
    SkinDataReader::UseDefaultCatalogue();
    return 0;
}
