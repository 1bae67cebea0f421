#pragma once
// A clean process-wide setting for tests of the start-up and its services: a private data folder
// with its own stored settings, fresh SDK stand-ins (analytics writing analytics.jsonl in that
// folder, a remote configuration without an address, recording ad SDKs), no status server, the
// app configuration read afresh, English as the system language and a release build. Everything
// is put back afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppConfigReader.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/net/HttpRequest.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/StorageTestSupport.h"
#include "remote/RequestDataManager.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/AnalyticsSdk.h"
#include "sdk/RectangleAdSdks.h"
#include "sdk/RemoteConfigSdk.h"

class GameEnvironment {
public:
    GameEnvironment()
        : previousDataPath_(engine::FileSystem::PersistentDataPath()),
          previousLanguage_(engine::Application::SystemLanguage()) {
        engine::FileSystem::SetPersistentDataPath(dir_.path().string());
        prefs_ = std::make_unique<engine::Prefs>(dir_.path());
        engine::Prefs::SetGlobal(prefs_.get());
        sdk::SetEventAnalytics(std::make_shared<sdk::JsonlEventAnalytics>());
        sdk::SetProgressionAnalytics(progression);
        sdk::SetEngineAnalytics(std::make_shared<sdk::JsonlEngineAnalytics>());
        sdk::SetRemoteConfig(std::make_shared<sdk::HttpRemoteConfig>("", RemoteConfigFile()));
        sdk::SetAdSdk(ads);
        sdk::SetAdNetwork(adNetwork);
        sdk::SetRectangleAds(rectangleAds);
        RequestDataManager::SetServerBaseAddress("");
        PaxLib::AppConfigReader::SetSecretsFile({});
        PaxLib::AppConfigReader::Reset();
        engine::Application::SetSystemLanguage("en");
        engine::Application::SetDevelopmentBuildOverride(false);
        engine::Screen::SetSize(1080, 1920);
    }
    ~GameEnvironment() {
        engine::Application::SetDevelopmentBuildOverride(std::nullopt);
        engine::Application::SetSystemLanguage(previousLanguage_);
        PaxLib::AppConfigReader::SetSecretsFile({});
        PaxLib::AppConfigReader::Reset();
        RequestDataManager::SetServerBaseAddress("");
        sdk::SetRemoteConfig(std::make_shared<sdk::HttpRemoteConfig>("", ""));
        sdk::SetEventAnalytics(std::make_shared<sdk::JsonlEventAnalytics>());
        sdk::SetProgressionAnalytics(std::make_shared<sdk::JsonlProgressionAnalytics>());
        sdk::SetEngineAnalytics(std::make_shared<sdk::JsonlEngineAnalytics>());
        sdk::SetAdSdk(std::make_shared<sdk::ScriptedAdMediationSdk>());
        sdk::SetAdNetwork(std::make_shared<sdk::RecordingAdNetworkSdk>());
        sdk::SetRectangleAds(std::make_shared<sdk::RecordingRectangleAdSdk>());
        engine::Prefs::SetGlobal(nullptr);
        engine::FileSystem::SetPersistentDataPath(previousDataPath_);
    }
    GameEnvironment(const GameEnvironment&) = delete;
    GameEnvironment& operator=(const GameEnvironment&) = delete;

    const std::filesystem::path& DataDir() const { return dir_.path(); }
    engine::Prefs& Prefs() { return *prefs_; }
    std::filesystem::path RemoteConfigFile() const { return dir_ / "remote_config.json"; }

    // Every line of analytics.jsonl so far, parsed.
    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(sdk::AnalyticsLogPath());
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // The lines of one service and call.
    std::vector<nlohmann::json> AnalyticsCalls(const std::string& service,
                                               const std::string& call) const {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& line : AnalyticsLines())
            if (line["service"] == service && line["call"] == call) out.push_back(line);
        return out;
    }

    std::shared_ptr<sdk::JsonlProgressionAnalytics> progression =
        std::make_shared<sdk::JsonlProgressionAnalytics>();
    std::shared_ptr<sdk::ScriptedAdMediationSdk> ads =
        std::make_shared<sdk::ScriptedAdMediationSdk>();
    std::shared_ptr<sdk::RecordingAdNetworkSdk> adNetwork =
        std::make_shared<sdk::RecordingAdNetworkSdk>();
    std::shared_ptr<sdk::RecordingRectangleAdSdk> rectangleAds =
        std::make_shared<sdk::RecordingRectangleAdSdk>();

private:
    storage_test::TempDir dir_;
    std::string previousDataPath_;
    std::string previousLanguage_;
    std::unique_ptr<engine::Prefs> prefs_;
};

// Runs frames until `done` holds, at most `maxFrames`, giving a real server time to answer:
// before each frame it waits (briefly, in real time) for network activity of a running request.
template <class Host, class Predicate>
bool RunFramesUntil(Host& host, Predicate done, int maxFrames = 300) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine::HttpRequest::WaitForActivity(50);
        host.RunFrame();
    }
    return done();
}
