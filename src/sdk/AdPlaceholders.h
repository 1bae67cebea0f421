#pragma once
// Visible stand-ins of the three ad SDKs, for the desktop, web and headless hosts: what a person
// sees where a real ad would be, each plainly labelled as an ad with its size.
//
//   banner            a strip along the bottom centre (320 x 50 on a strip of the banner colour)
//   medium rectangle  300 x 250 at the bottom centre or the centre: one view per place from the
//                     second ad network, one movable rectangle from the rectangle-ad SDK
//   interstitial      full screen with a close button
//   rewarded video    full screen with a countdown; closing before it ends gives no reward
//
// Sizes are in density-independent points of a phone: the screen counts as 360 x 640 points
// (the smaller of the two scales wins), so a rectangle takes as much of the screen as it would on
// a phone. Each stand-in is a UI object of its own canvas above the game, kept across scene
// loads, and takes the taps that land on it, as a real ad view does.

#include <memory>
#include <string>

#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/RectangleAdSdks.h"

namespace sdk {

// The full-screen placeholder's clock and close button: closing reports to the SDK (a rewarded
// video pays only once its countdown has run out).
class PlaceholderVideo : public engine::Component {
public:
    AdMediationSdk* sdk = nullptr;
    std::string unitId;
    bool rewarded = false;
    engine::Handle<engine::Label> label;

    void Start(float seconds) { remaining_ = seconds; }
    float Remaining() const { return remaining_; }
    void Close();

protected:
    void OnUpdate() override;

private:
    float remaining_ = 0;
    bool closed_ = false;
};

class PlaceholderAdMediationSdk : public AdMediationSdk {
public:
    static constexpr float kRewardedSeconds = 5;

    std::string FallbackUnitId(AdKind) const override { return "placeholder"; }
    void SetSdkKey(const std::string&) override {}
    void Initialize() override { onSdkInitialized.Invoke(); }
    void CreateBanner(const std::string& unitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& unitId, engine::Color color) override;
    void ShowBanner(const std::string& unitId) override;
    void HideBanner(const std::string& unitId) override;
    void LoadInterstitial(const std::string& unitId) override;
    bool IsInterstitialReady(const std::string&) override {
        return interstitialReady_ && !OverlayOpen();
    }
    void ShowInterstitial(const std::string& unitId) override { OpenVideo(false, unitId); }
    void LoadRewarded(const std::string& unitId) override;
    bool IsRewardedReady(const std::string&) override { return rewardedReady_ && !OverlayOpen(); }
    void ShowRewarded(const std::string& unitId) override { OpenVideo(true, unitId); }

private:
    void OpenVideo(bool rewarded, const std::string& unitId);
    // A full-screen ad is on screen (a closed one may wait for the end of the frame to go).
    bool OverlayOpen() const { return overlay_ && overlay_->ActiveSelf(); }
    engine::Handle<engine::SceneObject> overlay_;
    engine::Handle<engine::SceneObject> banner_;
    engine::Color bannerColor_ = engine::Color::White();
    bool interstitialReady_ = false;
    bool rewardedReady_ = false;
};

class PlaceholderAdNetworkSdk : public AdNetworkSdk {
public:
    std::string FallbackUnitId() const override { return "placeholder"; }
    std::shared_ptr<RectangleAdView> CreateRectangleView(const std::string& unitId,
                                                         AdViewPosition position) override;

private:
    int views_ = 0;
};

class PlaceholderRectangleAdSdk : public RectangleAdSdk {
public:
    void SetLocationIds(const std::string&, const std::string&) override {}
    void SetAdType(const std::string&) override {}
    void SetIosEasyPositioning(bool) override {}
    void SetPosition(const std::string& horizontal, const std::string& vertical) override;
    void Initialize() override;
    void Load() override {}
    void Show() override;
    void Hide() override;
    void ChangeLocation(const std::string& horizontal, const std::string& vertical) override {
        SetPosition(horizontal, vertical);
    }

private:
    void Place();
    engine::Handle<engine::SceneObject> rectangle_;
    bool centre_ = false;
};

struct Services;
// Puts the visible placeholders of all three SDKs into a start-up description's services (the
// hosts' default).
void UsePlaceholderAds(Services& services);
// Puts the silent stand-ins there: ads are ready and answer at once, nothing is drawn
// (--no-ads).
void UseSilentAds(Services& services);

}  // namespace sdk
