#pragma once
// The social network's SDK as the game sees it: initialisation (with a completion callback),
// the player's consent to tracking, and the app-activation report. The recording stand-in keeps
// every call; its initialisation completes at once unless a test holds it back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    // True: the player opted out of tracking.
    virtual void SetOptOut(bool optOut) = 0;
    virtual void ActivateApp() = 0;
};

class RecordingSocialSdk : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void()> onInitialized) override;
    void SetOptOut(bool optOut) override {
        calls.push_back(optOut ? "SetOptOut(true)" : "SetOptOut(false)");
    }
    void ActivateApp() override { calls.push_back("ActivateApp"); }
    // Completes a held-back initialisation.
    void CompleteInitialization();

    bool initializeAtOnce = true;
    std::vector<std::string> calls;

private:
    bool initialized_ = false;
    std::vector<std::function<void()>> pending_;
};

// The installed social SDK (see StartupDesc.h).
SocialSdk& Social();

}  // namespace sdk
