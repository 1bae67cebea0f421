#include "sdk/StartupDesc.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/TestStartup.h"

namespace {

class StartupDescTest : public ::testing::Test {
protected:
    void TearDown() override { sdk::Install(TestStartupDesc()); }
};

TEST_F(StartupDescTest, EmptyServicesGetTheStandInsAndNamedOnesAreUsed) {
    auto haptics = std::make_shared<sdk::RecordingHaptics>();
    sdk::StartupDesc desc = TestStartupDesc();
    desc.services.haptics = haptics;
    sdk::Install(desc);
    EXPECT_EQ(&sdk::HapticsSdk(), haptics.get());
    const sdk::Services& s = sdk::InstalledServices();
    EXPECT_NE(dynamic_cast<sdk::JsonlEventAnalytics*>(s.eventAnalytics.get()), nullptr);
    EXPECT_NE(dynamic_cast<sdk::JsonlProgressionAnalytics*>(s.progressionAnalytics.get()), nullptr);
    EXPECT_NE(dynamic_cast<sdk::JsonlEngineAnalytics*>(s.engineAnalytics.get()), nullptr);
    EXPECT_NE(dynamic_cast<sdk::HttpRemoteConfig*>(s.remoteConfig.get()), nullptr);
    EXPECT_NE(dynamic_cast<sdk::ScriptedAdMediationSdk*>(s.ads.get()), nullptr);
    EXPECT_NE(dynamic_cast<sdk::RecordingAdNetworkSdk*>(s.adNetwork.get()), nullptr);
    EXPECT_NE(dynamic_cast<sdk::RecordingRectangleAdSdk*>(s.rectangleAds.get()), nullptr);
    EXPECT_NE(dynamic_cast<sdk::RecordingAttributionSdk*>(s.attribution.get()), nullptr);
    EXPECT_NE(dynamic_cast<sdk::RecordingSocialSdk*>(s.social.get()), nullptr);
    // Installing again without it brings a fresh stand-in back.
    desc.services.haptics = nullptr;
    sdk::Install(desc);
    EXPECT_NE(&sdk::HapticsSdk(), haptics.get());
}

TEST_F(StartupDescTest, InstalledGivesBackTheHostPartAsInstalled) {
    sdk::StartupDesc desc = TestStartupDesc();
    desc.host.dataFolder = "/data/app/";
    desc.host.systemLanguage = "pt";
    sdk::Install(desc);
    EXPECT_EQ(sdk::Installed().host.dataFolder, "/data/app");
    EXPECT_EQ(sdk::Installed().host.systemLanguage, "pt");
    EXPECT_EQ(sdk::Installed().services.ads.get(), &sdk::AdSdk());
}

}  // namespace
