#include "sdk/AdMediationSdk.h"

#include "sdk/StartupDesc.h"

namespace sdk {
AdMediationSdk& AdSdk() {
    return *InstalledServices().ads;
}

void RecordingAdMediationSdk::ShowInterstitial() {
    calls.push_back("ShowInterstitial");
    showing_ = Shown::Interstitial;
    if (answerAtOnce) FinishShowing();
}

void RecordingAdMediationSdk::ShowRewarded() {
    calls.push_back("ShowRewarded");
    showing_ = Shown::Rewarded;
    if (answerAtOnce) FinishShowing();
}

bool RecordingAdMediationSdk::FinishShowing() {
    const Shown was = showing_;
    showing_ = Shown::None;
    AdMediationListener* l = Listener();
    if (was == Shown::None || l == nullptr) return was != Shown::None;
    if (was == Shown::Interstitial) {
        if (interstitialOutcome == Outcome::FailedToDisplay)
            l->OnInterstitialDisplayFailed(-1);
        else
            l->OnInterstitialHidden();
        return true;
    }
    switch (rewardedOutcome) {
        case Outcome::Watched:
            l->OnRewardedReceivedReward();
            l->OnRewardedHidden();
            break;
        case Outcome::ClosedEarly:
            l->OnRewardedHidden();
            break;
        case Outcome::FailedToDisplay:
            l->OnRewardedDisplayFailed(-1);
            break;
    }
    return true;
}

}  // namespace sdk
