#include "app/LaunchSettings.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "base/AppConfigReader.h"
#include "remote/RequestDataManager.h"
#include "sdk/RemoteConfigSdk.h"

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string LaunchSettings::SecretsFile(const CommandLine& cl, const char* environmentValue) {
    if (!cl.config.empty()) return cl.config;
    return environmentValue != nullptr ? std::string(environmentValue) : std::string();
}

void LaunchSettings::Apply(const CommandLine& cl, sdk::StartupDesc& desc) {
    PaxLib::AppConfigReader::SetSecretsFile(SecretsFile(cl, std::getenv(kConfigVariable)));
    PaxLib::AppConfigReader::Reset();
    RequestDataManager::SetServerBaseAddress(cl.statusUrl);
    desc.services.remoteConfig = std::make_shared<sdk::HttpRemoteConfig>(
        cl.remoteConfig, desc.host.dataFolder + "/" + kRemoteConfigFile);
    if (!cl.language.empty()) desc.host.systemLanguage = Lower(cl.language);
}
