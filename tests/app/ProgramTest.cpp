// The tumblerden program end to end on the headless host, against a loopback server.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/StorageTestSupport.h"
#include "support/LoopbackHttpServer.h"

namespace {

// Runs the real executable in a child process, so everything is judged from outside: the exit
// status and the files left in the temporary data folder. The server lives in this process and
// must stay up until std::system returns.
TEST(ProgramTest, StartsAtTheRootSceneAndFetchesTheStatusDataAndTheRemoteSettings) {
    const char* dir = std::getenv("TD_TEST_BINARY_DIR");
    if (dir == nullptr) GTEST_SKIP() << "run through ctest to find the program";
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Running());
    const std::string status =
        R"({"status": {"review_url": "", "interstitial_start_second": 5}, "trap_a": []})";
    // Both replies are set before the program starts, because it asks for them during its 120
    // frames.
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

    // The saved file is compared with the parsed and dumped document, not the raw reply: dump()
    // writes compact JSON with sorted keys, so the spaces and the key order of `status` are gone.
    // A missing file makes the optional empty and fails the comparison.
    EXPECT_EQ(storage_test::ReadFile(data / "Request" / "data.json"),
              nlohmann::json::parse(status).dump());
    // Compared as parsed JSON, so the layout of the saved file doesn't matter here. A missing file
    // makes value() throw, which fails the test.
    EXPECT_EQ(nlohmann::json::parse(storage_test::ReadFile(data / "remote_config.json").value()),
              nlohmann::json({{"test_name", "t1"}, {"test_type", "b"}}));
    // The reported value joins the two remote settings with an underscore: test_name "t1" and
    // test_type "b" give "t1_b". A missing record becomes an empty text, so the search fails
    // instead of throwing.
    const std::string analytics = storage_test::ReadFile(data / "analytics.jsonl").value_or("");
    EXPECT_NE(
        analytics.find(R"({"service":"progression","call":"SetCustomDimension02","value":"t1_b"})"),
        std::string::npos);
    EXPECT_TRUE(storage_test::ReadFile(data / "share_image.png").has_value());
}

// An `exit` of -1 means the program did not end by itself, for example because a signal killed it.
// No real exit status can be negative, so it never matches an expected one.
struct ProgramRun {
    int exit = -1;
    std::string out;
    std::string err;
};

// Runs the program with `args` (and `environment`, "NAME=value " prefixes) and collects what it
// says.
ProgramRun RunProgram(const std::string& args, const std::string& environment = "") {
    // Callers must have checked that the variable is set, since building a string from a null
    // pointer is undefined. That is why both tests that use this helper skip first.
    const std::string bin = std::getenv("TD_TEST_BINARY_DIR");
    storage_test::TempDir capture;
    // The whole line goes through the shell. `environment` therefore needs its trailing space, or
    // it would run into the program path, and quotes in `args` work as in a terminal: `--scene ''`
    // passes an empty argument.
    const std::string command = environment + bin + "/tumblerden " + args + " >" +
                                (capture / "out").string() + " 2>" + (capture / "err").string();
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The output must be read before `capture` goes out of scope with the function, so the texts
    // are copied into the result.
    run.out = storage_test::ReadFile(capture / "out").value_or("");
    run.err = storage_test::ReadFile(capture / "err").value_or("");
    return run;
}

// Starts that cannot go on as asked: each says why on stderr, never quoting a key, and ends
// with the usage status (2) or, when the player's progress could not be kept, 1.
TEST(ProgramTest, ABadStartSaysWhyAndFails) {
    if (std::getenv("TD_TEST_BINARY_DIR") == nullptr) GTEST_SKIP() << "run through ctest";
    storage_test::TempDir dir;
    const std::string secret = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-secret";
    // The text stops right after the key, with no closing quote or brace, so parsing fails while
    // the key is the last thing read. An error message that echoed its input would show it.
    storage_test::WriteFile(dir / "broken.json", R"({"AttributionApiKey": ")" + secret);
    storage_test::WriteFile(dir / "array.json", "[]");
    // These brackets are balanced, so the text is valid JSON and can only be refused for its depth
    // of 1000.
    storage_test::WriteFile(dir / "deep.json", std::string(1000, '[') + std::string(1000, ']'));
    storage_test::WriteFile(dir / "types.json", R"({"AttributionApiKey": ")" + secret +
                                                    R"(", "MediationSdkKey_iOS": 1})");
    // A folder named like the store exists but can't be read as a file. Unlike file permissions,
    // this works for a test run as root too.
    std::filesystem::create_directories(dir / "unreadable" / "prefs.json");
    storage_test::WriteFile(dir / "file", "a file where a folder belongs");
    const std::string data = " --data-dir " + (dir / "data").string();
    struct Case {
        const char* name;
        std::string args;
        std::string environment;
        int exit;
        const char* says;
    };
    // `data` begins with a space so that it can be appended to other options; the case that uses
    // it alone drops that space with substr(1). The three data folder cases leave it out, as they
    // name a folder of their own.
    const Case cases[] = {
        {"missing settings file", "--config " + (dir / "none.json").string() + data, "", 2,
         "none.json cannot be used: cannot read it"},
        {"settings folder", "--config " + dir.path().string() + data, "", 2, "cannot read it"},
        {"endless settings file", "--config /dev/zero" + data, "", 2, "cannot read it"},
        {"broken json", "--config " + (dir / "broken.json").string() + data, "", 2, "not JSON"},
        {"array", "--config " + (dir / "array.json").string() + data, "", 2, "not a JSON object"},
        {"deep", "--config " + (dir / "deep.json").string() + data, "", 2, "nested deeper"},
        {"wrong types", "--config " + (dir / "types.json").string() + data, "", 2,
         "MediationSdkKey_iOS is not a text"},
        {"broken variable", data.substr(1),
         "TUMBLERDEN_CONFIG=" + (dir / "broken.json").string() + " ", 2,
         "(from TUMBLERDEN_CONFIG)"},
        {"empty scene", "--scene ''" + data, "", 2, "--scene takes a scene name"},
        {"unwritable data folder", "--data-dir /proc/self", "", 1, "/proc/self"},
        {"data folder is a file", "--data-dir " + (dir / "file").string(), "", 1, "file"},
        {"unreadable store", "--data-dir " + (dir / "unreadable").string(), "", 1, "prefs.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunProgram("--headless --frames 1 " + c.args, c.environment);
        EXPECT_EQ(run.exit, c.exit) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Checked for each case, though only broken.json and types.json hold the key. types.json
        // puts it beside a field of the wrong type, so the complaint about one field must not
        // bring along its neighbour.
        EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
    }
    // The unreadable store is still there as it was.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "unreadable" / "prefs.json"));
}

// One unreadable stored value costs that value only: the player resumes where they were, with
// their coins, as a returning player.
TEST(ProgramTest, AStoreWithOneBadValueKeepsEverythingElse) {
    if (std::getenv("TD_TEST_BINARY_DIR") == nullptr) GTEST_SKIP() << "run through ctest";
    storage_test::TempDir data;
    // The bad value is 60.5, which is no integer in the table of integers. `has_coin` also appears
    // in the string table below, and the integer 950 must still be the one that counts.
    std::string ints = R"("first_launch": 1, "has_coin": 950, "present_box_percentage": 60.5)";
    // Stages 1 to 7 are cleared, so the player has to resume at stage 8, which the output check
    // below looks for.
    for (int stage = 1; stage <= 7; ++stage)
        ints += ", \"is_clear_" + std::to_string(stage) + "\": 1";
    const std::string store = "{\"int\": {" + ints + "}, \"string\": {\"has_coin\": \"x\"}}";
    storage_test::WriteFile(data / "prefs.json", store);
    // A folder in the way of the store's temporary file is worked around.
    std::filesystem::create_directories(data / "prefs.json.tmp" / "inside");

    const ProgramRun run = RunProgram("--headless --autoplay 1 --data-dir " + data.path().string());
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("customer stage=8 "), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("present_box_percentage"), std::string::npos) << run.err;

    // The damaged store must be set aside exactly once, byte for byte as it was, before the
    // program writes a new prefs.json.
    std::vector<std::string> copies;
    for (const std::string& name : storage_test::FileNames(data.path()))
        if (name.rfind("prefs.json.corrupt-", 0) == 0) copies.push_back(name);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(storage_test::ReadFile(data / copies[0]), store);
    const auto saved = nlohmann::json::parse(storage_test::ReadFile(data / "prefs.json").value());
    // At least 950, not exactly: the stage played by `--autoplay 1` may add coins. The same run is
    // what marks stage 8 as cleared.
    EXPECT_GE(saved["int"]["has_coin"].get<int>(), 950);
    EXPECT_EQ(saved["int"]["is_clear_8"], 1);
    // A dl_version event belongs to a first launch, so finding one would mean that the stored
    // first_launch flag was lost.
    const std::string analytics = storage_test::ReadFile(data / "analytics.jsonl").value_or("");
    EXPECT_EQ(analytics.find("dl_version"), std::string::npos);
}

}  // namespace
