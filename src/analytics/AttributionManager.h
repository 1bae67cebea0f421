#pragma once
// Reports launches, resumes and milestone events to the install-attribution SDK, connecting with
// the API key of the settings file (never logged). A scene
// component that keeps itself alive across scene loads; the first one registers, a later one
// removes its own object. Without a registered one, Instance() makes a bare one that can send
// events but never connects by itself.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace PaxLib {

class AttributionManager : public engine::Component {
public:
    static AttributionManager& Instance();

    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, const std::string& eventValue);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnApplicationPause(bool paused) override;

private:
    void Connect();
    static inline engine::Handle<AttributionManager> _mInstance;
    bool bare_ = false;
};

}  // namespace PaxLib
