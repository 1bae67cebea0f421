#include "ads/AdManager.h"

#include "base/AppConfigReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "remote/RookOptOut.h"
#include "remote/StatusDataReader.h"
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

void AdManager::SetupRectangle() {
    if (engine::Application::IsDevelopmentBuild()) return;
    if (!NeedRectangle()) return;
    const StatusData status = StatusDataReader::ReadStatusData(false);
    if (status.NeedLoadAdNetworkRectangle()) SetupAdNetworkRectangle();
    if (status.NeedLoadRectangleSdkRectangle()) SetupRectangleSdkRectangle();
}

void AdManager::SetupAdNetworkRectangle() {
    if (RookOptOut::NeedOptOut()) return;
    // Views are made once per process; a second call would only leak the first set.
    if (!_mAdNetworkRectangleViews.empty()) return;
    const std::string unitId =
        AppConfigReader::Instance().Config().AdNetworkRectangleUnitId_Android;
    for (int32_t location = 0; location < static_cast<int32_t>(kRectangleLocation::END);
         ++location) {
        const sdk::AdViewPosition position =
            location == static_cast<int32_t>(kRectangleLocation::Result)
                ? sdk::AdViewPosition::Bottom
                : sdk::AdViewPosition::Center;
        std::shared_ptr<sdk::RectangleAdView> view =
            sdk::AdNetwork().CreateRectangleView(unitId, position);
        view->LoadAd();
        view->Hide();
        _mAdNetworkRectangleViews.push_back(std::move(view));
    }
}

void AdManager::SetupRectangleSdkRectangle() {
    const AppConfig& config = AppConfigReader::Instance().Config();
    sdk::RectangleAdSdk& rectangle = sdk::RectangleAds();
    rectangle.SetLocationIds(config.RectangleSdkLocationId_iOS,
                             config.RectangleSdkLocationId_Android);
    rectangle.SetAdType("RECT");
    rectangle.SetIosEasyPositioning(true);
    rectangle.SetPosition("CENTER", "BOTTOM");
    rectangle.Initialize();
    rectangle.Hide();
}

}  // namespace PaxLib
