// The tumblerden program end to end on the headless host, against a loopback server.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/StorageTestSupport.h"
#include "support/LoopbackHttpServer.h"

namespace {

TEST(ProgramTest, StartsAtTheRootSceneAndFetchesTheStatusDataAndTheRemoteSettings) {
    const char* dir = std::getenv("TD_TEST_BINARY_DIR");
    if (dir == nullptr) GTEST_SKIP() << "run through ctest to find the program";
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Running());
    const std::string status =
        R"({"status": {"review_url": "", "interstitial_start_second": 5}, "trap_a": []})";
    server.SetReplyFor("/tumblerden/", {200, "OK", {}, status});
    server.SetReplyFor("/config", {200, "OK", {}, R"({"test_name": "t1", "test_type": "b"})"});
    storage_test::TempDir data;
    const std::string command = std::string(dir) + "/tumblerden --headless --frames 120" +
                                " --data-dir " + data.path().string() + " --status-url " +
                                server.BaseUrl() + " --remote-config " + server.BaseUrl() +
                                "/config --language ja >/dev/null 2>&1";
    const int exit = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(exit));
    EXPECT_EQ(WEXITSTATUS(exit), 0);

    EXPECT_EQ(storage_test::ReadFile(data / "Request" / "data.json"),
              nlohmann::json::parse(status).dump());
    EXPECT_EQ(nlohmann::json::parse(storage_test::ReadFile(data / "remote_config.json").value()),
              nlohmann::json({{"test_name", "t1"}, {"test_type", "b"}}));
    const std::string analytics = storage_test::ReadFile(data / "analytics.jsonl").value_or("");
    EXPECT_NE(
        analytics.find(R"({"service":"progression","call":"SetCustomDimension02","value":"t1_b"})"),
        std::string::npos);
    EXPECT_TRUE(storage_test::ReadFile(data / "share_image.png").has_value());
}

}  // namespace
