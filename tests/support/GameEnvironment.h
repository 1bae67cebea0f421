#pragma once
// A clean start-up description for tests of the start-up and its services: a private data
// folder with its own stored settings, fresh SDK stand-ins (analytics writing analytics.jsonl in
// that folder, a remote configuration without an address, recording ad SDKs), no status server,
// the app configuration read afresh, English as the system language and a release build. The
// description from before is installed again afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/AppConfigReader.h"
#include "engine/device/Screen.h"
#include "engine/net/HttpRequest.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/StorageTestSupport.h"
#include "remote/RequestDataManager.h"
#include "sdk/StartupDesc.h"
#include "support/TestStartup.h"

class GameEnvironment {
public:
    GameEnvironment() : previous_(sdk::Installed()) {
        prefs_ = std::make_unique<engine::Prefs>(dir_.path());
        sdk::StartupDesc desc = TestStartupDesc();
        desc.host.developmentBuild = false;
        desc.host.dataFolder = dir_.path().string();
        desc.host.prefs = prefs_.get();
        desc.services.progressionAnalytics = progression;
        desc.services.remoteConfig =
            std::make_shared<sdk::HttpRemoteConfig>("", RemoteConfigFile());
        desc.services.ads = ads;
        desc.services.adNetwork = adNetwork;
        desc.services.rectangleAds = rectangleAds;
        sdk::Install(std::move(desc));
        RequestDataManager::SetServerBaseAddress("");
        PaxLib::AppConfigReader::SetSecretsFile({});
        PaxLib::AppConfigReader::Reset();
        engine::Screen::SetSize(1080, 1920);
    }
    ~GameEnvironment() {
        PaxLib::AppConfigReader::SetSecretsFile({});
        PaxLib::AppConfigReader::Reset();
        RequestDataManager::SetServerBaseAddress("");
        // The description from before, with fresh stand-ins and no store (this one goes away).
        previous_.host.developmentBuild = std::nullopt;
        previous_.host.prefs = nullptr;
        previous_.services = {};
        sdk::Install(std::move(previous_));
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
    sdk::StartupDesc previous_;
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
