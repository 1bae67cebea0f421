/*
 * Runs AppDelegate's set-up against a headless engine and checks what it leaves behind: the log
 * switch, the frame rate, the requested resolution, the launch flags, the language and the copied
 * share images. The base fixture supplies the environment and the host, and a derived one points
 * the engine at a temporary resource folder with small generated images. Tests change the start-up
 * description or the stored preferences first and call Setup afterwards, because the set-up takes
 * its decisions from them while it runs.
 */
#include "app/AppDelegate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "base/AppConfigReader.h"
#include "base/LocalizeManager.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Resources.h"
#include "play/PlayingDataManager.h"
#include "progress/paxlib/LibSaveKeys.h"
#include "progress/paxlib/UserDataHelper.h"
#include "support/GameEnvironment.h"
#include "support/LogCapture.h"
#include "support/TestStartup.h"

namespace {

using PaxLib::AppDelegate;

class AppDelegateTest : public ::testing::Test {
protected:
    // A test's handler captures a local vector by reference, so it is replaced here; left in
    // place, a later resolution change would write into a vector that no longer exists.
    ~AppDelegateTest() override { engine::Screen::SetResolutionHandler({}); }
    // Declared before the host, so it is built first and outlives the engine during teardown.
    GameEnvironment environment;
    engine::HeadlessHost host;
};

TEST_F(AppDelegateTest, SetsTheApplicationUpOnce) {
    std::vector<std::tuple<int, int, bool>> resolutions;
    engine::Screen::SetResolutionHandler(
        [&](int w, int h, bool full) { resolutions.emplace_back(w, h, full); });
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.systemLanguage = "ja"; });
    // In spite of this stored text, LastLaunchDateTime has to read as a default DateTime after the
    // set-up.
    environment.Prefs().SetString(PaxLib::LibSaveKeys::LastLaunchDateTime, "5250000000000000000");

    AppDelegate::Instance().Setup();
    AppDelegate::Instance().Setup();

    EXPECT_TRUE(AppDelegate::Instance().AlreadySetup());
    EXPECT_FALSE(engine::Log::Enabled());
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    // A single entry after two Setup calls shows that the second one asked for nothing. The same
    // holds for the one "Initialize" record below.
    EXPECT_EQ(resolutions, (std::vector<std::tuple<int, int, bool>>{{864, 1536, true}}));
    EXPECT_TRUE(PlayingDataManager::Instance().IsFirstLaunch());
    // Still stored as a first launch: the splash clears it once "dl_version" is sent.
    EXPECT_TRUE(PaxLib::UserDataHelper::IsFirstLaunch());
    EXPECT_FALSE(AppDelegate::Instance().AlreadyShowPushDialog());
    EXPECT_EQ(PaxLib::UserDataHelper::LastLaunchDateTime(), engine::DateTime());
    ASSERT_NE(PaxLib::LocalizeManager::Instance(), nullptr);
    // The system language "ja" becomes the game's own code "jp".
    EXPECT_EQ(PaxLib::LocalizeManager::Instance()->Lang(), "jp");
    EXPECT_EQ(environment.AnalyticsCalls("progression", "Initialize").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(environment.DataDir() / "share_image.png"));
}

TEST_F(AppDelegateTest, TheStoredPushDialogFlagIsReadAtTheSetUp) {
    PaxLib::UserDataHelper::SetAlreadyShowPushDialog(true);
    AppDelegate::Instance().Setup();
    EXPECT_TRUE(AppDelegate::Instance().AlreadyShowPushDialog());
}

TEST_F(AppDelegateTest, ALaterLaunchIsNoFirstLaunch) {
    PaxLib::UserDataHelper::SetIsFirstLaunch(false);
    AppDelegate::Instance().Setup();
    EXPECT_FALSE(PlayingDataManager::Instance().IsFirstLaunch());
}

TEST_F(AppDelegateTest, DevelopmentBuildsKeepTheLogOn) {
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.developmentBuild = true; });
    LogCapture log;
    AppDelegate::Instance().Setup();
    EXPECT_TRUE(engine::Log::Enabled());
}

// Share images from resources of the test's own.
class ShareImageTest : public AppDelegateTest {
protected:
    // The initializer saves the old root before the body replaces it, which is what lets the
    // destructor put it back.
    ShareImageTest() : previousRoot_(engine::Resources::Root()) {
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.resources = resources_.path(); });
        std::filesystem::create_directories(resources_ / "Share");
        // The size and the single red pixel are what the copy test looks for after decoding.
        engine::Texture image = engine::Texture::Blank(8, 4);
        image.SetPixel(1, 1, engine::Color::Red());
        const std::vector<uint8_t> png = engine::EncodeToPNG(image);
        for (const char* name : {"Share/icon.png", "Share/photo.png", "Share/odd.png"})
            storage_test::WriteFile(
                resources_ / name,
                std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        storage_test::WriteFile(resources_ / "Share/broken.png", "not an image");
    }
    // This body runs before the members are destroyed, so the old root is back before the
    // temporary folder goes. The reset keeps later tests from working with a configuration read
    // from that folder.
    ~ShareImageTest() override {
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.resources = previousRoot_; });
        PaxLib::AppConfigReader::Reset();
    }
    // A missing file gives an empty string, so taking a prefix of it is still valid and the
    // comparison fails normally instead of throwing.
    std::string Written(const char* name) const {
        return storage_test::ReadFile(environment.DataDir() / name).value_or("");
    }

    storage_test::TempDir resources_;
    std::filesystem::path previousRoot_;
};

TEST_F(ShareImageTest, EachImageIsEncodedByItsExtensionAndFailuresAreSkipped) {
    // Six paths, three of which work. photo.JPEG and odd.tga have just .png sources in the folder,
    // so the source is found without regard to the requested extension, which decides the output
    // format instead.
    storage_test::WriteFile(resources_ / "AppConfig.json",
                            R"({"LaunchSceneName": "SplashScene", "SharePaths": [
                                "Share/missing.png", "Share/icon.png", "Share/broken.png",
                                "Share/photo.JPEG", "Share/odd.tga", "Share/.."]})");
    PaxLib::AppConfigReader::Reset();
    // The log must be on here, or the failure lines counted below would not be captured.
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.developmentBuild = true; });
    LogCapture log;
    AppDelegate::Instance().Setup();

    EXPECT_EQ(Written("icon.png").substr(0, 4), "\x89PNG");
    EXPECT_EQ(Written("photo.JPEG").substr(0, 3), "\xFF\xD8\xFF");
    // The expected start is neither the PNG nor the JPEG one, so a .tga name leads to a third
    // format.
    EXPECT_EQ(Written("odd.tga").substr(0, 4), std::string("\x76\x2F\x31\x01", 4));
    EXPECT_FALSE(std::filesystem::exists(environment.DataDir() / "missing.png"));
    EXPECT_FALSE(std::filesystem::exists(environment.DataDir() / "broken.png"));
    int failures = 0;
    // Searching backwards from position 0 is a prefix test, and its result adds 0 or 1. The three
    // failures are missing.png, broken.png and "Share/..".
    for (const std::string& line : log.Lines()) failures += line.rfind("share image", 0) == 0;
    EXPECT_EQ(failures, 3);
}

TEST_F(ShareImageTest, ACopyReplacesAnOldFile) {
    storage_test::WriteFile(environment.DataDir() / "icon.png", "old");
    EXPECT_TRUE(AppDelegate::CopyShareImage("Share/icon.png"));
    EXPECT_EQ(Written("icon.png").substr(0, 4), "\x89PNG");
    // Already a PNG: written as it is, not encoded again.
    EXPECT_EQ(Written("icon.png"), storage_test::ReadFile(resources_ / "Share/icon.png"));
    const auto decoded =
        engine::DecodeImage(*engine::FileSystem::ReadAllBytes(environment.DataDir() / "icon.png"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 8);
    EXPECT_EQ(decoded->PixelAt(1, 1), engine::Color::Red());
}

}  // namespace
