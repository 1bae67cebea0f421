#include "app/LaunchSettings.h"

#include <cctype>
#include <cstddef>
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

std::optional<std::string> LaunchSettings::OriginOf(std::string_view address) {
    std::string lower(address);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view scheme;
    const char* defaultPort = nullptr;
    if (lower.rfind("http://", 0) == 0) {
        scheme = "http";
        defaultPort = "80";
    } else if (lower.rfind("https://", 0) == 0) {
        scheme = "https";
        defaultPort = "443";
    } else {
        return std::nullopt;
    }
    const std::size_t start = scheme.size() + 3;
    std::string authority = lower.substr(start, lower.find_first_of("/?#", start) - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    // The port follows the last colon, unless that colon is inside an IPv6 address's brackets.
    std::string host = authority;
    std::string port = defaultPort;
    const std::size_t colon = authority.rfind(':');
    const std::size_t bracket = authority.rfind(']');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        if (colon + 1 < authority.size()) port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    return std::string(scheme) + "://" + host + ":" + port;
}

std::vector<std::string> LaunchSettings::KeepPageAddresses(CommandLine& cl,
                                                           std::string_view pageOrigin,
                                                           bool developmentBuild) {
    std::vector<std::string> dropped;
    if (developmentBuild) return dropped;
    const std::optional<std::string> page = OriginOf(pageOrigin);
    const auto keep = [&](std::string& address, const char* parameter) {
        if (address.empty()) return;
        const std::optional<std::string> origin = OriginOf(address);
        if (origin && page && *origin == *page) return;
        address.clear();
        dropped.push_back(std::string("the page's ?") + parameter +
                          "= is not of the page's own origin and is ignored (only a development "
                          "build takes another server)");
    };
    keep(cl.statusUrl, "status-url");
    keep(cl.remoteConfig, "remote-config");
    return dropped;
}
