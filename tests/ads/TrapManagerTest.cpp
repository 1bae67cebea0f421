#include "ads/TrapManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/Screen.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Prefs.h"
#include "remote/RequestDataManager.h"
#include "support/TestStartup.h"

namespace {

using PaxLib::TrapManager;

class TrapManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences are global to the process, so counts and measurements left by one test would
        // otherwise reach the next. The folder is emptied for the same reason: a status document
        // from an earlier test would still be read.
        engine::Prefs::Global().DeleteAll();
        dir = std::filesystem::temp_directory_path() / "td_trap_test";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.dataFolder = dir.string(); });
        engine::Screen::SetSize(1080, 1920);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes a status document with the given trap timing and "trap_a" table as the cache.
    void WriteStatus(int trapTiming, const char* trapA) {
        // Both timing fields get the same number, so the result does not depend on which one the
        // manager reads.
        const std::string doc = std::string("{\"status\":{\"trap_timing\":") +
                                std::to_string(trapTiming) +
                                ",\"foreign_trap_timing\":" + std::to_string(trapTiming) +
                                "},\"trap_a\":" + trapA + "}";
        std::filesystem::create_directories(RequestDataManager::GetDirectoryPath());
        ASSERT_TRUE(engine::FileSystem::WriteAllText(RequestDataManager::GetFilePath(), doc));
    }
    std::filesystem::path dir;
    engine::HeadlessHost host;
};

TEST_F(TrapManagerTest, DelayLooksTheAverageUpInTheReversedTable) {
    WriteStatus(3, R"([{"avarage":3000,"appear":2.5},{"avarage":1500,"appear":1.5},
                       {"avarage":500,"appear":0.8}])");
    // Read in reverse the averages rise: 500, 1500, 3000. The first one above the measured value
    // gives the delay, so 2000 takes the entry of 3000 and 1200 that of 1500. No entry lies above
    // 4000, so it falls to the last one as sent, 0.8.
    EXPECT_FLOAT_EQ(TrapManager::GetDelayMillSecond(2000.0f), 2.5f);
    EXPECT_FLOAT_EQ(TrapManager::GetDelayMillSecond(1200.0f), 1.5f);
    EXPECT_FLOAT_EQ(TrapManager::GetDelayMillSecond(4000.0f), 0.8f);
    // No measurements: the undefined average falls to the last entry as sent.
    EXPECT_FLOAT_EQ(TrapManager::Instance().GetDelayMillSecond(TrapManager::Location::Result),
                    0.8f);
}

// A document without a usable table reads the default document's (4000: 3.0 s, 2000: 2.0 s,
// 1000: 1.2 s) instead of showing the trap at once.
TEST_F(TrapManagerTest, ADocumentWithoutATableReadsTheDefaultOne) {
    for (const char* rest : {"", R"(,"trap_a":[])", R"(,"trap_a":{"avarage":1})"}) {
        SCOPED_TRACE(rest);
        std::filesystem::create_directories(RequestDataManager::GetDirectoryPath());
        ASSERT_TRUE(engine::FileSystem::WriteAllText(
            RequestDataManager::GetFilePath(),
            std::string(R"({"status":{"trap_timing":2})") + rest + "}"));
        EXPECT_FLOAT_EQ(TrapManager::GetDelayMillSecond(500.0f), 1.2f);
        EXPECT_FLOAT_EQ(TrapManager::GetDelayMillSecond(3000.0f), 3.0f);
        EXPECT_FLOAT_EQ(TrapManager::GetDelayMillSecond(9000.0f), 1.2f);
    }
}

TEST_F(TrapManagerTest, MeasurementsKeepTheLastThreeStays) {
    engine::Prefs::Global().SetString("tmResult", "[1000,2000,3000]");
    TrapManager& t = TrapManager::Instance();
    t.StopMeasurement(TrapManager::Location::Result);  // none running: nothing changes
    EXPECT_EQ(TrapManager::GetMeasurements(TrapManager::Location::Result),
              (std::vector<int64_t>{1000, 2000, 3000}));
    t.StartMeasurement(TrapManager::Location::Result);
    // Four seconds are stored as 4000 milliseconds, and the oldest stay, 1000, drops out to keep
    // the list at three.
    host.RunSeconds(4.0);
    t.StopMeasurement(TrapManager::Location::Result);
    EXPECT_EQ(TrapManager::GetMeasurements(TrapManager::Location::Result),
              (std::vector<int64_t>{2000, 3000, 4000}));
    engine::Prefs::Global().SetString("tmResult", "{\"not\":\"an array\"}");
    EXPECT_TRUE(TrapManager::GetMeasurements(TrapManager::Location::Result).empty());
}

TEST_F(TrapManagerTest, AStayCountsTheTimeInTheBackground) {
    TrapManager& t = TrapManager::Instance();
    t.StartMeasurement(TrapManager::Location::Result);
    host.RunSeconds(1.5);
    host.SendToBackground(20);  // the player leaves the game on the clear screen
    host.RunSeconds(0.5);
    t.StopMeasurement(TrapManager::Location::Result);
    EXPECT_EQ(TrapManager::GetMeasurements(TrapManager::Location::Result),
              (std::vector<int64_t>{22000}));
}

TEST_F(TrapManagerTest, EveryNthClearScreenGetsATrap) {
    WriteStatus(2, R"([{"avarage":1,"appear":1}])");
    TrapManager& t = TrapManager::Instance();
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(t.NeedShow(TrapManager::Location::Result));
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));

    engine::Screen::SetSize(640, 960);
    EXPECT_FALSE(t.NeedShow(TrapManager::Location::Result));
    // The fourth call above showed a trap and set the count back to 0. It is still 0, so a call
    // refused for the screen size is not counted.
    EXPECT_EQ(engine::Prefs::Global().GetInt("tcResult"), 0);
    engine::Screen::SetSize(1080, 1920);
}

// Whatever text is stored in place of the measurements, reading it is safe: only a flat array of
// stays counts, and the next measurement writes a sound list over anything else.
TEST_F(TrapManagerTest, StoredMeasurementsThatAreNotAFlatListReadAsNone) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int64_t> read;
    };
    // One bad element discards the whole list instead of being skipped: "[1,[2],3]" reads as none,
    // not as 1 and 3. The deeply nested text has 100,000 levels, enough to exhaust the stack of a
    // parser that recurses once for each level.
    const Case cases[] = {
        {"numbers", "[812,1530,990]", {812, 1530, 990}},
        {"decimal texts", R"(["812", 1530])", {812, 1530}},
        {"more than three keeps the newest", "[1,2,3,4,5]", {3, 4, 5}},
        {"empty text", "", {}},
        {"not json", "[812,", {}},
        {"object", R"({"a": 1})", {}},
        {"nested array", "[1,[2],3]", {}},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']'), {}},
        {"fraction", "[1.5]", {}},
        {"negative", "[-1, 5]", {}},
        {"text that is no number", R"(["soon"])", {}},
        {"null", "[null]", {}},
        {"beyond 64 bits", "[99999999999999999999]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::Global().SetString("tmResult", c.text);
        EXPECT_EQ(TrapManager::GetMeasurements(TrapManager::Location::Result), c.read);
        TrapManager& t = TrapManager::Instance();
        // No crash and a number, whatever was stored.
        EXPECT_GE(t.GetDelayMillSecond(TrapManager::Location::Result), 0.0f);
        t.StartMeasurement(TrapManager::Location::Result);
        host.RunSeconds(1.0);
        t.StopMeasurement(TrapManager::Location::Result);
        std::vector<int64_t> expected = c.read;
        // A full list loses its oldest stay before the new second is added, so 812, 1530, 990
        // becomes 1530, 990, 1000, while the two decimal texts simply gain a third entry.
        if (expected.size() >= TrapManager::kMaxMeasurements) expected.erase(expected.begin());
        expected.push_back(1000);
        EXPECT_EQ(TrapManager::GetMeasurements(TrapManager::Location::Result), expected);
    }
}

TEST_F(TrapManagerTest, AStoredCountOutOfRangeIsReadAsACount) {
    WriteStatus(3, R"([{"avarage":1,"appear":1}])");
    TrapManager& t = TrapManager::Instance();
    struct Case {
        int32_t stored;
        bool shown;
        int32_t after;
    };
    // With a timing of 3, a stored 2 becomes 3, which shows the trap and resets the count.
    // Negative values are read as 0 and so become 1. The largest 32-bit value must count as due
    // without being incremented as a signed number, which would overflow.
    for (const Case& c : {Case{2147483647, true, 0}, Case{-2147483648, false, 1},
                          Case{-5, false, 1}, Case{1, false, 2}, Case{2, true, 0}}) {
        SCOPED_TRACE(c.stored);
        engine::Prefs::Global().SetInt("tcResult", c.stored);
        EXPECT_EQ(t.NeedShow(TrapManager::Location::Result), c.shown);
        EXPECT_EQ(engine::Prefs::Global().GetInt("tcResult"), c.after);
    }
}

}  // namespace
