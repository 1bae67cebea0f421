#include "sdk/Haptics.h"

#include <algorithm>

#include "sdk/StartupDesc.h"

namespace sdk {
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
    // Reached only by a value outside the enumeration.
    return "?";
}

size_t RecordingHaptics::Count(HapticPattern pattern) const {
    // The pattern's number is the index, so a new pattern needs another slot in counts_.
    return counts_[static_cast<size_t>(pattern)];
}

void RecordingHaptics::Record(HapticPattern pattern) {
    ++counts_[static_cast<size_t>(pattern)];
    // Dropping the oldest before adding keeps the list within its reserved space: call 65 pushes
    // out call 1.
    if (calls.size() == kKept) calls.erase(calls.begin());
    calls.push_back(pattern);
}

Haptics& HapticsSdk() {
    return *InstalledServices().haptics;
}

}  // namespace sdk
