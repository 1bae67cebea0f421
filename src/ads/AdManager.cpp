#include "ads/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "sdk/AdMediationSdk.h"

namespace PaxLib {

void AdManager::OnCreate() {
    if (AdManager* live = _mInstance.Get(); live != nullptr && live != this) {
        engine::LogLine() << "InvalidOperation: a second AdManager was refused";
        refused_ = true;
        SetEnabled(false);
        GetEngine().Destroy(*this);
        return;
    }
    _mInstance = this;
    engine::SceneObject* root = &Owner();
    while (root->Parent() != nullptr) root = root->Parent();
    root->DontDestroyOnLoad();
}

void AdManager::OnDestroy() {
    if (!refused_ && _mInstance.Get() == this) _mInstance.Reset();
}

void AdManager::ShowBanner() {
    if (engine::Application::IsDevelopmentBuild()) return;
    sdk::AdSdk().ShowBanner();
}

void AdManager::HideBanner() {
    if (engine::Application::IsDevelopmentBuild()) return;
    sdk::AdSdk().HideBanner();
}

}  // namespace PaxLib
