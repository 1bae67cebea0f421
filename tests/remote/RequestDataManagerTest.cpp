#include "remote/RequestDataManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "content/scenes/StartupScenes.h"
#include "engine/device/Application.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/FileSystem.h"
#include "play/PlayingDataManager.h"
#include "remote/StatusDataReader.h"
#include "support/GameEnvironment.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestStartup.h"
#include "support/TimeZoneScope.h"

namespace {

using nlohmann::json;
using namespace std::string_literals;

// A status document with every key of both sets; `start` marks it in the cache.
std::string StatusDocument(int start) {
    json status = {{"review_url", "https://store.invalid/app"}};
    for (const std::string prefix : {"", "foreign_"}) {
        status[prefix + "interstitial_start_second"] = start;
        status[prefix + "interstitial_interval_second"] = 30;
        status[prefix + "review_timing"] = 5;
        status[prefix + "trap_timing"] = 2;
        status[prefix + "admob_ratio"] = 1;
        status[prefix + "adg_ratio"] = 0;
        status[prefix + "trap_admob_ratio"] = 0;
        status[prefix + "trap_adg_ratio"] = 1;
    }
    return json{{"status", status}, {"trap_a", json::array({{{"avarage", 100}, {"appear", 1}}})}}
        .dump(2);
}

// The document the previous launch left in the cache.
const std::string kOldCache = json::parse(StatusDocument(11)).dump();

class RequestDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Running());
        RequestDataManager::SetServerBaseAddress(server.BaseUrl());
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.version = "2.10.0"; });
        ASSERT_TRUE(engine::FileSystem::CreateDirectory(RequestDataManager::GetDirectoryPath()));
        ASSERT_TRUE(engine::FileSystem::WriteAllText(RequestDataManager::GetFilePath(), kOldCache));
    }
    void TearDown() override {
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.version = TD_VERSION; });
    }

    std::string Cache() const {
        return engine::FileSystem::ReadAllText(RequestDataManager::GetFilePath()).value_or("");
    }
    // Starts a request on the manager and counts its callbacks.
    void Request() {
        RequestDataManager::Instance().Request(
            [this](engine::DateTime date) {
                ++successes;
                serverDate = date;
            },
            [this] { ++failures; });
    }

    GameEnvironment environment;
    LoopbackHttpServer server;
    engine::HeadlessHost host;
    int successes = 0;
    int failures = 0;
    std::optional<engine::DateTime> serverDate;
};

TEST_F(RequestDataManagerTest, TheAddressCarriesTheVersionDigitsAndAMillisecond) {
    EXPECT_EQ(RequestDataManager::RequestAddress("https://data.invalid/", "2.10.0", 7),
              "https://data.invalid/tumblerden/status_2100.json?nocache=7");
    server.SetReply({200, "OK", {}, StatusDocument(1)});
    Request();
    ASSERT_TRUE(RunFramesUntil(host, [&] { return successes + failures > 0; }));
    ASSERT_EQ(server.Targets().size(), 1u);
    std::smatch match;
    const std::string target = server.Targets()[0];
    ASSERT_TRUE(std::regex_match(target, match,
                                 std::regex(R"(/tumblerden/status_2100\.json\?nocache=(\d+))")))
        << target;
    EXPECT_LE(std::stoi(match[1]), 999);
}

TEST_F(RequestDataManagerTest, ASuccessCachesTheDocumentAndReportsTheServerDate) {
    TimeZoneScope zone("JST-9");
    server.SetReply({200, "OK", {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}}, StatusDocument(42)});
    Request();
    ASSERT_TRUE(RunFramesUntil(host, [&] { return successes + failures > 0; }));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(serverDate);
    EXPECT_EQ(serverDate->Kind(), engine::DateTimeKind::Local);
    EXPECT_EQ(serverDate->Hour(), 17);
    EXPECT_EQ(serverDate->Day(), 15);
    EXPECT_EQ(Cache(), json::parse(StatusDocument(42)).dump());
    EXPECT_EQ(StatusDataReader::ReadStatusData(false).InterstitialStartSecond, 42);

    // Later requests in the process answer at once with the same date.
    std::optional<engine::DateTime> again;
    RequestDataManager::Instance().Request([&](engine::DateTime d) { again = d; }, [] {});
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *serverDate);
    EXPECT_EQ(server.Targets().size(), 1u);
}

TEST_F(RequestDataManagerTest, WithoutADateHeaderTheDeviceTimeIsReported) {
    server.SetReply({200, "OK", {}, StatusDocument(42)});
    const engine::DateTime before = engine::DateTime::Now();
    Request();
    ASSERT_TRUE(RunFramesUntil(host, [&] { return successes + failures > 0; }));
    ASSERT_EQ(successes, 1);
    EXPECT_GE(*serverDate, before);
    EXPECT_LE(*serverDate, engine::DateTime::Now());
}

struct FailureCase {
    const char* name;
    LoopbackHttpServer::Reply reply;
    const char* logged;
};

class RequestFailureTest : public RequestDataManagerTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RequestFailureTest, FailsAndKeepsTheCache) {
    LogCapture log;
    server.SetReply(GetParam().reply);
    Request();
    ASSERT_TRUE(RunFramesUntil(host, [&] { return successes + failures > 0; }));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(Cache(), kOldCache);
    bool logged = false;
    for (const std::string& line : log.Lines())
        logged = logged || line.find(GetParam().logged) != std::string::npos;
    EXPECT_TRUE(logged) << GetParam().logged;
    // Said on stderr in every build as one line, with the reason and no value of the answer.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find(GetParam().logged), std::string::npos) << log.Warnings()[0];
    EXPECT_EQ(log.Warnings()[0].find("soon"), std::string::npos) << log.Warnings()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RequestFailureTest,
    ::testing::Values(
        FailureCase{"NotFound", {404, "Not Found", {}, "{}"}, "Request Error: HTTP 404 Not Found"},
        FailureCase{"JsonArray", {200, "OK", {}, "[1, 2, 3]"}, "not a JSON object"},
        FailureCase{"InvalidUtf8",
                    {200, "OK", {}, "{\"status\": {\"review_url\": \"\xff\xfe\"}}"},
                    "not JSON"},
        FailureCase{"NotJson", {200, "OK", {}, "<html>maintenance</html>"}, "not JSON"},
        FailureCase{"TooDeep",
                    {200, "OK", {}, "{\"a\":" + std::string(200, '[') + "}"},
                    "nested deeper than 64"}),
    [](const auto& info) { return std::string(info.param.name); });

// A status document with `rows` rows of "trap_a", padded with `padding` bytes.
std::string DocumentWith(std::size_t rows, std::size_t padding = 0) {
    json document = json::parse(StatusDocument(7));
    document["trap_a"] = json::array();
    for (std::size_t i = 0; i < rows; ++i)
        document["trap_a"].push_back({{"avarage", 100}, {"appear", 1}});
    if (padding > 0) document["padding"] = std::string(padding, 'p');
    return document.dump();
}

// Documents that are JSON objects but no status document the game can use: the answer is
// refused and the previous cache stays.
INSTANTIATE_TEST_SUITE_P(
    Documents, RequestFailureTest,
    ::testing::Values(
        FailureCase{"Empty", {200, "OK", {}, "{}"}, "without a \"status\" object"},
        FailureCase{"StatusNotAnObject",
                    {200, "OK", {}, R"({"status": [1], "trap_a": []})"},
                    "without a \"status\" object"},
        FailureCase{"NoReadableKey",
                    {200, "OK", {}, R"({"status": {"foreign_interstitial_start_second": "soon"}})"},
                    "without one readable value"},
        FailureCase{"TextAfterANul",
                    {200, "OK", {}, "{\"status\": {\"trap_timing\": 2}}\0 garbage ]]]"s},
                    "not JSON"},
        FailureCase{"TrapTableNotAnArray",
                    {200, "OK", {}, R"({"status": {}, "trap_a": {"avarage": 1}})"},
                    "\"trap_a\" is not an array"},
        FailureCase{"TooManyTrapRows",
                    {200, "OK", {}, DocumentWith(RequestDataManager::kMaxTrapRows + 1)},
                    "rows, more than"},
        FailureCase{"ManySmallObjects",
                    {200,
                     "OK",
                     {},
                     R"({"status": {}, "trap_a": [)" +
                         [] {
                             std::string rows = "{}";
                             for (int i = 1; i < 60000; ++i) rows += ",{}";
                             return rows;
                         }() +
                         "]}"},
                    "rows, more than"},
        FailureCase{"LargerThanTheCap",
                    {200, "OK", {}, DocumentWith(1, RequestDataManager::kMaxDocumentBytes)},
                    "Request Error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestDataManagerTest, ADocumentAtTheLimitsIsCachedWhole) {
    const std::string body = DocumentWith(RequestDataManager::kMaxTrapRows, 100 * 1024);
    ASSERT_LE(body.size(), RequestDataManager::kMaxDocumentBytes);
    server.SetReply({200, "OK", {}, body});
    Request();
    ASSERT_TRUE(RunFramesUntil(host, [&] { return successes + failures > 0; }));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Cache(), body);
}

TEST(RequestDataManagerDocument, ReadsOnlyStatusDocuments) {
    struct Case {
        const char* name;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"status only", R"({"status": {"trap_timing": 2}})", true},
        {"status and table", R"({"status": {"foreign_adg_ratio": "3"}, "trap_a": []})", true},
        {"only the review page", R"({"status": {"review_url": ""}})", true},
        {"other members", R"({"status": {"trap_timing": 2}, "x": [[[1]]]})", true},
        {"empty object", "{}", false},
        {"status null", R"({"status": null})", false},
        {"table null", R"({"status": {"trap_timing": 2}, "trap_a": null})", false},
        {"array", "[]", false},
        {"64 levels",
         R"({"status": {"trap_timing": 2}, "x": )" + std::string(63, '[') + std::string(63, ']') +
             "}",
         true},
        {"65 levels",
         R"({"status": {"trap_timing": 2}, "x": )" + std::string(64, '[') + std::string(64, ']') +
             "}",
         false},
        {"brackets in texts", R"({"status": {"review_url": ")" + std::string(100, '[') + R"(\""}})",
         true},
        // A "status" object that tunes nothing is no status document.
        {"empty status", R"({"status": {}})", false},
        {"unknown keys only", R"({"status": {"interstitial": 5, "Trap_Timing": 2}})", false},
        {"every known key of the wrong type",
         R"({"status": {"review_url": 1, "trap_timing": 1.5, "foreign_trap_timing": "x", )"
         R"("interstitial_start_second": null, "foreign_admob_ratio": [1], "adg_ratio": true}})",
         false},
        // Text after a NUL would otherwise be ignored.
        {"text after a NUL", "{\"status\": {\"trap_timing\": 2}}\0 garbage ]]]"s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_EQ(RequestDataManager::ReadDocument(c.text, &reason).has_value(), c.read) << reason;
        EXPECT_EQ(reason.empty(), c.read);
    }
}

TEST_F(RequestDataManagerTest, ASilentServerFailsAt5000MillisecondsAndItsLateAnswerIsIgnored) {
    server.SetReply({200, "OK", {}, StatusDocument(99), true});
    Request();
    host.RunFrames(299);  // 4983 ms of the virtual clock
    EXPECT_EQ(failures, 0);
    host.RunFrame();  // 5000 ms
    EXPECT_EQ(failures, 1);

    server.Release();
    for (int i = 0; i < 200 && server.RepliesSent() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    host.RunFrames(60);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Cache(), kOldCache);
}

TEST_F(RequestDataManagerTest, WithoutAServerAddressTheRequestFailsAtOnce) {
    RequestDataManager::SetServerBaseAddress("");
    Request();
    host.RunFrame();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(server.Targets().empty());
}

TEST_F(RequestDataManagerTest, ReadJsonFallsBackToTheDefaultDocument) {
    // A damaged cache (only possible from outside the game) reads as the default document.
    engine::WriteFileAtomically(RequestDataManager::GetFilePath(), "[\"not an object\"]");
    const auto fromDamaged = RequestDataManager::ReadJson();
    ASSERT_TRUE(fromDamaged);
    EXPECT_TRUE(fromDamaged->contains("trap_a"));
    // So does a cache left by an older build that took any object.
    engine::WriteFileAtomically(RequestDataManager::GetFilePath(), "{}");
    EXPECT_EQ(RequestDataManager::ReadJson(), fromDamaged);
    EXPECT_EQ(StatusDataReader::ReadStatusData(false).TrapTimng, 3);

    engine::FileSystem::Delete(RequestDataManager::GetFilePath());
    EXPECT_FALSE(RequestDataManager::HasJson());
    const auto fromMissing = RequestDataManager::ReadJson();
    ASSERT_TRUE(fromMissing);
    EXPECT_EQ(*fromMissing, *fromDamaged);
}

// The splash scene goes on to the play scene whatever the download did.
struct SplashCase {
    const char* name;
    LoopbackHttpServer::Reply reply;
    bool cached;  // the answer replaces the cache
};

class SplashDownloadTest : public RequestDataManagerTest,
                           public ::testing::WithParamInterface<SplashCase> {
protected:
    void StartGame() {
        content::RegisterStartupScenes(host.GetEngine());
        host.GetEngine().RegisterScene("PlayShopScene", [this](engine::Engine&) { ++playLoads; });
        host.GetEngine().LoadSceneImmediate(content::kRootSceneName);
    }
    int playLoads = 0;
};

TEST_P(SplashDownloadTest, GoesOnToThePlayScene) {
    server.SetReply(GetParam().reply);
    StartGame();
    ASSERT_TRUE(RunFramesUntil(host, [&] { return playLoads > 0; }));
    EXPECT_EQ(host.GetEngine().CurrentSceneName(), "PlayShopScene");
    EXPECT_EQ(playLoads, 1);
    EXPECT_EQ(Cache() != kOldCache, GetParam().cached);
    EXPECT_EQ(environment.AnalyticsCalls("progression", "DesignEvent").back()["id"],
              "remote_setting");
}

json WithPadding() {
    json document = json::parse(StatusDocument(5));
    document["padding"] = std::string(3 * 1024 * 1024, 'q');
    return document;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SplashDownloadTest,
    ::testing::Values(
        SplashCase{"WithDate",
                   {200, "OK", {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}}, StatusDocument(3)},
                   true},
        SplashCase{"WithoutDate", {200, "OK", {}, StatusDocument(3)}, true},
        SplashCase{"NotFound", {404, "Not Found", {}, ""}, false},
        SplashCase{"JsonArray", {200, "OK", {}, "[]"}, false},
        SplashCase{"SeveralMegabytes", {200, "OK", {}, WithPadding().dump()}, false},
        SplashCase{"NoStatusObject", {200, "OK", {}, R"({"trap_a": []})"}, false},
        SplashCase{"InvalidUtf8", {200, "OK", {}, "{\"x\": \"\xc3\x28\"}"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashDownloadTest, ASilentServerHoldsTheSplashFor5000Milliseconds) {
    server.SetReply({200, "OK", {}, StatusDocument(3), true});
    StartGame();
    // Frame 1 sets the application up and loads the splash; frame 2 starts the download.
    host.RunFrames(301);
    EXPECT_EQ(host.GetEngine().CurrentSceneName(), content::kSplashSceneName);
    host.RunFrame();
    EXPECT_EQ(host.GetEngine().CurrentSceneName(), "PlayShopScene");
    server.Release();
    for (int i = 0; i < 200 && server.RepliesSent() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    host.RunFrames(30);
    EXPECT_EQ(playLoads, 1);
    EXPECT_EQ(Cache(), kOldCache);
}

}  // namespace
