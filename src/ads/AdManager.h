#pragma once
// The ad manager: the one component through which the game shows ads. It is created with the
// root scene and keeps itself alive across scene loads. Development builds show no ads.
//
// Timeline. Before its first frame it notes the start time (the interstitial's start time
// counts from here) and runs Setup(): it subscribes to the mediation SDK's initialised event,
// gives the SDK its key and starts it. When the SDK reports it is initialised, the banner
// (created at the bottom centre and shown), the interstitial and the rewarded video are armed,
// in this order; each kind whose unit id is empty stays off. Interstitial and rewarded loads that
// fail are retried after 2, 4, 8, ... seconds, without limit; a successful load restarts the
// count.
//
// Rectangles come from two sources, chosen per showing by the weights of the status data: the
// second ad network (one pre-loaded view per location) and the rectangle-ad SDK (one rectangle
// moved between positions). SetupRectangle() prepares whichever the weights can ever pick, once,
// after the status download. The banner is hidden while a rectangle location is open.
//
// Full-screen ads report back through two one-shot callback fields, each called once per show
// with one flag: delegateDidCloseInterstitial (the flag is an error flag; emptied after every
// answer) and delegateOnReward (the flag tells whether the reward was earned). A caller of the
// rewarded video clears delegateOnReward first, adds its handler, then calls ShowRewarded(); a
// handler told true is removed at once, one told false stays in the field until the next caller
// clears it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/RectangleAdSdks.h"

namespace PaxLib {

class AdManager : public engine::Component {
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

    // The interstitial pacing from the status data: seconds from start-up before the first
    // interstitial, and seconds between interstitials.
    void StartInterstitialSecond(int32_t seconds) { _mStartInterstitialSecond = seconds; }
    void IntervalInterstitialSecond(int32_t seconds) { _mIntervalInterstitialSecond = seconds; }

    // Initialises the mediation SDK; only the first call does anything.
    void Setup();

    // The mediation banner. While a rectangle location is open ShowBanner() waits for its close.
    void ShowBanner();
    void HideBanner();
    // The screen pixels along the bottom that a banner may take (its band, kept clear by the
    // game's layout as it is by a home indicator, shown or not): none without an ad manager, in
    // development builds and without a banner unit.
    static float BannerBandPixels();

    // --- Rectangles -------------------------------------------------------------------------
    // False on a device whose own screen is exactly 640 x 960 pixels (either orientation; not
    // the lowered drawing size), where no rectangle
    // fits beside the game; every rectangle operation is skipped there.
    static bool NeedRectangle();
    // Prepares the rectangle sources that the status data's weights can pick: the second ad
    // network's seven views (not for a player who opted out) and the rectangle-ad SDK.
    void SetupRectangle();
    // Shows the rectangle for a location (the banner goes while it shows) or hides it again
    // (the banner comes back, the rectangle of that location is loaded afresh).
    void ShowRectangle(kRectangleLocation location);
    void HideRectangle();

    // --- Full-screen ads --------------------------------------------------------------------
    // The pacing allows one (at least the start time since start-up, or the interval since the
    // last one was shown or closed) and the SDK has one ready.
    bool CanShowInterstitial();
    // The handler in delegateDidCloseInterstitial hears once: false when the ad was closed or
    // the pacing did not allow one, true when it failed.
    void ShowInterstitial();
    bool CanShowRewarded();
    // The handler in delegateOnReward hears once: true when the video was watched to the end,
    // false when it was closed early, failed, or none was ready.
    void ShowRewarded();
    // The rewarded video with `onAnswer` as the one handler of delegateOnReward: the caller's
    // side of the protocol above in one call.
    void ShowRewarded(std::function<void(bool)> onAnswer);

    DelegateWithVoid delegateDidCloseInterstitial;
    DelegateWithVoid delegateOnReward;

    // Failed loads since the last successful one (the next retry waits 2^(count) s).
    int32_t RetryInterstitialAttempt() const { return _mRetryInterstitialAttempt; }
    int32_t RetryRewardedAttempt() const { return _mRetryRewardedAttempt; }
    // A rectangle location is open (shown and not yet hidden again).
    bool RectangleOpen() const { return rectangleShown_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnSdkInitialized();
    void SetupBanner();
    void SetupInterstitial();
    void SetupRewarded();
    void SetupAdNetworkRectangle();
    void SetupRectangleSdkRectangle();
    void LoadInterstitial();
    void LoadRewarded();

    void OnInterstitialLoadFailed(int errorCode);
    void OnInterstitialDisplayFailed(int errorCode);
    void OnInterstitialHidden();
    void OnRewardedLoadFailed(int errorCode);
    void OnRewardedDisplayFailed(int errorCode);
    void OnRewardedHidden();

    // Calls the handlers of a one-shot field, then empties it (handlers added during the call
    // go with it), so that no handler can hear a second answer.
    static void Answer(DelegateWithVoid& field, bool flag);
    engine::DateTime Now() const;
    // 2 to the power of `attempt` seconds, capped where a float stops counting.
    static float RetryDelay(int32_t attempt);
    // The configured unit id of a kind, else the SDK's fallback; empty switches the kind off.
    std::string UnitId(sdk::AdKind kind) const;
    std::string BannerUnitId() const;
    std::string InterstitialUnitId() const;
    std::string RewardedUnitId() const;

    static inline engine::Handle<AdManager> _mInstance;
    // The SDKs installed when this manager was created; it talks to these for its whole life.
    std::shared_ptr<sdk::AdMediationSdk> mediation_;
    std::shared_ptr<sdk::AdNetworkSdk> adNetwork_;
    std::shared_ptr<sdk::RectangleAdSdk> rectangleSdk_;
    // Subscriptions on the mediation SDK's events, dropped when the manager goes.
    std::vector<std::function<void()>> unsubscribe_;
    template <class... Args, class F>
    void Subscribe(engine::Event<Args...>& event, F handler);

    bool _mAlreadySetup = false;
    int32_t _mRetryInterstitialAttempt = 0;
    int32_t _mRetryRewardedAttempt = 0;
    std::vector<std::shared_ptr<sdk::RectangleAdView>> _mAdNetworkRectangleViews;
    bool _mIsEvenOnceShowInterstitial = false;
    // The date and time of the manager's start or of the last interstitial shown or closed: the
    // pacing runs on the clock, so time with the application in the background counts.
    engine::DateTime _mLastShowInterstitialDateTime;
    int32_t _mStartInterstitialSecond = 0;
    int32_t _mIntervalInterstitialSecond = 0;
    int32_t _mCurrentRectangleLocation = 0;
    bool _mIsRewarded = false;

    bool refused_ = false;
    bool rectangleShown_ = false;
    bool rectangleSdkReady_ = false;
};

}  // namespace PaxLib
