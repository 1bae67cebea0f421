#pragma once
// The ad manager: the one component through which the game shows ads. It is created with the
// root scene and keeps itself alive across scene loads. Development builds show no ads.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace PaxLib {

class AdManager : public engine::Component {
public:
    // The live instance, or nullptr when no scene has placed one.
    static AdManager* Instance() { return _mInstance.Get(); }

    void ShowBanner();
    void HideBanner();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline engine::Handle<AdManager> _mInstance;
    bool refused_ = false;
};

}  // namespace PaxLib
