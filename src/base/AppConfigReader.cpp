#include "base/AppConfigReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Resources.h"

namespace PaxLib {
namespace {

using nlohmann::json;

bool IsMediationSdkKey(std::string_view v) {
    return v.size() == 86 && std::all_of(v.begin(), v.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
           });
}

bool IsAttributionApiKey(std::string_view v) {
    return v.size() == 32 && std::all_of(v.begin(), v.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z');
           });
}

struct SecretField {
    const char* name;
    std::string AppConfig::*member;
    bool (*wellFormed)(std::string_view);  // nullptr: any text
};

constexpr std::array<SecretField, 19> kSecrets = {{
    {"AdNetworkAppId_iOS", &AppConfig::AdNetworkAppId_iOS, nullptr},
    {"AdNetworkAppId_Android", &AppConfig::AdNetworkAppId_Android, nullptr},
    {"AdNetworkRectangleUnitId_iOS", &AppConfig::AdNetworkRectangleUnitId_iOS, nullptr},
    {"AdNetworkRectangleUnitId_Android", &AppConfig::AdNetworkRectangleUnitId_Android, nullptr},
    {"AltMediationAppKey_iOS", &AppConfig::AltMediationAppKey_iOS, nullptr},
    {"AltMediationAppKey_Android", &AppConfig::AltMediationAppKey_Android, nullptr},
    {"MediationSdkKey_iOS", &AppConfig::MediationSdkKey_iOS, &IsMediationSdkKey},
    {"MediationSdkKey_Android", &AppConfig::MediationSdkKey_Android, &IsMediationSdkKey},
    {"MediationBannerAdUnitId_iOS", &AppConfig::MediationBannerAdUnitId_iOS, nullptr},
    {"MediationBannerAdUnitId_Android", &AppConfig::MediationBannerAdUnitId_Android, nullptr},
    {"MediationRectangleAdUnitId_iOS", &AppConfig::MediationRectangleAdUnitId_iOS, nullptr},
    {"MediationRectangleAdUnitId_Android", &AppConfig::MediationRectangleAdUnitId_Android, nullptr},
    {"MediationInterstitialAdUnitId_iOS", &AppConfig::MediationInterstitialAdUnitId_iOS, nullptr},
    {"MediationInterstitialAdUnitId_Android", &AppConfig::MediationInterstitialAdUnitId_Android,
     nullptr},
    {"MediationRewardedAdUnitId_iOS", &AppConfig::MediationRewardedAdUnitId_iOS, nullptr},
    {"MediationRewardedAdUnitId_Android", &AppConfig::MediationRewardedAdUnitId_Android, nullptr},
    {"RectangleSdkLocationId_iOS", &AppConfig::RectangleSdkLocationId_iOS, nullptr},
    {"RectangleSdkLocationId_Android", &AppConfig::RectangleSdkLocationId_Android, nullptr},
    {"AttributionApiKey", &AppConfig::AttributionApiKey, &IsAttributionApiKey},
}};

const SecretField* FindSecret(std::string_view name) {
    for (const SecretField& f : kSecrets)
        if (name == f.name) return &f;
    return nullptr;
}

std::filesystem::path& SecretsPathSlot() {
    static std::filesystem::path path;
    return path;
}

std::optional<std::vector<std::string>> Texts(const json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const json& item : value) {
        if (!item.is_string()) return std::nullopt;
        out.push_back(item.get<std::string>());
    }
    return out;
}

std::optional<engine::Color> ColorOf(const json& value) {
    if (!value.is_array() || value.size() != 4) return std::nullopt;
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number()) return std::nullopt;
        c[i] = value[i].get<float>();
    }
    return engine::Color(c[0], c[1], c[2], c[3]);
}

void ReadPublic(const json& root, AppConfig& config) {
    for (const auto& [name, value] : root.items()) {
        bool ok = true;
        if (name == "LaunchSceneName") {
            ok = value.is_string();
            if (ok) config.LaunchSceneName = value.get<std::string>();
        } else if (name == "AltMediationRewardedVideoPlacementName") {
            ok = value.is_string();
            if (ok) config.AltMediationRewardedVideoPlacementName = value.get<std::string>();
        } else if (name == "AltMediationInterstitialPlacementName") {
            ok = value.is_string();
            if (ok) config.AltMediationInterstitialPlacementName = value.get<std::string>();
        } else if (name == "MediationBannerBackgroundColor") {
            const auto color = ColorOf(value);
            ok = color.has_value();
            if (ok) config.MediationBannerBackgroundColor = *color;
        } else if (name == "SharePaths" || name == "ScenePaths") {
            const auto texts = Texts(value);
            ok = texts.has_value();
            if (ok) (name == "SharePaths" ? config.SharePaths : config.ScenePaths) = *texts;
        } else if (FindSecret(name) != nullptr) {
            engine::LogLine() << "AppConfig: the secret field " << name
                              << " is ignored in the resource; it belongs in the settings file";
        } else {
            engine::LogLine() << "AppConfig: unknown field " << name << " ignored";
        }
        if (!ok) engine::LogLine() << "AppConfig: field " << name << " has the wrong type; ignored";
    }
}

// Why a member of the settings file is not used, in words that never quote its value; nothing
// when it is used.
std::optional<std::string> SecretProblem(const std::string& name, const json& value) {
    const SecretField* field = FindSecret(name);
    if (field == nullptr) return "unknown field " + name;
    if (!value.is_string()) return "field " + name + " is not a text";
    const std::string& text = value.get_ref<const std::string&>();
    if (field->wellFormed != nullptr && !text.empty() && !field->wellFormed(text))
        return "field " + name + " does not have the form of its key";
    return std::nullopt;
}

void ReadSecrets(const json& root, AppConfig& config) {
    for (const auto& [name, value] : root.items()) {
        if (const auto problem = SecretProblem(name, value)) {
            engine::LogLine() << "settings file: " << *problem << "; ignored";
            continue;
        }
        config.*(FindSecret(name)->member) = value.get<std::string>();
        config.GivenSecrets.insert(name);
    }
}

bool IsIos() {
    return engine::Application::Platform() == engine::RuntimePlatform::IPhone;
}

}  // namespace

AppConfig AppConfigReader::Parse(std::string_view resourceText,
                                 const std::optional<std::string>& secretsText) {
    AppConfig config;
    const json resource = json::parse(resourceText, nullptr, false);
    if (resource.is_object()) {
        ReadPublic(resource, config);
    } else {
        engine::LogLine() << "AppConfig: the resource is not a JSON object; using the defaults";
    }
    if (secretsText) {
        const json secrets = engine::ParseJsonLimited(*secretsText);
        if (secrets.is_object()) {
            ReadSecrets(secrets, config);
        } else {
            // The parser's message could quote the file: only the fact is logged.
            engine::LogLine() << "settings file: not a JSON object; the SDK keys stay empty";
        }
    }
    return config;
}

namespace {
std::unique_ptr<AppConfigReader>& ReaderSlot() {
    static std::unique_ptr<AppConfigReader> reader;
    return reader;
}
}  // namespace

AppConfigReader& AppConfigReader::Instance() {
    std::unique_ptr<AppConfigReader>& slot = ReaderSlot();
    if (!slot) {
        slot.reset(new AppConfigReader());
        slot->Config();
    }
    return *slot;
}

std::vector<std::string> AppConfigReader::CheckSecretsFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxSecretsFileBytes)
        return {"it is larger than " + std::to_string(kMaxSecretsFileBytes) + " bytes"};
    std::string why;
    const std::optional<std::string> text = engine::FileSystem::ReadAllText(path, &why);
    if (!text) return {"cannot read it (" + why + ")"};
    const json secrets = engine::ParseJsonLimited(*text);
    if (secrets.is_discarded())
        return {"it is not JSON (or not UTF-8, or nested deeper than " +
                std::to_string(engine::kJsonMaxDepth) + " levels)"};
    if (!secrets.is_object()) return {"it is not a JSON object"};
    std::vector<std::string> problems;
    for (const auto& [name, value] : secrets.items())
        if (auto problem = SecretProblem(name, value)) problems.push_back(std::move(*problem));
    return problems;
}

const AppConfig& AppConfigReader::Config() {
    if (!_mConfig) {
        const std::optional<std::string> resource = engine::Resources::LoadText("AppConfig");
        if (!resource)
            engine::LogLine() << "AppConfig: the resource is missing; using the defaults";
        std::optional<std::string> secrets;
        if (!SecretsFile().empty()) {
            secrets = engine::FileSystem::ReadAllText(SecretsFile());
            if (!secrets)
                engine::LogLine() << "settings file: cannot read " << SecretsFile().string()
                                  << "; the SDK keys stay empty";
        }
        _mConfig = Parse(resource.value_or("{}"), secrets);
    }
    return *_mConfig;
}

std::string AppConfigReader::PlatformField(std::string_view field) {
    return std::string(field) + (IsIos() ? "_iOS" : "_Android");
}

bool AppConfigReader::GivesSecret(std::string_view field) {
    return Config().GivenSecrets.contains(field);
}

std::string AppConfigReader::MediationSdkKey() {
    return IsIos() ? Config().MediationSdkKey_iOS : Config().MediationSdkKey_Android;
}
std::string AppConfigReader::MediationBannerAdUnitId() {
    return IsIos() ? Config().MediationBannerAdUnitId_iOS
                   : Config().MediationBannerAdUnitId_Android;
}
std::string AppConfigReader::MediationInterstitialAdUnitId() {
    return IsIos() ? Config().MediationInterstitialAdUnitId_iOS
                   : Config().MediationInterstitialAdUnitId_Android;
}
std::string AppConfigReader::MediationRewardedAdUnitId() {
    return IsIos() ? Config().MediationRewardedAdUnitId_iOS
                   : Config().MediationRewardedAdUnitId_Android;
}
std::string AppConfigReader::AdNetworkAppId() {
    return IsIos() ? Config().AdNetworkAppId_iOS : Config().AdNetworkAppId_Android;
}

std::string AppConfigReader::GetShareImagePath(std::string_view sharePath) {
    return engine::FileSystem::PersistentDataPath() + "/" +
           std::filesystem::path(sharePath).filename().string();
}

void AppConfigReader::SetSecretsFile(std::filesystem::path path) {
    SecretsPathSlot() = std::move(path);
}

const std::filesystem::path& AppConfigReader::SecretsFile() {
    return SecretsPathSlot();
}

void AppConfigReader::Reset() {
    ReaderSlot().reset();
}

}  // namespace PaxLib
