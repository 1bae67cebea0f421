#include "ads/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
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
    sdk::AdSdk().SetListener(this);
}

void AdManager::OnDestroy() {
    if (refused_ || _mInstance.Get() != this) return;
    _mInstance.Reset();
    if (sdk::AdSdk().Listener() == this) sdk::AdSdk().SetListener(nullptr);
}

void AdManager::ShowBanner() {
    if (engine::Application::IsDevelopmentBuild()) return;
    sdk::AdSdk().ShowBanner();
}

void AdManager::HideBanner() {
    if (engine::Application::IsDevelopmentBuild()) return;
    sdk::AdSdk().HideBanner();
}

bool AdManager::NeedRectangle() {
    const int w = engine::Screen::Width();
    const int h = engine::Screen::Height();
    return !((w == 640 && h == 960) || (w == 960 && h == 640));
}

}  // namespace PaxLib
