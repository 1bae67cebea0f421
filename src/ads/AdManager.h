#pragma once
// The ad manager: the one component through which the game shows ads. It is created with the
// root scene and keeps itself alive across scene loads. Development builds show no ads.
//
// Rectangles come from two sources, chosen per showing by the weights of the status data: the
// second ad network (one pre-loaded view per location) and the rectangle-ad SDK (one rectangle
// moved between positions). SetupRectangle() prepares whichever the weights can ever pick, once,
// after the status download.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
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

    // The live instance, or nullptr when no scene has placed one.
    static AdManager* Instance() { return _mInstance.Get(); }

    void ShowBanner();
    void HideBanner();

    // The interstitial pacing from the status data: seconds from start-up before the first
    // interstitial, and seconds between interstitials.
    void StartInterstitialSecond(int32_t seconds) { _mStartInterstitialSecond = seconds; }
    void IntervalInterstitialSecond(int32_t seconds) { _mIntervalInterstitialSecond = seconds; }

    // False on a screen of exactly 640 x 960 pixels (either orientation), where no rectangle
    // fits beside the game; every rectangle operation is skipped there.
    static bool NeedRectangle();
    // Prepares the rectangle sources that the status data's weights can pick: the second ad
    // network's seven views (not for a player who opted out) and the rectangle-ad SDK.
    void SetupRectangle();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetupAdNetworkRectangle();
    void SetupRectangleSdkRectangle();

    static inline engine::Handle<AdManager> _mInstance;
    bool refused_ = false;
    std::vector<std::shared_ptr<sdk::RectangleAdView>> _mAdNetworkRectangleViews;
    int32_t _mStartInterstitialSecond = 0;
    int32_t _mIntervalInterstitialSecond = 0;
};

}  // namespace PaxLib
