#include "sdk/SocialSdk.h"

namespace sdk {
namespace {
std::shared_ptr<SocialSdk>& Slot() {
    static std::shared_ptr<SocialSdk> sdk = std::make_shared<RecordingSocialSdk>();
    return sdk;
}
}  // namespace

SocialSdk& Social() {
    return *Slot();
}
void SetSocial(std::shared_ptr<SocialSdk> s) {
    Slot() = s ? std::move(s) : std::make_shared<RecordingSocialSdk>();
}

void RecordingSocialSdk::Initialize(std::function<void()> onInitialized) {
    calls.push_back("Initialize");
    if (onInitialized) pending_.push_back(std::move(onInitialized));
    if (initializeAtOnce) CompleteInitialization();
}

void RecordingSocialSdk::CompleteInitialization() {
    initialized_ = true;
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& done : pending) done();
}

}  // namespace sdk
