#pragma once
// The two SDKs that serve rectangle ads, as the game sees them: the second ad network, which
// makes one medium-rectangle (300 × 250) view per place, and the rectangle-ad SDK, which moves
// one rectangle between positions. A real binding implements these interfaces; the stand-ins
// here record every call so that tests and the headless bot can see what the game asked for.

#include <memory>
#include <string>
#include <vector>

namespace sdk {

enum class AdViewPosition { Bottom, Center };

class RectangleAdView {
public:
    virtual ~RectangleAdView() = default;
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class AdNetworkSdk {
public:
    virtual ~AdNetworkSdk() = default;
    // The rectangle unit id when the configuration gives none: empty for a real binding (no
    // views are made); a stand-in names one.
    virtual std::string FallbackUnitId() const { return {}; }
    virtual std::shared_ptr<RectangleAdView> CreateRectangleView(const std::string& unitId,
                                                                 AdViewPosition position) = 0;
};

class RectangleAdSdk {
public:
    virtual ~RectangleAdSdk() = default;
    virtual void SetLocationIds(const std::string& iosId, const std::string& androidId) = 0;
    virtual void SetAdType(const std::string& type) = 0;
    virtual void SetIosEasyPositioning(bool on) = 0;
    virtual void SetPosition(const std::string& horizontal, const std::string& vertical) = 0;
    virtual void Initialize() = 0;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void ChangeLocation(const std::string& horizontal, const std::string& vertical) = 0;
};

// Records "CreateRectangleView(Bottom)" and then "<n>.LoadAd", "<n>.Show", "<n>.Hide" for the
// n-th view made (from 0). Unit ids are not recorded: they are secrets of the account.
class RecordingAdNetworkSdk : public AdNetworkSdk {
public:
    std::string FallbackUnitId() const override {
        return fallbackUnitId ? "scripted-rectangle" : "";
    }
    bool fallbackUnitId = true;
    std::shared_ptr<RectangleAdView> CreateRectangleView(const std::string& unitId,
                                                         AdViewPosition position) override;
    // Views may outlive the SDK object; they share the record.
    const std::vector<std::string>& Calls() const { return *calls_; }

private:
    std::shared_ptr<std::vector<std::string>> calls_ = std::make_shared<std::vector<std::string>>();
    size_t views_ = 0;
};

// Records each call by name with its plain arguments ("SetAdType(RECT)"); the location ids are
// recorded only as "SetLocationIds", since they are secrets of the account.
class RecordingRectangleAdSdk : public RectangleAdSdk {
public:
    void SetLocationIds(const std::string&, const std::string&) override {
        calls.push_back("SetLocationIds");
    }
    void SetAdType(const std::string& type) override { calls.push_back("SetAdType(" + type + ")"); }
    void SetIosEasyPositioning(bool on) override {
        calls.push_back(std::string("SetIosEasyPositioning(") + (on ? "true" : "false") + ")");
    }
    void SetPosition(const std::string& horizontal, const std::string& vertical) override {
        calls.push_back("SetPosition(" + horizontal + "," + vertical + ")");
    }
    void Initialize() override { calls.push_back("Initialize"); }
    void Load() override { calls.push_back("Load"); }
    void Show() override { calls.push_back("Show"); }
    void Hide() override { calls.push_back("Hide"); }
    void ChangeLocation(const std::string& horizontal, const std::string& vertical) override {
        calls.push_back("ChangeLocation(" + horizontal + "," + vertical + ")");
    }
    std::vector<std::string> calls;
};

// The process's SDKs: the recording stand-ins unless the start-up description installs others
// (see StartupDesc.h).
AdNetworkSdk& AdNetwork();
std::shared_ptr<AdNetworkSdk> AdNetworkPtr();
RectangleAdSdk& RectangleAds();
std::shared_ptr<RectangleAdSdk> RectangleAdsPtr();

}  // namespace sdk
