#include "app/LaunchSettings.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "app/AppConfigReader.h"
#include "engine/device/Application.h"
#include "remote/RequestDataManager.h"
#include "sdk/RemoteConfigSdk.h"

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The first of the variables that POSIX consults for message texts that is set.
std::optional<std::string> EnvironmentLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        return LaunchSettings::LanguageOfLocale(value);
    }
    return std::nullopt;
}

}  // namespace

std::string LaunchSettings::SecretsFile(const CommandLine& cl, const char* environmentValue) {
    if (!cl.config.empty()) return cl.config;
    return environmentValue != nullptr ? std::string(environmentValue) : std::string();
}

std::optional<std::string> LaunchSettings::LanguageOfLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
    std::string tag = Lower(locale);
    for (char& c : tag)
        if (c == '_') c = '-';
    return tag;
}

void LaunchSettings::Apply(const CommandLine& cl, const std::string& dataDir) {
    PaxLib::AppConfigReader::SetSecretsFile(SecretsFile(cl, std::getenv(kConfigVariable)));
    PaxLib::AppConfigReader::Reset();
    RequestDataManager::SetServerBaseAddress(cl.statusUrl);
    sdk::SetRemoteConfig(std::make_shared<sdk::HttpRemoteConfig>(
        cl.remoteConfig, dataDir + "/" + kRemoteConfigFile));
    if (!cl.language.empty()) {
        engine::Application::SetSystemLanguage(Lower(cl.language));
    } else if (const auto language = EnvironmentLanguage()) {
        engine::Application::SetSystemLanguage(*language);
    }
}
