#include "sdk/AdMediationSdk.h"

#include <algorithm>

#include "engine/device/Screen.h"
#include "sdk/StartupDesc.h"

namespace sdk {

// A 1080 x 2400 screen gives min(3, 3.75) = 3 pixels per point. The lower bound of 1 keeps the
// result above zero.
float PhonePointPixels() {
    const float w = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::Height()));
    return std::min(w / 360, h / 640);
}

AdMediationSdk& AdSdk() {
    return *InstalledServices().ads;
}
std::shared_ptr<AdMediationSdk> AdSdkPtr() {
    return InstalledServices().ads;
}

void ScriptedAdMediationSdk::Initialize() {
    calls.push_back("Initialize");
    initPending_ = true;
    if (initializeAtOnce) CompleteInitialization();
}

void ScriptedAdMediationSdk::CompleteInitialization() {
    // Cleared before the event, so a repeated call raises nothing.
    if (!initPending_) return;
    initPending_ = false;
    onSdkInitialized.Invoke();
}

void ScriptedAdMediationSdk::Load(Kind kind, const std::string& unitId) {
    calls.push_back(kind == Kind::Interstitial ? "LoadInterstitial" : "LoadRewarded");
    ++loads_[Index(kind)];
    // One slot per kind: a second load before the first has finished replaces its unit id, and one
    // finish ends both.
    pendingLoads_[Index(kind)] = unitId;
    if (ScriptOf(kind).loadAtOnce) FinishLoad(kind);
}

bool ScriptedAdMediationSdk::FinishLoad(Kind kind) {
    const auto it = pendingLoads_.find(Index(kind));
    if (it == pendingLoads_.end()) return false;
    // Copied and erased before any event, so a listener can start the next load from inside its
    // handler.
    const std::string unitId = it->second;
    pendingLoads_.erase(it);
    Script& script = ScriptOf(kind);
    if (!script.loadFailures.empty()) {
        const int code = script.loadFailures.front();
        // Each load uses up one code: with two codes queued, the third load succeeds.
        script.loadFailures.pop_front();
        ready_[Index(kind)] = false;
        (kind == Kind::Interstitial ? onInterstitialLoadFailed : onRewardedLoadFailed)
            .Invoke(unitId, code);
        return true;
    }
    ready_[Index(kind)] = true;
    (kind == Kind::Interstitial ? onInterstitialLoaded : onRewardedLoaded).Invoke(unitId);
    return true;
}

void ScriptedAdMediationSdk::Show(Kind kind, const std::string& unitId) {
    calls.push_back(kind == Kind::Interstitial ? "ShowInterstitial" : "ShowRewarded");
    showing_ = Shown{kind, unitId};
    if (ScriptOf(kind).answerAtOnce) FinishShowing();
}

bool ScriptedAdMediationSdk::FinishShowing() {
    if (!showing_) return false;
    // Emptied before answering, so a listener may show another ad.
    const Shown shown = *showing_;
    showing_.reset();
    Answer(shown.kind, shown.unitId);
    return true;
}

void ScriptedAdMediationSdk::Answer(Kind kind, const std::string& unitId) {
    const Outcome outcome = ScriptOf(kind).outcome;
    // Read before the flag is cleared: an ad shown without a finished load fails to display,
    // whatever the script's outcome.
    const bool wasReady = ready_[Index(kind)];
    ready_[Index(kind)] = false;  // a shown ad is used up; the next needs a load
    const bool isRewarded = kind == Kind::Rewarded;
    if (!wasReady || outcome == Outcome::FailedToDisplay) {
        (isRewarded ? onRewardedDisplayFailed : onInterstitialDisplayFailed).Invoke(unitId, -23);
        return;
    }
    (isRewarded ? onRewardedDisplayed : onInterstitialDisplayed).Invoke(unitId);
    if (isRewarded && outcome == Outcome::Watched)
        onRewardedReceivedReward.Invoke(unitId, "coins", 1);
    (isRewarded ? onRewardedHidden : onInterstitialHidden).Invoke(unitId);
    if (isRewarded && outcome == Outcome::RewardAfterClose)
        onRewardedReceivedReward.Invoke(unitId, "coins", 1);
}

}  // namespace sdk
