/*
 * Keeps one component alive across scene loads, logs a line when the analytics SDK reports new
 * remote configs, and passes lookups straight to that SDK.
 */
#include "remote/ProgressionConfigManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "sdk/AnalyticsSdk.h"

namespace PaxLib {

void ProgressionConfigManager::OnCreate() {
    if (_mInstance) return;
    _mInstance = this;
    // Climbs to the topmost ancestor, so the persistence request goes to the root of the
    // hierarchy.
    engine::SceneObject* root = &Owner();
    while (root->Parent() != nullptr) root = root->Parent();
    root->DontDestroyOnLoad();
}

void ProgressionConfigManager::OnStart() {
    subscription_ = sdk::ProgressionAnalytics().OnRemoteConfigsUpdated.Add(
        [] { engine::LogLine() << "完了!"; });
}

void ProgressionConfigManager::OnDestroy() {
    // The SDK outlives scenes and engines: a handler left behind would outlive this component.
    if (subscription_ != 0)
        sdk::ProgressionAnalytics().OnRemoteConfigsUpdated.Remove(subscription_);
    // A later duplicate being destroyed must not clear the instance that the first one set.
    if (_mInstance.Get() == this) _mInstance.Reset();
}

std::string ProgressionConfigManager::GetValue(const std::string& key,
                                               const std::string& def) const {
    return sdk::ProgressionAnalytics().GetRemoteConfigsValueAsString(key, def);
}

}  // namespace PaxLib
