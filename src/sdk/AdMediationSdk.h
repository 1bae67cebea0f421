#pragma once
// The ad-mediation SDK as the game sees it: initialisation, the banner, the interstitial and the
// rewarded video, each addressed by its unit id, and the events the SDK reports back. A real
// binding implements this interface; two stand-ins live in this folder:
//
//   ScriptedAdMediationSdk    records every call and answers as a test scripts it: initialised
//                             at once or later, loads that fail with codes, ads that fail to
//                             display, rewarded videos watched, closed early or rewarded only
//                             after closing, at once or when the test says so. With its default
//                             script it is the silent stand-in (--no-ads): everything is ready
//                             and answers at once, nothing is drawn.
//   PlaceholderAdMediationSdk draws what a person would see (AdPlaceholders.h).
//
// Events are multicast lists; the SDK raises them on the main thread.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"

namespace sdk {

enum class BannerPosition { BottomCenter };
enum class AdKind { Banner, Interstitial, Rewarded };

// Ad sizes are given in points of a phone: the screen counts as 360 x 640 points (the smaller
// of the two scales wins), so that an ad takes as much of any screen as it would of a phone.
float PhonePointPixels();
// The banner's band along the bottom of the screen: 50 points.
inline constexpr float kBannerPoints = 50;

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    // The unit id of a kind when the configuration gives none: empty for a real binding, so the
    // kind stays off; a stand-in that needs no account names one, so that it shows anyway.
    virtual std::string FallbackUnitId(AdKind) const { return {}; }

    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the initialisation; onSdkInitialized follows (at once or later).
    virtual void Initialize() = 0;

    virtual void CreateBanner(const std::string& unitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unitId, engine::Color color) = 0;
    virtual void ShowBanner(const std::string& unitId) = 0;
    virtual void HideBanner(const std::string& unitId) = 0;
    // The height in screen pixels of the band the banner takes along the bottom of the screen,
    // above the safe area's bottom edge.
    virtual float BannerBandPixels() const { return kBannerPoints * PhonePointPixels(); }

    virtual void LoadInterstitial(const std::string& unitId) = 0;
    virtual bool IsInterstitialReady(const std::string& unitId) = 0;
    virtual void ShowInterstitial(const std::string& unitId) = 0;

    virtual void LoadRewarded(const std::string& unitId) = 0;
    virtual bool IsRewardedReady(const std::string& unitId) = 0;
    virtual void ShowRewarded(const std::string& unitId) = 0;

    using UnitEvent = engine::Event<const std::string&>;
    using ErrorEvent = engine::Event<const std::string&, int>;

    engine::Event<> onSdkInitialized;

    UnitEvent onBannerLoaded;
    ErrorEvent onBannerLoadFailed;
    UnitEvent onBannerClicked;
    UnitEvent onBannerCollapsed;
    UnitEvent onBannerExpanded;

    UnitEvent onInterstitialLoaded;
    ErrorEvent onInterstitialLoadFailed;
    UnitEvent onInterstitialDisplayed;
    ErrorEvent onInterstitialDisplayFailed;
    UnitEvent onInterstitialHidden;
    UnitEvent onInterstitialClicked;

    UnitEvent onRewardedLoaded;
    ErrorEvent onRewardedLoadFailed;
    ErrorEvent onRewardedDisplayFailed;
    UnitEvent onRewardedDisplayed;
    UnitEvent onRewardedClicked;
    UnitEvent onRewardedHidden;
    // The unit id, the reward's label and its amount.
    engine::Event<const std::string&, const std::string&, int> onRewardedReceivedReward;
};

// Records each call by name ("LoadInterstitial", "ShowBanner"; unit ids and keys are left out:
// they belong to the account) and answers as scripted.
class ScriptedAdMediationSdk : public AdMediationSdk {
public:
    enum class Outcome {
        Watched,           // displayed, (rewarded: the reward,) closed
        ClosedEarly,       // displayed, closed before any reward
        RewardAfterClose,  // displayed, closed, and only then the reward event
        FailedToDisplay,   // the display failed
    };
    enum class Kind { Interstitial, Rewarded };

    // How one full-screen kind behaves.
    struct Script {
        // Error codes that the coming loads fail with, one per load, before loads succeed.
        std::deque<int> loadFailures;
        // Off: a load stays pending until FinishLoad().
        bool loadAtOnce = true;
        Outcome outcome = Outcome::Watched;
        // Off: a shown ad stays on screen until FinishShowing().
        bool answerAtOnce = true;
    };

    std::string FallbackUnitId(AdKind kind) const override {
        return fallbackUnitIds ? std::string(kKindNames[static_cast<int>(kind)]) : std::string();
    }
    void SetSdkKey(const std::string&) override { calls.push_back("SetSdkKey"); }
    void Initialize() override;
    void CreateBanner(const std::string&, BannerPosition) override {
        calls.push_back("CreateBanner(BottomCenter)");
    }
    void SetBannerBackgroundColor(const std::string&, engine::Color) override {
        calls.push_back("SetBannerBackgroundColor");
    }
    void ShowBanner(const std::string&) override { calls.push_back("ShowBanner"); }
    void HideBanner(const std::string&) override { calls.push_back("HideBanner"); }
    void LoadInterstitial(const std::string& unitId) override { Load(Kind::Interstitial, unitId); }
    bool IsInterstitialReady(const std::string&) override { return ready_[0]; }
    void ShowInterstitial(const std::string& unitId) override { Show(Kind::Interstitial, unitId); }
    void LoadRewarded(const std::string& unitId) override { Load(Kind::Rewarded, unitId); }
    bool IsRewardedReady(const std::string&) override { return ready_[1]; }
    void ShowRewarded(const std::string& unitId) override { Show(Kind::Rewarded, unitId); }

    // Reports the initialisation that Initialize() left pending (initializeAtOnce off).
    void CompleteInitialization();
    // Ends a pending load of `kind` as its script says; false when none is pending.
    bool FinishLoad(Kind kind);
    // Answers the ad on screen as its script says; false when none is showing.
    bool FinishShowing();
    bool Showing() const { return showing_.has_value(); }
    // Makes an ad of `kind` ready, or used up, without a load.
    void SetReady(Kind kind, bool ready) { ready_[Index(kind)] = ready; }
    // Loads of `kind` asked for so far.
    int Loads(Kind kind) const { return loads_[Index(kind)]; }

    // Off: like a real binding, a kind without a configured unit id stays off.
    bool fallbackUnitIds = true;
    bool initializeAtOnce = true;
    Script interstitial;
    Script rewarded;
    std::vector<std::string> calls;

private:
    static constexpr const char* kKindNames[] = {"scripted-banner", "scripted-interstitial",
                                                 "scripted-rewarded"};
    static int Index(Kind kind) { return kind == Kind::Interstitial ? 0 : 1; }
    Script& ScriptOf(Kind kind) { return kind == Kind::Interstitial ? interstitial : rewarded; }
    void Load(Kind kind, const std::string& unitId);
    void Show(Kind kind, const std::string& unitId);
    void Answer(Kind kind, const std::string& unitId);

    bool ready_[2] = {false, false};
    int loads_[2] = {0, 0};
    bool initPending_ = false;
    std::map<int, std::string> pendingLoads_;  // kind index -> unit id
    struct Shown {
        Kind kind;
        std::string unitId;
    };
    std::optional<Shown> showing_;
};

// The process's mediation SDK: the silent scripted stand-in unless the start-up description
// installs another (see StartupDesc.h).
AdMediationSdk& AdSdk();
std::shared_ptr<AdMediationSdk> AdSdkPtr();

}  // namespace sdk
