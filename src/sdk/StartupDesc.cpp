#include "sdk/StartupDesc.h"

#include <filesystem>
#include <string>
#include <utility>

namespace sdk {
namespace {

template <class Default, class T>
void FillIn(std::shared_ptr<T>& service) {
    if (!service) service = std::make_shared<Default>();
}

Services WithStandIns(Services s) {
    FillIn<JsonlEventAnalytics>(s.eventAnalytics);
    FillIn<JsonlProgressionAnalytics>(s.progressionAnalytics);
    FillIn<JsonlEngineAnalytics>(s.engineAnalytics);
    // Built apart from the rest because FillIn default-constructs, and HttpRemoteConfig needs its
    // two arguments.
    if (!s.remoteConfig)
        s.remoteConfig = std::make_shared<HttpRemoteConfig>(std::string(), std::filesystem::path());
    FillIn<ScriptedAdMediationSdk>(s.ads);
    FillIn<RecordingAdNetworkSdk>(s.adNetwork);
    FillIn<RecordingRectangleAdSdk>(s.rectangleAds);
    FillIn<RecordingAttributionSdk>(s.attribution);
    FillIn<RecordingHaptics>(s.haptics);
    FillIn<RecordingSocialSdk>(s.social);
    return s;
}

Services& Slot() {
    static Services services = WithStandIns({});
    return services;
}

}  // namespace

void Install(StartupDesc desc) {
    engine::InstallHost(std::move(desc.host));
    Slot() = WithStandIns(std::move(desc.services));
}

StartupDesc Installed() {
    return StartupDesc{engine::InstalledHost(), Slot()};
}

const Services& InstalledServices() {
    return Slot();
}

}  // namespace sdk
