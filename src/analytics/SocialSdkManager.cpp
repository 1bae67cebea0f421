#include "analytics/SocialSdkManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "remote/RookOptOut.h"
#include "sdk/SocialSdk.h"

namespace PaxLib {
namespace {
bool gCreatingBare = false;
}  // namespace

SocialSdkManager& SocialSdkManager::Instance() {
    if (SocialSdkManager* live = _mInstance.Get()) return *live;
    gCreatingBare = true;
    auto& m =
        engine::Engine::Current().CreateObject("SocialSdkManager").AddComponent<SocialSdkManager>();
    gCreatingBare = false;
    return m;
}

void SocialSdkManager::OnCreate() {
    bare_ = gCreatingBare;
    engine::SceneObject* root = &Owner();
    while (root->Parent() != nullptr) root = root->Parent();
    root->DontDestroyOnLoad();
    if (SocialSdkManager* live = _mInstance.Get(); live != nullptr && live != this) {
        GetEngine().Destroy(Owner());
        return;
    }
    _mInstance = this;
}

void SocialSdkManager::OnStart() {
    if (!bare_ && _mInstance.Get() == this) Init();
}

void SocialSdkManager::OnApplicationPause(bool paused) {
    if (!paused && !bare_ && _mInstance.Get() == this) Init();
}

void SocialSdkManager::Init() {
    sdk::SocialSdk& social = sdk::Social();
    if (social.IsInitialized()) {
        ApplyConsentAndActivate();
        return;
    }
    social.Initialize([] { ApplyConsentAndActivate(); });
}

void SocialSdkManager::ApplyConsentAndActivate() {
    sdk::SocialSdk& social = sdk::Social();
    social.SetOptOut(RookOptOut::NeedOptOut());
    social.ActivateApp();
    engine::LogLine() << "social: app activated";
}

}  // namespace PaxLib
