/*
 * Checks how the game gets its remote test settings: from defaults, from values kept in a file, or
 * from a fetch against a local HTTP server. Setup starts the fetch, frames of the headless host
 * carry it forward, and the end of it, good or bad, calls the load handler once. Fetched values go
 * into the environment's file, from which a later configuration object starts. The last test
 * covers the separate listener for the progression service's configuration.
 */
#include "remote/RemoteSettingsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/FileSystem.h"
#include "remote/ProgressionConfigManager.h"
#include "sdk/RemoteConfigSdk.h"
#include "support/GameEnvironment.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestStartup.h"

namespace {

// Without UseServer the environment's own configuration stays in place, which the first two tests
// need. The handlers capture the fixture to count their calls.
class RemoteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Running()); }
    // A remote configuration that fetches from the test server.
    void UseServer() {
        // Has to run before Setup, which starts the fetch with the service installed at that
        // moment. The new service shares the environment's file, so it begins with whatever values
        // are stored there.
        ChangeStartup([&](sdk::StartupDesc& d) {
            d.services.remoteConfig = std::make_shared<sdk::HttpRemoteConfig>(
                server.BaseUrl() + "/config", environment.RemoteConfigFile());
        });
    }
    RemoteSettingsManager& Manager() { return RemoteSettingsManager::Instance(); }

    GameEnvironment environment;
    LoopbackHttpServer server;
    engine::HeadlessHost host;
    int handlerCalls = 0;
};

TEST_F(RemoteSettingsTest, WithoutAnAddressTheFetchEndsAtOnceWithTheDefaults) {
    Manager().delegateDidLoad.Add([this] { ++handlerCalls; });
    Manager().Setup();
    // No frame has run: with nothing to fetch, loading finishes inside Setup itself, and the
    // handler must have been added before it.
    EXPECT_TRUE(Manager().Loaded());
    EXPECT_TRUE(Manager().DidLoaded());
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(Manager().GetTestName(), "none");
    EXPECT_EQ(Manager().GetTestType(), "a");
    EXPECT_TRUE(Manager().GetAllSettings().empty());
}

TEST_F(RemoteSettingsTest, TheSetUpLabelsTheTestInAnalyticsOnceWithoutNetwork) {
    PaxLib::AppDelegate::Instance().Setup();
    // The second call must not send the labels again, hence the counts of 1 below.
    PaxLib::AppDelegate::Instance().Setup();
    const auto dimensions = environment.AnalyticsCalls("progression", "SetCustomDimension02");
    ASSERT_EQ(dimensions.size(), 1u);
    // The dimension joins test name and type with an underscore, while the user property sends
    // them as name and value.
    EXPECT_EQ(dimensions[0]["value"], "none_a");
    const auto properties = environment.AnalyticsCalls("event", "SetUserProperty");
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0]["name"], "none");
    EXPECT_EQ(properties[0]["value"], "a");
}

TEST_F(RemoteSettingsTest, FetchedValuesAreActivatedAndKeptForTheNextLaunch) {
    UseServer();
    server.SetReply({200, "OK", {}, R"({"test_name": "onboarding", "test_type": "b"})"});
    Manager().delegateDidLoad.Add([this] { ++handlerCalls; });
    Manager().Setup();
    // Called while the first fetch is still under way; the server must see one request and the
    // handler one call.
    Manager().Setup();
    EXPECT_TRUE(Manager().Loading());
    // Until the answer has arrived and been activated, the defaults stay visible.
    EXPECT_EQ(Manager().GetTestName(), "none");
    ASSERT_TRUE(RunFramesUntil(host, [&] { return Manager().Loaded(); }));
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/config"});
    EXPECT_EQ(Manager().GetTestName(), "onboarding");
    EXPECT_EQ(Manager().GetTestType(), "b");

    // The next launch starts with the activated values, before any fetch.
    sdk::HttpRemoteConfig nextLaunch("", environment.RemoteConfigFile());
    EXPECT_EQ(nextLaunch.GetValue("test_name"), "onboarding");
    EXPECT_EQ(nextLaunch.GetValue("test_type"), "b");
}

struct FailedFetch {
    const char* name;
    LoopbackHttpServer::Reply reply;
    // 0 stands for running until the load has ended, used where the server answers by itself. 600
    // frames at 60 per second make up the 10 s.
    int frames;  // frames to run: a silent server is given up after 10 s
};

class RemoteFetchFailureTest : public RemoteSettingsTest,
                               public ::testing::WithParamInterface<FailedFetch> {};

TEST_P(RemoteFetchFailureTest, KeepsTheActiveValuesAndStillCallsTheHandlerOnce) {
    // Stored before UseServer, so that the new service starts with these values. They differ from
    // the defaults "none" and "a", so a fall back to the defaults would show.
    engine::WriteFileAtomically(environment.RemoteConfigFile(),
                                R"({"test_name": "earlier", "test_type": "c"})");
    UseServer();
    server.SetReply(GetParam().reply);
    Manager().delegateDidLoad.Add([this] { ++handlerCalls; });
    Manager().Setup();
    if (GetParam().frames > 0) {
        // After 599 frames the fetch must still be waiting; the 600th reaches 10 s and ends it.
        host.RunFrames(GetParam().frames - 1);
        EXPECT_FALSE(Manager().Loaded());
        host.RunFrame();
    } else {
        RunFramesUntil(host, [&] { return Manager().Loaded(); });
    }
    EXPECT_TRUE(Manager().Loaded());
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(Manager().GetTestName(), "earlier");
    EXPECT_EQ(Manager().GetTestType(), "c");
    server.Release();
}

// A number as a value refuses the answer although it is valid JSON with status 200. In the silent
// case the last member of the reply makes the server hold its answer back until Release.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteFetchFailureTest,
    ::testing::Values(FailedFetch{"ServerError", {500, "Internal Server Error", {}, "{}"}, 0},
                      FailedFetch{"NotAnObjectOfTexts", {200, "OK", {}, R"({"test_name": 3})"}, 0},
                      FailedFetch{"Silent", {200, "OK", {}, "{}", true}, 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteSettingsTest, TheProgressionConfigListenerLogsArrivalsOnly) {
    engine::SceneObject& o = host.GetEngine().CreateObject("ProgressionConfigManager");
    auto& first = o.AddComponent<PaxLib::ProgressionConfigManager>();
    auto& second =
        host.GetEngine().CreateObject("Another").AddComponent<PaxLib::ProgressionConfigManager>();
    // Lets both components start, in the order they were created, before the instance is looked
    // up.
    host.RunFrame();
    EXPECT_EQ(PaxLib::ProgressionConfigManager::Instance(), &first);
    EXPECT_TRUE(second.IsAlive());
    LogCapture log;
    environment.progression->ReceiveRemoteConfigs({{"speed", "2"}});
    // The later copy is not the instance but is left in place, listening as well.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"完了!", "完了!"}));
    EXPECT_EQ(first.GetValue("speed", "1"), "2");
    // A key that was not received gives the caller's fallback.
    EXPECT_EQ(first.GetValue("other", "1"), "1");
}

}  // namespace
