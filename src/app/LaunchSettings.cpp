#include "app/LaunchSettings.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <vector>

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

std::optional<std::string> LaunchSettings::SettingsFileProblem(const CommandLine& cl,
                                                               const char* environmentValue) {
    const std::string file = SecretsFile(cl, environmentValue);
    if (file.empty()) return std::nullopt;
    const std::vector<std::string> problems = PaxLib::AppConfigReader::CheckSecretsFile(file);
    if (problems.empty()) return std::nullopt;
    std::string text = "the settings file " + file;
    if (cl.config.empty()) text += std::string(" (from ") + kConfigVariable + ")";
    text += " cannot be used: ";
    for (size_t i = 0; i < problems.size(); ++i) text += (i > 0 ? "; " : "") + problems[i];
    return text;
}

void LaunchSettings::Apply(const CommandLine& cl, sdk::StartupDesc& desc) {
    PaxLib::AppConfigReader::SetSecretsFile(SecretsFile(cl, std::getenv(kConfigVariable)));
    PaxLib::AppConfigReader::Reset();
    RequestDataManager::SetServerBaseAddress(cl.statusUrl);
    desc.services.remoteConfig = std::make_shared<sdk::HttpRemoteConfig>(
        cl.remoteConfig, desc.host.dataFolder + "/" + kRemoteConfigFile);
    if (!cl.language.empty()) desc.host.systemLanguage = Lower(cl.language);
}
