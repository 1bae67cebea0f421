#include "sdk/AdMediationSdk.h"

namespace sdk {
namespace {
std::shared_ptr<AdMediationSdk>& Slot() {
    static std::shared_ptr<AdMediationSdk> sdk = std::make_shared<RecordingAdMediationSdk>();
    return sdk;
}
}  // namespace

AdMediationSdk& AdSdk() {
    return *Slot();
}
void SetAdSdk(std::shared_ptr<AdMediationSdk> s) {
    Slot() = std::move(s);
}

}  // namespace sdk
