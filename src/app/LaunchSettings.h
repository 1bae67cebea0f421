#pragma once
// Hands the start-up settings of the command line and the environment to the services that use
// them: the settings file with the SDK keys (--config FILE, else the environment variable
// TUMBLERDEN_CONFIG), the status data server (--status-url BASE), the remote-configuration
// address (--remote-config URL) and the system language (--language CODE, which overrides what
// the host read from the system).

#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"

class LaunchSettings {
public:
    LaunchSettings() = delete;

    // The environment variable that names the settings file when --config does not.
    static constexpr const char* kConfigVariable = "TUMBLERDEN_CONFIG";
    // The file in the data folder where the remote configuration keeps its activated values.
    static constexpr const char* kRemoteConfigFile = "remote_config.json";

    // Call once the data folder is set and before the first frame.
    static void Apply(const CommandLine& cl, const std::string& dataDir);

    // --config, else the environment variable, else none (empty).
    static std::string SecretsFile(const CommandLine& cl, const char* environmentValue);
};
