/*
 * Builds a counter's settings key from the common prefix and a short name, or a number for values
 * outside the table.
 */
#include "progress/paxlib/UserDataConst.h"

#include <array>
#include <string_view>

#include "progress/paxlib/LibSaveKeys.h"

namespace PaxLib {

std::string UserDataConstExt::PrefKeyString(UserDataConst::CountType countType) {
    // Positions follow the CountType values; reordering them would make existing counters read
    // under another's key.
    static constexpr std::array<std::string_view, 4> kShortNames = {"gp", "vv", "s", "rc"};
    const auto index = static_cast<int32_t>(countType);
    std::string key(LibSaveKeys::CountPrefix);
    if (index >= 0 && index < static_cast<int32_t>(kShortNames.size())) {
        key += kShortNames[static_cast<size_t>(index)];
    } else {
        key += std::to_string(index);
    }
    return key;
}

}  // namespace PaxLib
