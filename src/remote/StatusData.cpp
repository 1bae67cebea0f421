#include "remote/StatusData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Random.h"
#include "remote/RookOptOut.h"

PaxLib::kRectAdType StatusData::GetRectAdType(bool isTrap) const {
    int64_t adNetwork = std::max<int64_t>(isTrap ? TrapAdNetworkRatio : AdNetworkRatio, 0);
    int64_t rectangleSdk = std::max<int64_t>(isTrap ? TrapRectangleSdkRatio : RectangleSdkRatio, 0);
    if (adNetwork + rectangleSdk == 0) return PaxLib::kRectAdType::None;
    // The pick is the one a list of `adNetwork` AdNetwork entries followed by `rectangleSdk`
    // RectangleSdk entries would give with ListExtensions::RandomOne (the same draw on the same
    // random source), without building a list whose length a server decides.
    while (adNetwork + rectangleSdk > std::numeric_limits<int32_t>::max()) {
        adNetwork = (adNetwork + 1) / 2;
        rectangleSdk = (rectangleSdk + 1) / 2;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(adNetwork + rectangleSdk));
    if (pick >= adNetwork) return PaxLib::kRectAdType::RectangleSdk;
    return RookOptOut::NeedOptOut() ? PaxLib::kRectAdType::None : PaxLib::kRectAdType::AdNetwork;
}

bool StatusData::NeedShowReview(int stageNo) const {
    if (ReviewTiming == 0) return false;
    // -1 divides every number; the remainder of INT_MIN by -1 would overflow.
    if (ReviewTiming == -1) return true;
    return stageNo % ReviewTiming == 0;
}
