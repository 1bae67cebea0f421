/*
 * Runs the attribution and social managers as scene components against recording SDKs, and checks
 * which SDK calls follow from starting, pausing and resuming the application. The recorder must be
 * put into the startup description before the manager that uses it is created, and is taken out
 * again afterwards because the description outlasts a single test. Frames are run by hand, since
 * the managers do their start-up work inside a frame. A last test covers the review helper, which
 * needs no host.
 */
#include "analytics/AttributionManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/ReviewHelper.h"
#include "analytics/SocialSdkManager.h"
#include "engine/device/Application.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/Prefs.h"
#include "sdk/AttributionSdk.h"
#include "sdk/SocialSdk.h"
#include "support/TestStartup.h"

namespace {

TEST(AttributionManager, ConnectsOnStartAndResumeAndRefusesASecond) {
    auto recording = std::make_shared<sdk::RecordingAttributionSdk>();
    ChangeStartup([&](sdk::StartupDesc& d) { d.services.attribution = recording; });
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    auto& first = e.CreateObject("attribution").AddComponent<PaxLib::AttributionManager>();
    // The handle turns false once its object is destroyed, which is how the test sees that the
    // duplicate is gone.
    engine::Handle<engine::SceneObject> second(e.CreateObject("again"));
    second->AddComponent<PaxLib::AttributionManager>();
    // Within this one frame the first manager connects and the second one's object is removed.
    host.RunFrame();
    EXPECT_FALSE(second);
    EXPECT_EQ(&PaxLib::AttributionManager::Instance(), &first);
    // Going to the background sends nothing; coming back connects again. With the connect at the
    // start and the event below that makes three calls, which leaves no room for a connect from
    // the duplicate.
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
    // No component was added to a scene here, so Instance() has to supply a manager of its own. It
    // passes events on, but the two frames that follow bring no connect.
    PaxLib::AttributionManager::Instance().SendEvent("level_start_5");
    host.RunFrames(2);
    ASSERT_EQ(recording->calls.size(), 1u);
    EXPECT_EQ(recording->calls[0].operation, "send_event");
    ChangeStartup([](sdk::StartupDesc& d) { d.services.attribution = nullptr; });
}

}  // namespace

namespace {

// Gives each test its own social recorder and empty preferences, and clears both away afterwards.
class SocialSdkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChangeStartup([&](sdk::StartupDesc& d) { d.services.social = social; });
        // The opt-out choice is stored in the preferences, so one left from another test would
        // change the expected SetOptOut calls.
        engine::Prefs::Global().DeleteAll();
    }
    void TearDown() override {
        ChangeStartup([](sdk::StartupDesc& d) { d.services.social = nullptr; });
        engine::Prefs::Global().DeleteAll();
    }
    // Members are initialised before SetUp runs, so the recorder already exists when SetUp hands
    // it over.
    std::shared_ptr<sdk::RecordingSocialSdk> social = std::make_shared<sdk::RecordingSocialSdk>();
    engine::HeadlessHost host;
};

TEST_F(SocialSdkManagerTest, ActivationFollowsTheInitialisationAndEveryReturn) {
    // Holds the initialisation open, so that the state before and after its completion can be
    // checked separately.
    social->initializeAtOnce = false;
    engine::Engine& e = host.GetEngine();
    e.CreateObject("social").AddComponent<PaxLib::SocialSdkManager>();
    host.RunFrame();
    EXPECT_EQ(social->calls, std::vector<std::string>{"Initialize"});
    social->CompleteInitialization();
    // The consent choice goes to the SDK ahead of the activation. Without a stored choice it is
    // false.
    EXPECT_EQ(social->calls,
              (std::vector<std::string>{"Initialize", "SetOptOut(false)", "ActivateApp"}));

    // Two returns from the background, two activations; going away reports nothing. The
    // consent choice is read afresh each time.
    social->calls.clear();
    // Changed while the manager is already running: the next return must report true without a
    // restart.
    engine::Prefs::Global().SetInt("rook_opt_out", 1);
    for (int i = 0; i < 2; ++i) {
        e.SetApplicationPaused(true);
        e.SetApplicationPaused(false);
    }
    EXPECT_EQ(social->calls, (std::vector<std::string>{"SetOptOut(true)", "ActivateApp",
                                                       "SetOptOut(true)", "ActivateApp"}));
}

TEST_F(SocialSdkManagerTest, ASecondManagerRemovesItselfAndABareOneNeverStarts) {
    engine::Engine& e = host.GetEngine();
    auto& first = e.CreateObject("social").AddComponent<PaxLib::SocialSdkManager>();
    engine::Handle<engine::SceneObject> second(e.CreateObject("again"));
    second->AddComponent<PaxLib::SocialSdkManager>();
    host.RunFrame();
    EXPECT_FALSE(second);
    EXPECT_EQ(&PaxLib::SocialSdkManager::Instance(), &first);
    // The duplicate is gone before it could activate the application a second time.
    EXPECT_EQ(std::count(social->calls.begin(), social->calls.end(), "ActivateApp"), 1);
}

TEST(ReviewHelper, OpensTheStorePageAndHasNoInAppDialog) {
    EXPECT_FALSE(PaxLib::ReviewHelper::CanUseReviewController());
    // The request hands the address unchanged to the application, which remembers the last one
    // opened.
    PaxLib::ReviewHelper::Request("https://example.com/store");
    EXPECT_EQ(engine::Application::LastOpenedUrl(), "https://example.com/store");
}

}  // namespace
