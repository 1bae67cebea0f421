/*
 * The methods share one guard in front of the haptics plug-in and differ only in the call behind
 * it. Nothing is returned, so a caller cannot tell a skipped vibration from a requested one.
 */
#include "ui/VibeHelper.h"

#include "progress/paxlib/UserDataHelper.h"
#include "sdk/Haptics.h"

namespace PaxLib {

void VibeHelper::Light() {
    if (UserDataHelper::Vibe()) sdk::HapticsSdk().ImpactLight();
}

void VibeHelper::Midium() {
    if (UserDataHelper::Vibe()) sdk::HapticsSdk().ImpactMedium();
}

void VibeHelper::Success() {
    if (UserDataHelper::Vibe()) sdk::HapticsSdk().NotificationSuccess();
}

void VibeHelper::Warning() {
    if (UserDataHelper::Vibe()) sdk::HapticsSdk().NotificationWarning();
}

void VibeHelper::Error() {
    if (UserDataHelper::Vibe()) sdk::HapticsSdk().NotificationError();
}

void VibeHelper::Selection() {
    if (UserDataHelper::Vibe()) sdk::HapticsSdk().Selection();
}

}  // namespace PaxLib
