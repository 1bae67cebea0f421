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
#include <vector>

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

    // The origin of a web address, "scheme://host:port" in lower case with the scheme's default
    // port written out ("https://a.example/x" gives "https://a.example:443"); nothing for an
    // address that is not http or https or has no host.
    static std::optional<std::string> OriginOf(std::string_view address);
    // On the web every launch setting comes from the page's address, which any link can set: a
    // release build takes a status server or remote-configuration address there only when it is
    // of the page's own origin, so that no link points a player's game at another server. Clears
    // each address it does not take from `cl` and says each in one line (naming the setting,
    // never the address).
    static std::vector<std::string> KeepPageAddresses(CommandLine& cl, std::string_view pageOrigin,
                                                      bool developmentBuild);
};
