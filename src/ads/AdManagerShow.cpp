// The ad manager's rectangles and full-screen ads.

#include <utility>

#include "ads/AdManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "sdk/AdMediationSdk.h"

namespace PaxLib {

void AdManager::OnStart() {
    _mLastShowInterstitialDateTime = Now();
}

double AdManager::Now() const {
    return GetEngine().Time().realtimeSinceStartup;
}

void AdManager::Answer(DelegateWithVoid& field, bool flag) {
    field.Invoke(flag);
    field.Clear();
}

// --- Rectangles ---------------------------------------------------------------------------------

void AdManager::ShowRectangle(kRectangleLocation location) {
    if (engine::Application::IsDevelopmentBuild() || !NeedRectangle()) return;
    _mCurrentRectangleLocation = static_cast<int32_t>(location);
    sdk::AdSdk().ShowRectangle(location != kRectangleLocation::Result);
    rectangleShown_ = true;
    HideBanner();
}

void AdManager::HideRectangle() {
    if (engine::Application::IsDevelopmentBuild() || !NeedRectangle()) return;
    sdk::AdSdk().HideRectangle();
    rectangleShown_ = false;
    ShowBanner();
}

// --- Interstitial -------------------------------------------------------------------------------

bool AdManager::CanShowInterstitial() {
    const double since = Now() - _mLastShowInterstitialDateTime;
    const int32_t wait =
        _mIsEvenOnceShowInterstitial ? _mIntervalInterstitialSecond : _mStartInterstitialSecond;
    return since + 1e-6 >= wait && sdk::AdSdk().IsInterstitialReady();
}

void AdManager::ShowInterstitial() {
    if (engine::Application::IsDevelopmentBuild()) {
        Answer(delegateDidCloseInterstitial, true);
        return;
    }
    if (!CanShowInterstitial()) {
        Answer(delegateDidCloseInterstitial, false);
        return;
    }
    _mIsEvenOnceShowInterstitial = true;
    _mLastShowInterstitialDateTime = Now();
    sdk::AdSdk().ShowInterstitial();
}

void AdManager::OnInterstitialHidden() {
    _mIsEvenOnceShowInterstitial = true;
    _mLastShowInterstitialDateTime = Now();
    Answer(delegateDidCloseInterstitial, false);
}

void AdManager::OnInterstitialDisplayFailed(int errorCode) {
    engine::LogLine() << "Interstitial failed to display: " << errorCode;
    Answer(delegateDidCloseInterstitial, true);
}

// --- Rewarded video -----------------------------------------------------------------------------

bool AdManager::CanShowRewarded() {
    return sdk::AdSdk().IsRewardedReady();
}

void AdManager::ShowRewarded() {
    if (engine::Application::IsDevelopmentBuild()) {
        Answer(delegateOnReward, true);
        return;
    }
    if (!CanShowRewarded()) {
        Answer(delegateOnReward, false);
        return;
    }
    _mIsRewarded = false;
    sdk::AdSdk().ShowRewarded();
}

void AdManager::OnRewardedReceivedReward() {
    _mIsRewarded = true;
}

void AdManager::OnRewardedHidden() {
    const bool rewarded = std::exchange(_mIsRewarded, false);
    Answer(delegateOnReward, rewarded);
}

void AdManager::OnRewardedDisplayFailed(int errorCode) {
    engine::LogLine() << "Rewarded video failed to display: " << errorCode;
    _mIsRewarded = false;
    Answer(delegateOnReward, false);
}

}  // namespace PaxLib
