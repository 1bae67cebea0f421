/*
 * Maps a reward type to the text sent to analytics; a value outside the enum, such as 7, becomes
 * "7".
 */
#include "analytics/AnalyticsKeys.h"

std::string AnalyticsParamValue::RawardTypeName(RawardType type) {
    switch (type) {
        case RawardType::Coin:
            return "coin";
        case RawardType::Present_Box:
            return "present_box";
        case RawardType::Skin:
            return "skin";
        case RawardType::CoinFromSkinModal:
            return "coinfromskinmodal";
    }
    return std::to_string(static_cast<int32_t>(type));
}
