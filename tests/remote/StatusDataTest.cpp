#include "remote/StatusData.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/storage/FileSystem.h"
#include "remote/RequestDataManager.h"
#include "remote/RookOptOut.h"
#include "remote/StatusDataReader.h"
#include "support/GameEnvironment.h"
#include "support/LogCapture.h"
#include "support/TestStartup.h"

namespace {

using nlohmann::json;
using PaxLib::kRectAdType;

class StatusDataReaderTest : public ::testing::Test {
protected:
    void Cache(const json& document) {
        ASSERT_TRUE(engine::FileSystem::CreateDirectory(RequestDataManager::GetDirectoryPath()));
        ASSERT_TRUE(
            engine::FileSystem::WriteAllText(RequestDataManager::GetFilePath(), document.dump()));
    }
    GameEnvironment environment;
};

TEST_F(StatusDataReaderTest, EnglishReadsTheForeignSetAndJapaneseTheDomesticOne) {
    Cache({{"status",
            {{"review_url", "https://store.invalid/r"},
             {"interstitial_start_second", 60},
             {"foreign_interstitial_start_second", 45},
             {"interstitial_interval_second", "90"},
             {"foreign_interstitial_interval_second", " 120 "},
             {"review_timing", 0},
             {"foreign_review_timing", "+5"},
             {"trap_timing", 3},
             {"foreign_trap_timing", -2},
             {"admob_ratio", 1},
             {"foreign_admob_ratio", 4},
             {"adg_ratio", 2},
             {"foreign_adg_ratio", 5},
             {"trap_admob_ratio", 3},
             {"foreign_trap_admob_ratio", 6},
             {"trap_adg_ratio", 4},
             {"foreign_trap_adg_ratio", 7}}}});

    ChangeStartup([&](sdk::StartupDesc& d) { d.host.systemLanguage = "en"; });
    const StatusData foreign = StatusDataReader::ReadStatusData(false);
    EXPECT_EQ(foreign.ReviewUrl, "https://store.invalid/r");
    EXPECT_EQ(foreign.InterstitialStartSecond, 45);
    EXPECT_EQ(foreign.InterstitialIntervalSecond, 120);
    EXPECT_EQ(foreign.ReviewTiming, 5);
    EXPECT_EQ(foreign.TrapTimng, -2);
    EXPECT_EQ(foreign.AdNetworkRatio, 4);
    EXPECT_EQ(foreign.RectangleSdkRatio, 5);
    EXPECT_EQ(foreign.TrapAdNetworkRatio, 6);
    EXPECT_EQ(foreign.TrapRectangleSdkRatio, 7);
    EXPECT_EQ(StatusDataReader::ReadStatusDataForceDomestic().InterstitialStartSecond, 45);

    ChangeStartup([&](sdk::StartupDesc& d) { d.host.systemLanguage = "ja"; });
    const StatusData domestic = StatusDataReader::ReadStatusData(false);
    EXPECT_EQ(domestic.ReviewUrl, "https://store.invalid/r");
    EXPECT_EQ(domestic.InterstitialStartSecond, 60);
    EXPECT_EQ(domestic.InterstitialIntervalSecond, 90);
    EXPECT_EQ(domestic.TrapTimng, 3);
    EXPECT_EQ(domestic.TrapRectangleSdkRatio, 4);
    EXPECT_EQ(StatusDataReader::ReadStatusDataForceForign().InterstitialStartSecond, 45);
}

// A key that is missing or of the wrong type reads as the default document's value (an English
// device: 45 s before the first interstitial and 60 s between them, trap every third time), told
// once per document on stderr, naming the key and never what it held.
TEST_F(StatusDataReaderTest, AMissingOrNonIntegerValueIsReadFromTheDefaultDocument) {
    Cache({{"status",
            {{"review_url", 17},
             {"foreign_interstitial_start_second", 1.5},
             {"foreign_interstitial_interval_second", "12abc"},
             {"foreign_review_timing", 4294967296LL},
             {"foreign_trap_timing", true},
             {"foreign_admob_ratio", 2}}}});
    LogCapture log;
    const StatusData data = StatusDataReader::ReadStatusData(true);
    EXPECT_EQ(data.ReviewUrl, "");
    EXPECT_EQ(data.InterstitialStartSecond, 45);
    EXPECT_EQ(data.InterstitialIntervalSecond, 60);
    EXPECT_EQ(data.ReviewTiming, 0);
    EXPECT_EQ(data.TrapTimng, 3);
    EXPECT_EQ(data.AdNetworkRatio, 2);
    EXPECT_EQ(data.RectangleSdkRatio, 0);
    EXPECT_EQ(data.TrapAdNetworkRatio, 1);
    auto told = [&](const std::string& part) {
        int count = 0;
        for (const std::string& line : log.Warnings())
            if (line.find(part) != std::string::npos) ++count;
        return count;
    };
    EXPECT_EQ(told("\"foreign_interstitial_start_second\" is not a 32-bit integer; read from "
                   "the default document"),
              1);
    EXPECT_EQ(told("\"foreign_review_timing\" is not a 32-bit integer"), 1);
    EXPECT_EQ(told("\"foreign_adg_ratio\" is missing; read from the default document"), 1);
    EXPECT_EQ(told("\"review_url\" is not a text"), 1);
    EXPECT_EQ(told("\"foreign_admob_ratio\""), 0);
    // Never a value: not the 1.5, the "12abc" or the 4294967296 the document held.
    for (const std::string& line : log.Warnings()) {
        for (const char* value : {"1.5", "12abc", "4294967296", "true", "17"})
            EXPECT_EQ(line.find(value), std::string::npos) << line;
    }
    // Read again, as the game does at every use: nothing more is said.
    const std::size_t said = log.Warnings().size();
    EXPECT_EQ(StatusDataReader::ReadStatusData(true).TrapTimng, 3);
    EXPECT_EQ(log.Warnings().size(), said);
}

TEST_F(StatusDataReaderTest, TheDefaultDocumentCarriesEveryKeyOfBothSets) {
    LogCapture log;
    for (const char* language : {"en", "ja"}) {
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.systemLanguage = language; });
        const StatusData data = StatusDataReader::ReadStatusData(false);
        EXPECT_GT(data.InterstitialStartSecond, 0) << language;
        EXPECT_GT(data.TrapTimng, 0) << language;
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    const auto document = RequestDataManager::ReadJson();
    ASSERT_TRUE(document);
    ASSERT_TRUE((*document)["trap_a"].is_array());
    EXPECT_FALSE((*document)["trap_a"].empty());
}

TEST_F(StatusDataReaderTest, ACacheWithoutStatusReadsAsTheDefaultDocument) {
    engine::FileSystem::Delete(RequestDataManager::GetFilePath());
    const StatusData defaults = StatusDataReader::ReadStatusData(false);
    ASSERT_NE(defaults.InterstitialStartSecond, 0);
    for (const json& cache : {json::object(), json{{"trap_a", json::array()}}, json{{"status", 1}},
                              json{{"status", json::object()}, {"trap_a", 1}}}) {
        SCOPED_TRACE(cache.dump());
        Cache(cache);
        const StatusData data = StatusDataReader::ReadStatusData(false);
        EXPECT_EQ(data.InterstitialStartSecond, defaults.InterstitialStartSecond);
        EXPECT_EQ(data.TrapTimng, defaults.TrapTimng);
    }
}

struct WeightCase {
    int adNetwork, rectangleSdk;
    bool optedOut;
    double adNetworkShare, rectangleShare;  // expected shares of the draws
};

class RectAdTypeTest : public ::testing::TestWithParam<WeightCase> {
protected:
    GameEnvironment environment;
};

TEST_P(RectAdTypeTest, DrawsByTheWeights) {
    const WeightCase& c = GetParam();
    if (c.optedOut) environment.Prefs().SetInt(RookOptOut::OptOutKey, 1);
    engine::Random::InitState(1234);
    for (bool isTrap : {false, true}) {
        StatusData data;
        (isTrap ? data.TrapAdNetworkRatio : data.AdNetworkRatio) = c.adNetwork;
        (isTrap ? data.TrapRectangleSdkRatio : data.RectangleSdkRatio) = c.rectangleSdk;
        // The other pair of weights must not matter.
        (isTrap ? data.AdNetworkRatio : data.TrapAdNetworkRatio) = 0;
        (isTrap ? data.RectangleSdkRatio : data.TrapRectangleSdkRatio) = 9;
        constexpr int kDraws = 4000;
        int adNetwork = 0, rectangle = 0;
        for (int i = 0; i < kDraws; ++i) {
            const kRectAdType t = data.GetRectAdType(isTrap);
            adNetwork += t == kRectAdType::AdNetwork;
            rectangle += t == kRectAdType::RectangleSdk;
        }
        EXPECT_NEAR(adNetwork / double(kDraws), c.adNetworkShare, 0.03) << isTrap;
        EXPECT_NEAR(rectangle / double(kDraws), c.rectangleShare, 0.03) << isTrap;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Weights, RectAdTypeTest,
    ::testing::Values(WeightCase{3, 1, false, 0.75, 0.25}, WeightCase{0, 0, false, 0, 0},
                      WeightCase{-4, 0, false, 0, 0}, WeightCase{1, 0, true, 0, 0},
                      WeightCase{1, 1, true, 0, 0.5}, WeightCase{0, 2, true, 0, 1},
                      WeightCase{2000000000, 2000000000, false, 0.5, 0.5}));

TEST(StatusDataTest, NeedLoadFollowsEitherWeight) {
    StatusData data;
    EXPECT_FALSE(data.NeedLoadAdNetworkRectangle());
    EXPECT_FALSE(data.NeedLoadRectangleSdkRectangle());
    data.TrapAdNetworkRatio = 1;
    data.RectangleSdkRatio = 1;
    EXPECT_TRUE(data.NeedLoadAdNetworkRectangle());
    EXPECT_TRUE(data.NeedLoadRectangleSdkRectangle());
}

TEST(StatusDataTest, NeedShowReviewOnMultiplesOfTheTiming) {
    StatusData data;
    struct Case {
        int timing, stage;
        bool due;
    };
    for (const Case& c : {Case{5, 10, true}, Case{0, 10, false}, Case{3, 10, false},
                          Case{-1, 7, true}, Case{-1, INT32_MIN, true}, Case{4, 0, true}}) {
        data.ReviewTiming = c.timing;
        EXPECT_EQ(data.NeedShowReview(c.stage), c.due) << c.timing << " " << c.stage;
    }
}

}  // namespace
