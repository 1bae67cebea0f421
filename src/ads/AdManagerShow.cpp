// The ad manager's rectangles and full-screen ads.

#include "ads/AdManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "remote/RookOptOut.h"
#include "remote/StatusDataReader.h"
#include "util/BehaviourExtensions.h"

namespace PaxLib {

// Gives the waiting callbacks their one answer: they get the flag and are then dropped, so the
// next ad of that kind cannot call them again.
void AdManager::Answer(DelegateWithVoid& field, bool flag) {
    field.Invoke(flag);
    field.Clear();
}

// --- Rectangles ---------------------------------------------------------------------------------

void AdManager::ShowRectangle(kRectangleLocation location) {
    if (engine::Application::IsDevelopmentBuild() || !NeedRectangle()) return;
    const int32_t index = static_cast<int32_t>(location);
    // Recorded before the ad type is known, because HideRectangle later reloads the network view
    // at this index.
    _mCurrentRectangleLocation = index;
    const kRectAdType type = StatusDataReader::ReadStatusData(false).GetRectAdType(
        location != kRectangleLocation::Result);
    sdk::RectangleAdSdk& rectangle = *rectangleSdk_;
    if (type == kRectAdType::RectangleSdk) {
        // One rectangle serves every location, so it is moved before it shows: bottom centre on
        // the result screen, the middle elsewhere.
        rectangle.ChangeLocation("CENTER",
                                 location == kRectangleLocation::Result ? "BOTTOM" : "CENTER");
        rectangle.Show();
    }
    if (type == kRectAdType::AdNetwork) {
        // No views (the player had opted out when they were set up): nothing shows, and the
        // banner stays.
        if (index < 0 || static_cast<size_t>(index) >= _mAdNetworkRectangleViews.size()) return;
        // The network has one view per location, indexed by the enum's value. With three views and
        // index 1, view 1 shows first, then views 0 and 2 hide.
        for (size_t i = 0; i < _mAdNetworkRectangleViews.size(); ++i)
            if (static_cast<int32_t>(i) == index) _mAdNetworkRectangleViews[i]->Show();
        for (size_t i = 0; i < _mAdNetworkRectangleViews.size(); ++i)
            if (static_cast<int32_t>(i) != index) _mAdNetworkRectangleViews[i]->Hide();
        rectangle.Hide();
    } else {
        // Any type but AdNetwork comes here: network views left from an earlier call go away,
        // while the SDK's own rectangle is hidden only for None.
        for (auto& view : _mAdNetworkRectangleViews) view->Hide();
        if (type == kRectAdType::None) rectangle.Hide();
    }
    HideBanner();
    rectangleShown_ = true;
}

void AdManager::HideRectangle() {
    if (engine::Application::IsDevelopmentBuild() || !NeedRectangle()) return;
    rectangleSdk_->Hide();
    rectangleSdk_->Load();
    const bool optedOut = RookOptOut::NeedOptOut();
    for (size_t i = 0; i < _mAdNetworkRectangleViews.size(); ++i) {
        _mAdNetworkRectangleViews[i]->Hide();
        // Only the view at the last requested location fetches a new ad, and after an opt-out none
        // does.
        if (static_cast<int32_t>(i) == _mCurrentRectangleLocation && !optedOut)
            _mAdNetworkRectangleViews[i]->LoadAd();
    }
    rectangleShown_ = false;
    ShowBanner();
}

// --- Interstitial -------------------------------------------------------------------------------

bool AdManager::CanShowInterstitial() {
    const double since =
        std::chrono::duration<double>(Now() - _mLastShowInterstitialDateTime).count();
    // The first interstitial waits the start delay, later ones the interval, both in seconds since
    // the last stamp. With a wait of 30, 29.9 s refuses and 29.9999999 s passes, because the small
    // tolerance absorbs floating-point rounding.
    const int32_t wait =
        _mIsEvenOnceShowInterstitial ? _mIntervalInterstitialSecond : _mStartInterstitialSecond;
    if (since + 1e-6 < wait) return false;
    const std::string unitId = InterstitialUnitId();
    return !unitId.empty() && mediation_->IsInterstitialReady(unitId);
}

// Every path that shows nothing answers at once, so a caller waiting for the close can go on. When
// an ad does start, the answer is left to OnInterstitialHidden or OnInterstitialDisplayFailed.
void AdManager::ShowInterstitial() {
    if (engine::Application::IsDevelopmentBuild()) {
        Answer(delegateDidCloseInterstitial, true);
        return;
    }
    if (!CanShowInterstitial()) {
        Answer(delegateDidCloseInterstitial, false);
        return;
    }
    const std::string unitId = InterstitialUnitId();
    if (unitId.empty() || !mediation_->IsInterstitialReady(unitId)) {
        Answer(delegateDidCloseInterstitial, true);
        return;
    }
    // Stamped here and again when the ad hides: one shown at 100 s and closed at 130 s, with an
    // interval of 30, allows the next at 160 s.
    _mIsEvenOnceShowInterstitial = true;
    _mLastShowInterstitialDateTime = Now();
    mediation_->ShowInterstitial(unitId);
}

// The raised attempt count sets the delay through RetryDelay, and the reload waits that long
// instead of running inside this callback.
void AdManager::OnInterstitialLoadFailed(int errorCode) {
    ++_mRetryInterstitialAttempt;
    const float delay = RetryDelay(_mRetryInterstitialAttempt);
    engine::LogLine() << "ads: interstitial failed to load (" << errorCode << "); again in "
                      << delay << " s";
    BehaviourExtensions::CallAfter(*this, delay, [this] { LoadInterstitial(); });
}

void AdManager::OnInterstitialDisplayFailed(int errorCode) {
    engine::LogLine() << "ads: interstitial failed to display: " << errorCode;
    Answer(delegateDidCloseInterstitial, true);
    LoadInterstitial();
}

void AdManager::OnInterstitialHidden() {
    Answer(delegateDidCloseInterstitial, false);
    _mIsEvenOnceShowInterstitial = true;
    _mLastShowInterstitialDateTime = Now();
    LoadInterstitial();
}

// --- Rewarded video -----------------------------------------------------------------------------

bool AdManager::CanShowRewarded() {
    const std::string unitId = RewardedUnitId();
    return !unitId.empty() && mediation_ && mediation_->IsRewardedReady(unitId);
}

// Replaces whatever callbacks were still registered; those are dropped without an answer.
void AdManager::ShowRewarded(std::function<void(bool)> onAnswer) {
    delegateOnReward.Clear();
    delegateOnReward.Add(std::move(onAnswer));
    ShowRewarded();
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
    // A reward that arrived after an earlier video had closed belongs to that video.
    _mIsRewarded = false;
    mediation_->ShowRewarded(RewardedUnitId());
}

void AdManager::OnRewardedLoadFailed(int errorCode) {
    ++_mRetryRewardedAttempt;
    const float delay = RetryDelay(_mRetryRewardedAttempt);
    engine::LogLine() << "ads: rewarded video failed to load (" << errorCode << "); again in "
                      << delay << " s";
    BehaviourExtensions::CallAfter(*this, delay, [this] { LoadRewarded(); });
}

void AdManager::OnRewardedDisplayFailed(int errorCode) {
    engine::LogLine() << "ads: rewarded video failed to display: " << errorCode;
    Answer(delegateOnReward, false);
    LoadRewarded();
}

void AdManager::OnRewardedHidden() {
    const bool rewarded = _mIsRewarded;
    delegateOnReward.Invoke(rewarded);
    // Only a rewarded close drops the callbacks. After a close without a reward they have heard
    // false but stay registered until a later answer or a new callback clears them.
    if (rewarded) {
        delegateOnReward.Clear();
        _mIsRewarded = false;
    }
    LoadRewarded();
}

}  // namespace PaxLib
