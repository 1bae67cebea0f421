#include "sdk/AttributionSdk.h"

namespace sdk {
namespace {
std::shared_ptr<AttributionSdk>& Slot() {
    static std::shared_ptr<AttributionSdk> sdk = std::make_shared<RecordingAttributionSdk>();
    return sdk;
}
}  // namespace

AttributionSdk& Attribution() {
    return *Slot();
}
void SetAttribution(std::shared_ptr<AttributionSdk> s) {
    Slot() = std::move(s);
}

}  // namespace sdk
