#pragma once
// The built-in app configuration: the launch scene, the ad identifiers, the SDK keys and the
// images copied into the data folder at start.
//
// The values come from two places. The resource "AppConfig" (resources/AppConfig.json) holds
// what may be published: scene names, share paths, the banner colour, placement names. The SDK
// keys and unit ids are secrets of their accounts and never live in the repository: they come
// from a settings file outside it (AppConfigReader). An empty unit id switches its ad kind
// off; a unit id the settings file leaves out is the ad SDK's own (none for a real binding). They
// are never written to the log.

#include <set>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace PaxLib {

struct AppConfig {
    std::string LaunchSceneName;
    // Secret: application ids at the second ad network. On Android the real id goes into the
    // application manifest, hence the note in its place.
    std::string AdNetworkAppId_iOS;
    std::string AdNetworkAppId_Android = "AndroidManefest.xml記入してね";
    // Secret: rectangle unit ids at the second ad network.
    std::string AdNetworkRectangleUnitId_iOS;
    std::string AdNetworkRectangleUnitId_Android;
    // Secret: app keys of an alternative mediation service; not read by the game.
    std::string AltMediationAppKey_iOS;
    std::string AltMediationAppKey_Android;
    std::string AltMediationRewardedVideoPlacementName = "DefaultRewardedVideo";
    std::string AltMediationInterstitialPlacementName = "DefaultInterstitial";
    // Secret: the ad-mediation SDK key, 86 characters of letters, digits and '-'.
    std::string MediationSdkKey_iOS;
    std::string MediationSdkKey_Android;
    // Secret: the mediation SDK's unit ids.
    std::string MediationBannerAdUnitId_iOS;
    std::string MediationBannerAdUnitId_Android;
    std::string MediationRectangleAdUnitId_iOS;
    std::string MediationRectangleAdUnitId_Android;
    std::string MediationInterstitialAdUnitId_iOS;
    std::string MediationInterstitialAdUnitId_Android;
    std::string MediationRewardedAdUnitId_iOS;
    std::string MediationRewardedAdUnitId_Android;
    engine::Color MediationBannerBackgroundColor = engine::Color::White();
    // Secret: location ids at the rectangle-ad SDK.
    std::string RectangleSdkLocationId_iOS;
    std::string RectangleSdkLocationId_Android;
    // Secret: the attribution SDK's API key, 32 characters of upper-case letters and digits.
    std::string AttributionApiKey;
    // Resource paths of images copied into the data folder at start.
    std::vector<std::string> SharePaths;
    // Not read by the game.
    std::vector<std::string> ScenePaths;
    // The secret fields the settings file gives a usable value to, an empty text included: an
    // ad kind whose unit id is given empty is switched off, while one the file leaves out takes
    // the SDK's own id (none for a real binding, a stand-in's name for the placeholders).
    std::set<std::string, std::less<>> GivenSecrets;
};

// Fixed share images by index; this build has none, so every index gives the empty text.
class Const {
public:
    Const() = delete;
    static std::string GetShareImagePath(int) { return {}; }
};

}  // namespace PaxLib
