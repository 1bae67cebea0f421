#pragma once
// The ad manager: the one component through which the game shows ads. It is created with the
// root scene and keeps itself alive across scene loads. Development builds show no ads.
//
// Rectangles come from two sources, chosen per showing by the weights of the status data: the
// second ad network (one pre-loaded view per location) and the rectangle-ad SDK (one rectangle
// moved between positions). SetupRectangle() prepares whichever the weights can ever pick, once,
// after the status download.
//
// Full-screen ads report back through two one-shot callback fields, each called once per show
// with one flag and emptied after use: delegateDidCloseInterstitial (the flag is an error flag)
// and delegateOnReward (the flag tells whether the reward was earned). A caller of the rewarded
// video clears delegateOnReward first, adds its handler, then calls ShowRewarded().

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/RectangleAdSdks.h"

namespace PaxLib {

class AdManager : public engine::Component, private sdk::AdMediationListener {
public:
    // The places where a rectangle is shown: the stage-result screen (bottom centre) and the
    // trap modal's steps (centre). END marks the end and is never shown.
    enum class kRectangleLocation : int32_t {
        Result = 0,
        TrapStart = 1,
        Trap1 = 2,
        Trap2 = 3,
        Trap3 = 4,
        Trap4 = 5,
        TrapEnd = 6,
        END = 7,
    };
    // The flag of a full-screen ad's answer.
    using DelegateWithVoid = engine::Event<bool>;

    // The live instance, or nullptr when no scene has placed one.
    static AdManager* Instance() { return _mInstance.Get(); }

    void ShowBanner();
    void HideBanner();

    // The interstitial pacing from the status data: seconds from start-up before the first
    // interstitial, and seconds between interstitials.
    void StartInterstitialSecond(int32_t seconds) { _mStartInterstitialSecond = seconds; }
    void IntervalInterstitialSecond(int32_t seconds) { _mIntervalInterstitialSecond = seconds; }

    // --- Rectangles -------------------------------------------------------------------------
    // False on a screen of exactly 640 x 960 pixels (either orientation), where no rectangle
    // fits beside the game; every rectangle operation is skipped there.
    static bool NeedRectangle();
    // Prepares the rectangle sources that the status data's weights can pick: the second ad
    // network's seven views (not for a player who opted out) and the rectangle-ad SDK.
    void SetupRectangle();
    // Shows the rectangle for a location (the banner goes while it shows) or hides it again
    // (the banner comes back).
    void ShowRectangle(kRectangleLocation location);
    void HideRectangle();

    // --- Full-screen ads --------------------------------------------------------------------
    // The pacing allows one (at least the start time since start-up, or the interval since the
    // last one was shown or closed) and the SDK has one ready.
    bool CanShowInterstitial();
    // The handler in delegateDidCloseInterstitial hears once: false when the ad was closed,
    // true when none could be shown.
    void ShowInterstitial();
    bool CanShowRewarded();
    // The handler in delegateOnReward hears once: true when the video was watched to the end,
    // false when it was closed early, failed, or none was ready.
    void ShowRewarded();

    DelegateWithVoid delegateDidCloseInterstitial;
    DelegateWithVoid delegateOnReward;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnInterstitialHidden() override;
    void OnInterstitialDisplayFailed(int errorCode) override;
    void OnRewardedReceivedReward() override;
    void OnRewardedHidden() override;
    void OnRewardedDisplayFailed(int errorCode) override;
    // Calls the handlers of a one-shot field, then empties it (handlers added during the call
    // go with it), so that no handler can hear a second answer.
    static void Answer(DelegateWithVoid& field, bool flag);
    double Now() const;

    void SetupAdNetworkRectangle();
    void SetupRectangleSdkRectangle();

    static inline engine::Handle<AdManager> _mInstance;
    std::vector<std::shared_ptr<sdk::RectangleAdView>> _mAdNetworkRectangleViews;
    bool refused_ = false;
    bool _mIsEvenOnceShowInterstitial = false;
    double _mLastShowInterstitialDateTime = 0;  // seconds of real time since start-up
    int32_t _mStartInterstitialSecond = 0;
    int32_t _mIntervalInterstitialSecond = 0;
    int32_t _mCurrentRectangleLocation = 0;
    bool _mIsRewarded = false;
    bool rectangleShown_ = false;
};

}  // namespace PaxLib
