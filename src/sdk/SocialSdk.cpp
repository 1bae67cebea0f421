/*
 * Holds completion callbacks back until initialisation completes, then runs each once, in order.
 */
#include "sdk/SocialSdk.h"

#include "sdk/StartupDesc.h"

namespace sdk {

SocialSdk& Social() {
    return *InstalledServices().social;
}

void RecordingSocialSdk::Initialize(std::function<void()> onInitialized) {
    calls.push_back("Initialize");
    if (onInitialized) pending_.push_back(std::move(onInitialized));
    if (initializeAtOnce) CompleteInitialization();
}

void RecordingSocialSdk::CompleteInitialization() {
    initialized_ = true;
    // Taken out first, so a callback that calls Initialize again cannot change the list being
    // walked.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& done : pending) done();
}

}  // namespace sdk
