/*
 * Keeps one registered component as the route to the attribution SDK. Creation settles which
 * component holds the registration; start and each resume then connect, provided the component is
 * registered and was not made on demand by Instance(). Sending events does not check for a
 * connection.
 */
#include "analytics/AttributionManager.h"

#include "base/AppConfigReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/AttributionSdk.h"

namespace PaxLib {
namespace {
// Carries a flag into OnCreate, which takes no arguments. It must be set before AddComponent and
// cleared afterwards, or a component placed in a scene would count as bare and never connect.
bool gCreatingBare = false;
}  // namespace

AttributionManager& AttributionManager::Instance() {
    if (AttributionManager* live = _mInstance.Get()) return *live;
    gCreatingBare = true;
    auto& m = engine::Engine::Current()
                  .CreateObject("AttributionManager")
                  .AddComponent<AttributionManager>();
    gCreatingBare = false;
    return m;
}

void AttributionManager::OnCreate() {
    bare_ = gCreatingBare;
    engine::SceneObject* root = &Owner();
    while (root->Parent() != nullptr) root = root->Parent();
    root->DontDestroyOnLoad();
    // The registration stays with the earlier component; returning here keeps the duplicate from
    // overwriting it.
    if (AttributionManager* live = _mInstance.Get(); live != nullptr && live != this) {
        GetEngine().Destroy(Owner());
        return;
    }
    _mInstance = this;
}

void AttributionManager::OnStart() {
    if (!bare_ && _mInstance.Get() == this) Connect();
}

void AttributionManager::OnApplicationPause(bool paused) {
    // Called for both directions; false means the application is resuming.
    if (!paused && !bare_ && _mInstance.Get() == this) Connect();
}

void AttributionManager::Connect() {
    sdk::Attribution().Connect(AppConfigReader::Instance().Config().AttributionApiKey);
}

void AttributionManager::SendEvent(const std::string& eventName) {
    engine::LogLine() << "attribution: " << eventName;
    sdk::Attribution().SendEvent(eventName);
}

void AttributionManager::SendEvent(const std::string& eventName, const std::string& eventValue) {
    engine::LogLine() << "attribution: " << eventName << " = " << eventValue;
    sdk::Attribution().SendEvent(eventName, eventValue);
}

}  // namespace PaxLib
