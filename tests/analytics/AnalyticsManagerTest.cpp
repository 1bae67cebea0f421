/*
 * Drives the analytics manager against recording services and checks the log they leave: which
 * service was called, in what order and with which value types. A test sends through the shared
 * manager instance, then the environment reads the log back as JSON lines, whole or picked by
 * service and call. An event given as lists of pairs fans out to engine, design and event
 * analytics, while the single-pair form skips the design events. The log grows through a test, so
 * a check that nothing was sent must come before the next send. The closing tests cover plain
 * conversions between text and numbers.
 */
#include "analytics/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/EventAnalyticsHelper.h"
#include "engine/host/headless/HeadlessHost.h"
#include "support/GameEnvironment.h"
#include "support/LogCapture.h"

namespace {

using nlohmann::json;
using PaxLib::AnalyticsManager;

// Brings up the environment and a host for each test, and offers short ways to send an event and
// to read the design ids back in log order.
class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsManager& Analytics() { return AnalyticsManager::Instance(); }
    // The default pairs of a stage.
    void SendWithDefaults(std::string_view event, int stage, std::vector<std::string> keys = {},
                          std::vector<AnalyticsValue> values = {}, std::string version = "1.0.3") {
        // The stage goes in as an integer and the version as text, so the tests can tell where a
        // service keeps the type and where it converts it.
        std::vector<std::string> k = {"stage_no", "test_name", "test_type", "version"};
        std::vector<AnalyticsValue> v = {stage, "none", "a", version};
        // Extra pairs go behind the four defaults, so the last design id belongs to the last extra
        // pair.
        k.insert(k.end(), keys.begin(), keys.end());
        v.insert(v.end(), values.begin(), values.end());
        Analytics().SendEvent(std::string(event), k, v);
    }
    std::vector<std::string> DesignIds() const {
        std::vector<std::string> ids;
        for (const json& line : environment.AnalyticsCalls("progression", "DesignEvent"))
            ids.push_back(line["id"]);
        return ids;
    }

    // Declared before the host, so it is built first and destroyed last, and the host lives wholly
    // inside it.
    GameEnvironment environment;
    engine::HeadlessHost host;
};

TEST_F(AnalyticsTest, LevelStartReachesEachServiceInItsShape) {
    SendWithDefaults(AnalyticsEventKey::LevelStart, 12);
    const std::vector<json> lines = environment.AnalyticsLines();
    // One engine line, one design event for each of the three pairs besides the stage, and one
    // event line: 1 + 3 + 1 = 5. This is an ASSERT because the indices below need all five.
    ASSERT_EQ(lines.size(), 5u);
    // Engine analytics first, with the four pairs typed as given.
    EXPECT_EQ(lines[0], json::parse(R"({"service": "engine", "call": "CustomEvent",
        "name": "level_start", "params": {"stage_no": 12, "test_name": "none",
        "test_type": "a", "version": "1.0.3"}})"));
    // Then the design events, with the stage as their sub-category.
    EXPECT_EQ(DesignIds(), (std::vector<std::string>{"level_start:stage_no_12:test_name_none",
                                                     "level_start:stage_no_12:test_type_a",
                                                     "level_start:stage_no_12:version_1.0.3"}));
    // Event analytics last: the stage moves into the name.
    EXPECT_EQ(lines[4], json::parse(R"({"service": "event", "call": "LogEvent",
        "name": "level_start_12", "params": {"test_name": "none", "test_type": "a",
        "version": "1.0.3"}})"));
    // Parameters keep the order in which they were given.
    std::ifstream in(sdk::AnalyticsLogPath());
    // Comparing json objects ignores the order of their keys, so the order has to be looked up in
    // the raw text of the log.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(R"("params":{"test_name":"none","test_type":"a","version":"1.0.3"})"),
              std::string::npos);
}

// Event analytics treats the stage in two ways. For game_start, stage 3 moves into the name,
// game_start_3, and its parameter goes away; level_end keeps its plain name and carries stage_no
// as a parameter.
TEST_F(AnalyticsTest, GameStartTakesTheStageIntoItsNameButLevelEndKeepsItAsAFloat) {
    SendWithDefaults(AnalyticsEventKey::GameStart, 3);
    SendWithDefaults(AnalyticsEventKey::LevelEnd, 3);
    const auto events = environment.AnalyticsCalls("event", "LogEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "game_start_3");
    EXPECT_FALSE(events[0]["params"].contains("stage_no"));
    EXPECT_EQ(events[1]["name"], "level_end");
    // The json library holds 3 and 3.0 to be equal, so the value check alone would not notice an
    // integer. The stage went in as the integer 3 and must come out as a float.
    EXPECT_TRUE(events[1]["params"]["stage_no"].is_number_float());
    EXPECT_EQ(events[1]["params"]["stage_no"].get<double>(), 3.0);
    // Read as text, the float keeps its fraction.
    std::ifstream in(sdk::AnalyticsLogPath());
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(R"("stage_no":3.0)"), std::string::npos);
}

TEST_F(AnalyticsTest, WatchRewardSendsFourDesignEvents) {
    // Five pairs go in; stage_no becomes the sub-category of the others, which leaves 5 - 1 = 4
    // design events.
    SendWithDefaults(AnalyticsEventKey::WatchReward, 12, {"type"},
                     {AnalyticsParamValue::RawardTypeName(AnalyticsParamValue::RawardType::Coin)});
    const std::vector<std::string> ids = DesignIds();
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.back(), "watch_reward:stage_no_12:type_coin");
}

TEST_F(AnalyticsTest, AnEventWithoutPairsIsOneDesignEventAndEventsWithoutParameters) {
    // With no pairs at all the design id is the bare event name.
    Analytics().SendEvent(std::string(AnalyticsEventKey::RemoteSetting), std::vector<std::string>{},
                          std::vector<AnalyticsValue>{});
    EXPECT_EQ(DesignIds(), std::vector<std::string>{"remote_setting"});
    // Empty lists still write a params field with an empty object in it. The single-pair form
    // without a key leaves the field out instead.
    EXPECT_EQ(environment.AnalyticsCalls("engine", "CustomEvent")[0]["params"], json::object());
    EXPECT_EQ(environment.AnalyticsCalls("event", "LogEvent")[0]["params"], json::object());
}

TEST_F(AnalyticsTest, OnlyThePairOfTheSubCategoryMeansNoDesignEvent) {
    // The stage is used up as the sub-category and no other pair is left to carry it, so no design
    // event goes out, although an event without pairs does send one.
    Analytics().SendEvent("stage_only", std::vector<std::string>{"stage_no"},
                          std::vector<AnalyticsValue>{4});
    EXPECT_TRUE(DesignIds().empty());
    // Without stage_no the ids have two parts, not three: the event, then key and value joined by
    // an underscore.
    Analytics().SendEvent("no_stage", std::vector<std::string>{"a", "b"},
                          std::vector<AnalyticsValue>{1, "x"});
    EXPECT_EQ(DesignIds(), (std::vector<std::string>{"no_stage:a_1", "no_stage:b_x"}));
}

TEST_F(AnalyticsTest, ANumericVersionBecomesAFloatParameter) {
    // The text 1.2 reads as a number from end to end and is sent as one. The default 1.0.3 does
    // not, and stays text.
    SendWithDefaults(AnalyticsEventKey::LevelEnd, 1, {}, {}, "1.2");
    const json params = environment.AnalyticsCalls("event", "LogEvent")[0]["params"];
    EXPECT_TRUE(params["version"].is_number_float());
    EXPECT_DOUBLE_EQ(params["version"].get<double>(), 1.2);
}

TEST_F(AnalyticsTest, MismatchedPairsSendAndLogNothing) {
    LogCapture log;
    // Two keys against one value: the event is dropped whole instead of being cut down to the pair
    // that fits, and the log stays silent about it.
    Analytics().SendEvent("broken", std::vector<std::string>{"a", "b"},
                          std::vector<AnalyticsValue>{1});
    EXPECT_TRUE(environment.AnalyticsLines().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsTest, TheSinglePairFormGoesToEngineAndEventAnalyticsOnly) {
    LogCapture log;
    // Each call writes one engine and one event line, so the two calls make four.
    Analytics().SendEvent("dl_version", std::string("dl_version"), AnalyticsValue("1.0.0"));
    // Without a key the value 1 is dropped: it shows up neither in the service lines nor in the
    // log text.
    Analytics().SendEvent("bare", std::nullopt, AnalyticsValue(1));
    const std::vector<json> lines = environment.AnalyticsLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["service"], "engine");
    EXPECT_EQ(lines[0]["params"], json({{"dl_version", "1.0.0"}}));
    EXPECT_EQ(lines[1]["service"], "event");
    EXPECT_EQ(lines[1]["params"], json({{"dl_version", "1.0.0"}}));
    EXPECT_EQ(lines[2], json({{"service", "engine"}, {"call", "CustomEvent"}, {"name", "bare"}}));
    EXPECT_EQ(lines[3], json({{"service", "event"}, {"call", "LogEvent"}, {"name", "bare"}}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"analytics: dl_version dl_version=1.0.0",
                                                     "analytics: bare"}));
}

TEST_F(AnalyticsTest, GameFlowCallsReachTheProgressionService) {
    Analytics().Setup();
    // The repeated call adds nothing: Initialize and the collection switch each stand once in the
    // expected list.
    Analytics().Setup();
    Analytics().StartGame(12);
    Analytics().ClearGame(12, 300);
    Analytics().FinishGame(300);
    // This call and the next, both for stage 4, leave a single fail line between them, and it has
    // no score.
    Analytics().FailGame(4);
    Analytics().QuitGame(4);
    const std::vector<json> lines = environment.AnalyticsLines();
    // A braced list of pairs that each start with a string becomes a JSON object, so every entry
    // here is one log line. Stage ids are built from the number, 12 giving stage12, while the
    // whole run has the id game. The lists are compared in full, so an additional or reordered
    // call fails the test.
    const std::vector<json> expected = {
        {{"service", "progression"}, {"call", "Initialize"}},
        {{"service", "event"}, {"call", "SetAnalyticsCollectionEnabled"}, {"value", true}},
        {{"service", "progression"},
         {"call", "ProgressionEvent"},
         {"status", "start"},
         {"id", "game"}},
        {{"service", "progression"},
         {"call", "ProgressionEvent"},
         {"status", "start"},
         {"id", "stage12"}},
        {{"service", "event"}, {"call", "LogLevelStart"}, {"params", {{"stage", 12}}}},
        {{"service", "progression"},
         {"call", "ProgressionEvent"},
         {"status", "complete"},
         {"id", "stage12"},
         {"score", 300}},
        {{"service", "progression"},
         {"call", "ProgressionEvent"},
         {"status", "complete"},
         {"id", "game"},
         {"score", 300}},
        {{"service", "progression"},
         {"call", "ProgressionEvent"},
         {"status", "fail"},
         {"id", "stage4"}},
    };
    EXPECT_EQ(lines, expected);
    // The comparison above would accept 12.0 as well. Unlike the stage_no of level_end, this stage
    // stays an integer.
    EXPECT_TRUE(lines[4]["params"]["stage"].is_number_integer());
}

TEST_F(AnalyticsTest, CustomDimensionsAndUserProperties) {
    using Type = AnalyticsManager::kCustomDimensionType;
    Analytics().AddCustomDimension("info", Type::UserInfo);
    Analytics().AddCustomDimension("none_a", Type::ABTestName);
    Analytics().AddCustomDimension("misc", Type::Other);
    // A value outside the enumeration lands in the third dimension, as Other does.
    Analytics().AddCustomDimension("odd", static_cast<Type>(7));
    Analytics().SetUserProperty("none", "a");
    std::vector<std::string> calls;
    for (const json& line : environment.AnalyticsLines())
        calls.push_back(line["call"].get<std::string>() + "=" + line["value"].get<std::string>());
    EXPECT_EQ(calls,
              (std::vector<std::string>{"SetCustomDimension01=info", "SetCustomDimension02=none_a",
                                        "SetCustomDimension03=misc", "SetCustomDimension03=odd",
                                        "SetUserProperty=a"}));
}

TEST_F(AnalyticsTest, TheScreenNameStack) {
    Analytics().SetScreenName("Title");
    Analytics().PopScreenName();  // one name: nothing happens
    // The stack goes from Title to Title, Skin, then to Title, Shop, and the last pop leaves
    // Title. Each of these changes reports the name now on top, so Title is reported a second time
    // when it is uncovered.
    Analytics().PushScreenName("Skin");
    Analytics().ReplaceScreenName("Shop");
    Analytics().PopScreenName();
    EXPECT_EQ(Analytics().ScreenNames(), std::vector<std::string>{"Title"});
    std::vector<std::string> screens;
    for (const json& line : environment.AnalyticsCalls("event", "SetCurrentScreen")) {
        EXPECT_EQ(line["class"], "EventAnalyticsHelper");
        screens.push_back(line["name"]);
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"Title", "Skin", "Shop", "Title"}));
}

// The whole text must be a finite number. Spaces around it, a leading plus and an exponent are
// accepted; a trailing unit, a second point, nan and inf are not.
TEST(EventAnalyticsHelperTest, WhatReadsAsAFloat) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    for (const Case& c :
         {Case{"12", 12.0}, Case{"1.2", 1.2}, Case{" -3.5 ", -3.5}, Case{"+4", 4.0},
          Case{"1e3", 1000.0}, Case{"1.0.3", std::nullopt}, Case{"none", std::nullopt},
          Case{"", std::nullopt}, Case{"nan", std::nullopt}, Case{"inf", std::nullopt},
          Case{"12px", std::nullopt}}) {
        // An empty optional differs from 0.0, so text that is no number cannot pass for zero. The
        // text is printed to show which case failed.
        EXPECT_EQ(EventAnalyticsHelper::ParseFloat(c.text), c.value) << c.text;
    }
}

// Doubles print with no more digits than they need: 3.0 gives 3, although the JSON log writes 3.0.
// A float is widened to double first, so a third shows the float's rounding in its later digits.
TEST(AnalyticsValueTest, TextIsTheOrdinaryForm) {
    EXPECT_EQ(AnalyticsValue(12).Text(), "12");
    EXPECT_EQ(AnalyticsValue(-7L).Text(), "-7");
    EXPECT_EQ(AnalyticsValue(1.5).Text(), "1.5");
    EXPECT_EQ(AnalyticsValue(3.0).Text(), "3");
    EXPECT_EQ(AnalyticsValue(0.1).Text(), "0.1");
    EXPECT_EQ(AnalyticsValue(1.0f / 3).Text(), "0.3333333432674408");
    EXPECT_EQ(AnalyticsValue("coin").Text(), "coin");
    EXPECT_EQ(AnalyticsEventKey::LevelStartWithStageIndex(5), "level_start_5");
    // Reward names are the enumerator's name in lower case. An underscore in it is kept, but none
    // is added between words.
    EXPECT_EQ(AnalyticsParamValue::RawardTypeName(AnalyticsParamValue::RawardType::Present_Box),
              "present_box");
    EXPECT_EQ(
        AnalyticsParamValue::RawardTypeName(AnalyticsParamValue::RawardType::CoinFromSkinModal),
        "coinfromskinmodal");
}

}  // namespace
