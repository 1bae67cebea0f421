#include "sdk/Haptics.h"

#include <algorithm>

namespace sdk {
namespace {
std::shared_ptr<Haptics>& Slot() {
    static std::shared_ptr<Haptics> haptics = std::make_shared<RecordingHaptics>();
    return haptics;
}
}  // namespace

const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::ImpactLight:
            return "ImpactLight";
        case HapticPattern::ImpactMedium:
            return "ImpactMedium";
        case HapticPattern::ImpactHeavy:
            return "ImpactHeavy";
        case HapticPattern::NotificationSuccess:
            return "NotificationSuccess";
        case HapticPattern::NotificationWarning:
            return "NotificationWarning";
        case HapticPattern::NotificationError:
            return "NotificationError";
        case HapticPattern::Selection:
            return "Selection";
    }
    return "?";
}

size_t RecordingHaptics::Count(HapticPattern pattern) const {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), pattern));
}

Haptics& HapticsSdk() {
    return *Slot();
}

void SetHapticsSdk(std::shared_ptr<Haptics> haptics) {
    Slot() = haptics ? std::move(haptics) : std::make_shared<RecordingHaptics>();
}

}  // namespace sdk
