/*
 * Checks how the game's configuration is put together from two JSON texts: a published resource
 * for open values and a private settings file for keys. Parse is tested directly on texts; the
 * fixture tests go through the shared reader, which keeps its result until Reset, so a new
 * settings path is always set before a Reset. The check of a settings file at start is tested
 * apart on real files. Throughout, a problem may name a field but not show its value.
 */
#include "base/AppConfigReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/Application.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/StorageTestSupport.h"
#include "support/GameEnvironment.h"
#include "support/LogCapture.h"
#include "support/TestStartup.h"

namespace {

using PaxLib::AppConfig;
using PaxLib::AppConfigReader;

// Keys of the right forms, made up for the tests.
const std::string kSdkKey = std::string(80, 'k') + "-abc12";
// This has 32 characters, 26 letters and 6 digits. Like the SDK key above it must keep its form,
// because a key of another form is dropped and reported.
const std::string kAttributionKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

// No settings text is given (nullopt), so the keys stay empty, while fields that the resource
// leaves out keep the defaults of AppConfig. The colour array is read as red, green, blue and
// alpha.
TEST(AppConfigParseTest, TheResourceGivesThePublicValuesAndTheDefaultsStay) {
    const AppConfig config = AppConfigReader::Parse(
        R"({"LaunchSceneName": "SplashScene", "SharePaths": ["a/b.png", "c.jpeg"],
            "MediationBannerBackgroundColor": [0, 0.5, 1, 1]})",
        std::nullopt);
    EXPECT_EQ(config.LaunchSceneName, "SplashScene");
    EXPECT_EQ(config.SharePaths, (std::vector<std::string>{"a/b.png", "c.jpeg"}));
    EXPECT_EQ(config.MediationBannerBackgroundColor, engine::Color(0, 0.5f, 1, 1));
    EXPECT_EQ(config.AltMediationRewardedVideoPlacementName, "DefaultRewardedVideo");
    EXPECT_EQ(config.AltMediationInterstitialPlacementName, "DefaultInterstitial");
    EXPECT_EQ(config.AdNetworkAppId_Android, "AndroidManefest.xml記入してね");
    EXPECT_EQ(config.MediationSdkKey_Android, "");
    EXPECT_EQ(config.MediationBannerAdUnitId_iOS, "");
}

// Each source may only fill its own fields. A key in the resource is ignored, and so is a public
// value such as LaunchSceneName in the settings file, which therefore stays empty.
TEST(AppConfigParseTest, SecretsComeOnlyFromTheSettingsFile) {
    LogCapture log;
    const AppConfig config = AppConfigReader::Parse(
        R"({"MediationSdkKey_Android": "published-by-mistake", "Unknown": 1})",
        R"({"MediationSdkKey_Android": ")" + kSdkKey + R"(",
            "MediationSdkKey_iOS": "too-short",
            "AttributionApiKey": ")" +
            kAttributionKey + R"(",
            "MediationBannerAdUnitId_Android": "banner-unit",
            "LaunchSceneName": "Elsewhere",
            "MediationRewardedAdUnitId_iOS": 7})");
    EXPECT_EQ(config.MediationSdkKey_Android, kSdkKey);
    EXPECT_EQ(config.MediationSdkKey_iOS, "");
    EXPECT_EQ(config.AttributionApiKey, kAttributionKey);
    EXPECT_EQ(config.MediationBannerAdUnitId_Android, "banner-unit");
    EXPECT_EQ(config.LaunchSceneName, "");
    EXPECT_EQ(config.MediationRewardedAdUnitId_iOS, "");
    // Accepted keys are searched for as well as refused ones, since a message about either could
    // leak it.
    for (const std::string& line : log.Lines()) {
        for (const std::string& secret :
             {std::string("published-by-mistake"), kSdkKey, std::string("too-short"),
              kAttributionKey, std::string("banner-unit")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // One line for each refused entry: the key in the resource, the field Unknown, the malformed
    // iOS key, LaunchSceneName in the settings file, and the number 7 where a text belongs.
    EXPECT_EQ(log.Lines().size(), 5u);
}

TEST(AppConfigParseTest, ASettingsFileThatIsNoObjectLeavesTheKeysEmpty) {
    LogCapture log;
    // The text lacks its braces, so it is no JSON object. The one log line must not even contain
    // the field name, which shows that the message doesn't quote the text it failed on.
    const AppConfig config = AppConfigReader::Parse("{}", "\"MediationSdkKey_Android\": \"x\"");
    EXPECT_EQ(config.MediationSdkKey_Android, "");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].find("MediationSdkKey"), std::string::npos);
}

class AppConfigReaderTest : public ::testing::Test {
protected:
    // Writes the settings and makes the reader forget what it has loaded. Reset comes last, so
    // that the next access finds both the file and its path in place.
    void UseSettings(const std::string& text) {
        const auto file = environment.DataDir() / "secrets.json";
        storage_test::WriteFile(file, text);
        AppConfigReader::SetSecretsFile(file);
        AppConfigReader::Reset();
    }
    GameEnvironment environment;
};

TEST_F(AppConfigReaderTest, TheGameConfigurationNamesTheSplashAndHasNoSecrets) {
    const AppConfig& config = AppConfigReader::Instance().Config();
    EXPECT_EQ(config.LaunchSceneName, "SplashScene");
    EXPECT_FALSE(config.SharePaths.empty());
    // The fixture starts without a settings file of its own, so the keys are empty although the
    // resource has been read.
    EXPECT_EQ(AppConfigReader::Instance().MediationSdkKey(), "");
    EXPECT_EQ(AppConfigReader::Instance().MediationInterstitialAdUnitId(), "");
}

TEST_F(AppConfigReaderTest, EachPlatformReadsItsOwnFields) {
    UseSettings(R"({"MediationBannerAdUnitId_iOS": "ios-banner",
                    "MediationBannerAdUnitId_Android": "android-banner",
                    "MediationInterstitialAdUnitId_Android": "android-inter",
                    "MediationRewardedAdUnitId_iOS": "ios-reward",
                    "AdNetworkAppId_iOS": "ios-app"})");
    // The reader is fetched once and kept across both changes of platform without a Reset: the
    // platform picks the field at each call, not when the file is loaded.
    AppConfigReader& reader = AppConfigReader::Instance();
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.platform = engine::RuntimePlatform::IPhone; });
    EXPECT_EQ(reader.MediationBannerAdUnitId(), "ios-banner");
    EXPECT_EQ(reader.MediationRewardedAdUnitId(), "ios-reward");
    // Only the Android interstitial id is set. On iOS the result is empty and doesn't fall back to
    // the other platform's value.
    EXPECT_EQ(reader.MediationInterstitialAdUnitId(), "");
    EXPECT_EQ(reader.AdNetworkAppId(), "ios-app");
    ChangeStartup(
        [&](sdk::StartupDesc& d) { d.host.platform = engine::RuntimePlatform::Headless; });
    // The headless platform reads the Android fields. AdNetworkAppId was set for iOS only, so the
    // Android default text comes back below.
    EXPECT_EQ(reader.MediationBannerAdUnitId(), "android-banner");
    EXPECT_EQ(reader.MediationInterstitialAdUnitId(), "android-inter");
    EXPECT_EQ(reader.AdNetworkAppId(), "AndroidManefest.xml記入してね");
}

// A missing file costs only the keys; the values of the resource are still there.
TEST_F(AppConfigReaderTest, AMissingSettingsFileMeansEmptyKeys) {
    AppConfigReader::SetSecretsFile(environment.DataDir() / "absent.json");
    AppConfigReader::Reset();
    EXPECT_EQ(AppConfigReader::Instance().MediationSdkKey(), "");
    EXPECT_EQ(AppConfigReader::Instance().Config().LaunchSceneName, "SplashScene");
}

// Folders in front of the name are dropped, and the case of the extension is kept:
// "Share/deep/icon.PNG" ends up as "icon.PNG". Two share paths with the same file name would
// therefore meet in one file.
TEST_F(AppConfigReaderTest, TheShareImagePathIsTheFileNameInTheDataFolder) {
    EXPECT_EQ(AppConfigReader::GetShareImagePath("Share/deep/icon.PNG"),
              environment.DataDir().string() + "/icon.PNG");
    EXPECT_EQ(AppConfigReader::GetShareImagePath("plain.jpg"),
              environment.DataDir().string() + "/plain.jpg");
}

// A settings file is checked at start: anything wrong is said by field name, never by value.
TEST(AppConfigCheckTest, SaysWhatIsWrongWithASettingsFileWithoutItsValues) {
    storage_test::TempDir dir;
    const std::string secret = "sk-" + kSdkKey;  // no key of the right form: must not be quoted
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nothing: the path is missing
        std::vector<std::string>
            problems;  // parts of the problems, in order; none: the file is good
    };
    std::filesystem::create_directories(dir / "folder");
    // In "wrong types" the problems are expected in the order of the field names, not of the file:
    // AttributionApiKey, Color, MediationSdkKey_Android, though the last one is written first.
    // "deep" is balanced JSON, refused only for its 100 levels.
    const Case cases[] = {
        {"good",
         R"({"MediationSdkKey_Android": ")" + kSdkKey + R"(", "AttributionApiKey": ")" +
             kAttributionKey + R"("})",
         {}},
        {"empty object", "{}", {}},
        {"missing", std::nullopt, {"cannot read it"}},
        {"broken json", R"({"AttributionApiKey": ")" + secret, {"not JSON"}},
        {"array", "[1]", {"not a JSON object"}},
        {"deep", std::string(100, '[') + std::string(100, ']'), {"nested deeper"}},
        {"wrong types",
         R"({"MediationSdkKey_Android": 5, "AttributionApiKey": ")" + secret + R"(", "Color": ")" +
             secret + R"("})",
         {"AttributionApiKey does not have the form of its key", "unknown field Color",
          "MediationSdkKey_Android is not a text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir / (std::string(c.name) + ".json");
        // The "missing" case writes nothing, so its path names no file.
        if (c.content) storage_test::WriteFile(path, *c.content);
        const std::vector<std::string> problems = PaxLib::AppConfigReader::CheckSecretsFile(path);
        // This must be an ASSERT: the loop below indexes both lists with the same `i`, so they
        // need equal lengths.
        ASSERT_EQ(problems.size(), c.problems.size());
        for (size_t i = 0; i < problems.size(); ++i) {
            EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
            EXPECT_EQ(problems[i].find(secret), std::string::npos) << problems[i];
        }
    }
    // A folder and an endless device can both be opened by path but are no settings files. Each
    // gives a single problem, and the check has to return without reading /dev/zero to an end it
    // doesn't have.
    EXPECT_EQ(PaxLib::AppConfigReader::CheckSecretsFile(dir / "folder").size(), 1u);
    EXPECT_EQ(PaxLib::AppConfigReader::CheckSecretsFile("/dev/zero").size(), 1u);
    // One byte over the limit. The file holds nothing but spaces, which is no JSON either, so a
    // first problem of "larger" shows that the size is judged before the content.
    storage_test::WriteFile(dir / "large.json",
                            std::string(PaxLib::AppConfigReader::kMaxSecretsFileBytes + 1, ' '));
    EXPECT_NE(PaxLib::AppConfigReader::CheckSecretsFile(dir / "large.json")[0].find("larger"),
              std::string::npos);
}

}  // namespace
