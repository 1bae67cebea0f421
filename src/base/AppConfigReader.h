#pragma once
// Reads the app configuration once and keeps it for the life of the process, and answers the
// platform's value of each ad identifier (the iOS field on iOS, the Android field elsewhere).
//
// Public values come from the resource "AppConfig". The secrets (SDK keys and unit ids) come
// from the settings file named by `--config FILE` or the environment variable
// TUMBLERDEN_CONFIG: a JSON object whose members are the secret fields' names with text values,
// for example {"MediationSdkKey_Android": "...", "AttributionApiKey": "..."}. Without a settings
// file they are empty. A secret found in the resource is ignored, so none is ever published by
// mistake; a member of the settings file that is unknown, not a text, or not of the form its
// SDK expects is ignored too. Problems are logged by field name only: no secret value is ever
// written to the log.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/AppConfig.h"

namespace PaxLib {

class AppConfigReader {
public:
    // The process's reader, created on first use; it loads the configuration at once.
    static AppConfigReader& Instance();

    // The configuration, loaded on first use and kept.
    const AppConfig& Config();

    std::string MediationSdkKey();
    std::string MediationBannerAdUnitId();
    std::string MediationInterstitialAdUnitId();
    std::string MediationRewardedAdUnitId();
    std::string AdNetworkAppId();

    // `field` + "_iOS" on iOS, + "_Android" elsewhere: the name of the platform's own field.
    static std::string PlatformField(std::string_view field);
    // Whether the settings file gives the secret field `field` (its full name) a value, even an
    // empty one.
    bool GivesSecret(std::string_view field);

    // The data folder, "/", and the last path element of `sharePath` (extension included).
    static std::string GetShareImagePath(std::string_view sharePath);

    // The largest settings file read: a few keys.
    static constexpr std::uintmax_t kMaxSecretsFileBytes = 64 * 1024;
    // What is wrong with the settings file at `path`, one line per problem, naming fields but
    // never quoting a value; empty when every member is used. Read at start-up, so that a bad
    // file is a usage error rather than silently empty keys.
    static std::vector<std::string> CheckSecretsFile(const std::filesystem::path& path);

    // The settings file with the secrets; an empty path means none.
    static void SetSecretsFile(std::filesystem::path path);
    static const std::filesystem::path& SecretsFile();
    // Forgets the loaded configuration, so the next read loads it again (after the settings
    // file or the resources changed).
    static void Reset();

    // Builds a configuration from the resource's text and the settings file's text (nothing
    // when there is no settings file).
    static AppConfig Parse(std::string_view resourceText,
                           const std::optional<std::string>& secretsText);

private:
    AppConfigReader() = default;
    std::optional<AppConfig> _mConfig;
};

}  // namespace PaxLib
