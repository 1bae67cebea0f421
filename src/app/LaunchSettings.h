#pragma once
// Hands the start-up settings of the command line and the environment to the services that use
// them: the settings file with the SDK keys (--config FILE, else the environment variable
// TUMBLERDEN_CONFIG) and the status data server (--status-url BASE); and writes into the
// start-up description the remote configuration (--remote-config URL, keeping its values in the
// data folder) and the system language (--language CODE, which overrides what the host read
// from the system).

#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "sdk/StartupDesc.h"

class LaunchSettings {
public:
    LaunchSettings() = delete;

    // The environment variable that names the settings file when --config does not.
    static constexpr const char* kConfigVariable = "TUMBLERDEN_CONFIG";
    // The file in the data folder where the remote configuration keeps its activated values.
    static constexpr const char* kRemoteConfigFile = "remote_config.json";

    // Call once `desc` names the data folder, before it is installed.
    static void Apply(const CommandLine& cl, sdk::StartupDesc& desc);

    // --config, else the environment variable, else none (empty).
    static std::string SecretsFile(const CommandLine& cl, const char* environmentValue);
    // What is wrong with the settings file named by --config or the environment variable, in one
    // line that names the file and the fields but never a value; nothing when there is none or
    // it is good. A settings file that cannot be used is a usage error, not empty keys.
    static std::optional<std::string> SettingsFileProblem(const CommandLine& cl,
                                                          const char* environmentValue);
};
