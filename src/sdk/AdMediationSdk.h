#pragma once
// The ad-mediation SDK as the game sees it: banner, interstitial and rewarded video, and the
// events it reports back. A real binding implements this interface; two stand-ins are here:
//
//   RecordingAdMediationSdk   records every call and answers as scripted (ready or not; a video
//                             watched to the end, closed early or failing to display), at once
//                             or when the test says so. The headless host and the tests use it.
//   PlaceholderAdMediationSdk shows a visible stand-in over the game: a full-screen "video" with
//                             a countdown and a close button (see AdPlaceholders.h). The desktop
//                             and web hosts install it.
//
// Events reach the one listener (the ad manager) on the main thread.

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class AdMediationListener {
public:
    virtual ~AdMediationListener() = default;
    virtual void OnInterstitialHidden() = 0;
    virtual void OnInterstitialDisplayFailed(int errorCode) = 0;
    virtual void OnRewardedReceivedReward() = 0;
    virtual void OnRewardedHidden() = 0;
    virtual void OnRewardedDisplayFailed(int errorCode) = 0;
};

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedReady() = 0;
    virtual void ShowRewarded() = 0;
    // The medium rectangle (300 x 250) at the bottom centre or the centre of the screen.
    virtual void ShowRectangle(bool centre) = 0;
    virtual void HideRectangle() = 0;

    void SetListener(AdMediationListener* listener) { listener_ = listener; }
    AdMediationListener* Listener() const { return listener_; }

private:
    AdMediationListener* listener_ = nullptr;
};

// Records each call by name, in order, and answers as scripted.
class RecordingAdMediationSdk : public AdMediationSdk {
public:
    enum class Outcome {
        Watched,          // reward (rewarded video only), then closed
        ClosedEarly,      // closed before the reward
        FailedToDisplay,  // the ad could not be shown
    };

    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial() override;
    bool IsRewardedReady() override { return rewardedReady; }
    void ShowRewarded() override;
    void ShowRectangle(bool centre) override {
        calls.push_back(centre ? "ShowRectangle(Center)" : "ShowRectangle(Bottom)");
    }
    void HideRectangle() override { calls.push_back("HideRectangle"); }

    // Answers the ad being shown, when answerAtOnce is off; false when none is showing.
    bool FinishShowing();
    bool Showing() const { return showing_ != Shown::None; }

    bool interstitialReady = true;
    bool rewardedReady = true;
    Outcome interstitialOutcome = Outcome::Watched;
    Outcome rewardedOutcome = Outcome::Watched;
    // Off: the ad stays "on screen" until FinishShowing(), as a real one does while watched.
    bool answerAtOnce = true;
    std::vector<std::string> calls;

private:
    enum class Shown { None, Interstitial, Rewarded };
    Shown showing_ = Shown::None;
};

// The process's ad SDK: the recording the stand-in unless the start-up description installs another
// (see StartupDesc.h).
AdMediationSdk& AdSdk();

}  // namespace sdk
