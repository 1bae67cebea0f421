#include "analytics/AttributionManager.h"

#include <gtest/gtest.h>

#include "engine/host/headless/HeadlessHost.h"
#include "sdk/AttributionSdk.h"

namespace {

TEST(AttributionManager, ConnectsOnStartAndResumeAndRefusesASecond) {
    auto sdk = std::make_shared<sdk::RecordingAttributionSdk>();
    sdk::SetAttribution(sdk);
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    auto& first = e.CreateObject("attribution").AddComponent<PaxLib::AttributionManager>();
    engine::Handle<engine::SceneObject> second(e.CreateObject("again"));
    second->AddComponent<PaxLib::AttributionManager>();
    host.RunFrame();
    EXPECT_FALSE(second);
    EXPECT_EQ(&PaxLib::AttributionManager::Instance(), &first);
    e.SetApplicationPaused(true);
    e.SetApplicationPaused(false);
    first.SendEvent("level_start_5");
    ASSERT_EQ(sdk->calls.size(), 3u);
    EXPECT_EQ(sdk->calls[0].operation, "connect");
    EXPECT_EQ(sdk->calls[1].operation, "connect");
    EXPECT_EQ(sdk->calls[2].name, "level_start_5");
    sdk::SetAttribution(std::make_shared<sdk::RecordingAttributionSdk>());
}

TEST(AttributionManager, ABareInstanceSendsButNeverConnects) {
    auto sdk = std::make_shared<sdk::RecordingAttributionSdk>();
    sdk::SetAttribution(sdk);
    engine::HeadlessHost host;
    PaxLib::AttributionManager::Instance().SendEvent("level_start_5");
    host.RunFrames(2);
    ASSERT_EQ(sdk->calls.size(), 1u);
    EXPECT_EQ(sdk->calls[0].operation, "send_event");
    sdk::SetAttribution(std::make_shared<sdk::RecordingAttributionSdk>());
}

}  // namespace
