#pragma once
// Starts the social network's SDK and reports each activation of the app to it, with the
// player's consent choice applied first: before the first frame and on every return from the
// background. A scene component kept across scene loads; the first one registers, a later one
// removes its own object. Without a registered one, Instance() makes a bare one that never
// starts by itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace PaxLib {

class SocialSdkManager : public engine::Component {
public:
    static SocialSdkManager& Instance();

    // Initialises the SDK when it is not yet, then applies the consent choice and reports the
    // activation (after the initialisation has completed).
    void Init();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnApplicationPause(bool paused) override;

private:
    static void ApplyConsentAndActivate();
    static inline engine::Handle<SocialSdkManager> _mInstance;
    bool bare_ = false;
};

}  // namespace PaxLib
