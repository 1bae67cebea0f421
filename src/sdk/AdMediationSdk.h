#pragma once
// The ad-mediation SDK as the game sees it: banner, interstitial and rewarded video. A real
// binding implements this interface; the stand-in here records every call so that tests and
// the headless bot can see what the game asked for.

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

// Records each call by name, in order.
class RecordingAdMediationSdk : public AdMediationSdk {
public:
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    std::vector<std::string> calls;
};

// The process's ad SDK; the stand-in unless a host installs another.
AdMediationSdk& AdSdk();
void SetAdSdk(std::shared_ptr<AdMediationSdk> sdk);

}  // namespace sdk
