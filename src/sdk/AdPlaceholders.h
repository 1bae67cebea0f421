#pragma once
// The visible stand-in of the ad-mediation SDK for the desktop and web hosts: full-screen ads
// are a dark overlay with a countdown and a close button (a rewarded video pays when closed
// after its countdown), the rectangle is a 300 x 250 panel (drawn 2.4 times larger, as on a
// phone) at the bottom centre or the centre. Banners are not drawn. Each overlay is a UI object
// of the current scene on its own canvas above everything. An entry point installs it through
// the start-up description (StartupDesc::services.ads).

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "sdk/AdMediationSdk.h"

namespace sdk {

class PlaceholderAdMediationSdk : public AdMediationSdk {
public:
    static constexpr float kRewardedSeconds = 5;
    static constexpr float kInterstitialSeconds = 3;

    void ShowBanner() override {}
    void HideBanner() override {}
    bool IsInterstitialReady() override { return !overlay_; }
    void ShowInterstitial() override { OpenVideo(false); }
    bool IsRewardedReady() override { return !overlay_; }
    void ShowRewarded() override { OpenVideo(true); }
    void ShowRectangle(bool centre) override;
    void HideRectangle() override;

private:
    void OpenVideo(bool rewarded);
    engine::Handle<engine::SceneObject> overlay_;
    engine::Handle<engine::SceneObject> rectangle_;
};

}  // namespace sdk
