#pragma once
// The start-up description: everything a host provides, in one record that the entry point
// fills and installs before the first frame (in the manner of sokol's sapp_desc). `host` goes to
// the engine (platform, language, data folder, stored settings, HTTP transport, URL opener,
// storage sync; see engine/device/HostDesc.h); `services` are the mobile SDKs the game talks to.
// The SDK accessors (sdk::AdSdk(), sdk::EventAnalytics(), ...) read the installed services; a
// member left empty gets the stand-in, so an entry point or a test names only what it replaces.
//
//   sdk::StartupDesc desc;
//   desc.host = engine::HeadlessHost::Describe();
//   desc.host.dataFolder = dataDir;
//   desc.host.prefs = &prefs;
//   desc.services.ads = myAds;
//   sdk::Install(std::move(desc));

#include <memory>

#include "engine/device/HostDesc.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/AnalyticsSdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/Haptics.h"
#include "sdk/RectangleAdSdks.h"
#include "sdk/RemoteConfigSdk.h"
#include "sdk/SocialSdk.h"

namespace sdk {

struct Services {
    std::shared_ptr<EventAnalyticsSdk> eventAnalytics;              // JsonlEventAnalytics
    std::shared_ptr<ProgressionAnalyticsSdk> progressionAnalytics;  // JsonlProgressionAnalytics
    std::shared_ptr<EngineAnalyticsSdk> engineAnalytics;            // JsonlEngineAnalytics
    std::shared_ptr<RemoteConfigService> remoteConfig;  // HttpRemoteConfig with no address
    std::shared_ptr<AdMediationSdk> ads;                // ScriptedAdMediationSdk
    std::shared_ptr<AdNetworkSdk> adNetwork;            // RecordingAdNetworkSdk
    std::shared_ptr<RectangleAdSdk> rectangleAds;       // RecordingRectangleAdSdk
    std::shared_ptr<AttributionSdk> attribution;        // RecordingAttributionSdk
    std::shared_ptr<Haptics> haptics;                   // RecordingHaptics
    std::shared_ptr<SocialSdk> social;                  // RecordingSocialSdk
};

struct StartupDesc {
    engine::HostDesc host;
    Services services;
};

// Installs the description for the whole process: the host part in the engine, the services for
// the game, each replacing what was installed before. An ad manager keeps the ad SDKs that were
// installed when it was created.
void Install(StartupDesc desc);

// The installed description, every service filled in: a copy to change and install again.
StartupDesc Installed();

// The installed services, every member set.
const Services& InstalledServices();

}  // namespace sdk
