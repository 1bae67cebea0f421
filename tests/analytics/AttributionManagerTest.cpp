#include "analytics/AttributionManager.h"

#include <gtest/gtest.h>

#include "engine/host/headless/HeadlessHost.h"
#include "sdk/AttributionSdk.h"
#include "support/TestStartup.h"

namespace {

TEST(AttributionManager, ConnectsOnStartAndResumeAndRefusesASecond) {
    auto recording = std::make_shared<sdk::RecordingAttributionSdk>();
    ChangeStartup([&](sdk::StartupDesc& d) { d.services.attribution = recording; });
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
    ASSERT_EQ(recording->calls.size(), 3u);
    EXPECT_EQ(recording->calls[0].operation, "connect");
    EXPECT_EQ(recording->calls[1].operation, "connect");
    EXPECT_EQ(recording->calls[2].name, "level_start_5");
    ChangeStartup([](sdk::StartupDesc& d) { d.services.attribution = nullptr; });
}

TEST(AttributionManager, ABareInstanceSendsButNeverConnects) {
    auto recording = std::make_shared<sdk::RecordingAttributionSdk>();
    ChangeStartup([&](sdk::StartupDesc& d) { d.services.attribution = recording; });
    engine::HeadlessHost host;
    PaxLib::AttributionManager::Instance().SendEvent("level_start_5");
    host.RunFrames(2);
    ASSERT_EQ(recording->calls.size(), 1u);
    EXPECT_EQ(recording->calls[0].operation, "send_event");
    ChangeStartup([](sdk::StartupDesc& d) { d.services.attribution = nullptr; });
}

}  // namespace
