/*
 * Checks how a stage number becomes a list of customers with pin and key part counts. Numbers up
 * to 20 are compared with fixed values, later ones with tables that come round again after 85
 * stages and whose key lengths are drawn at random. Two pieces of global state steer the creator
 * and are set before each test: the development build flag, which must be false for the tables to
 * be used at all, and the random state, seeded so that a run can be repeated. The last test turns
 * to StageData and its handling of bad indices.
 */
#include "play/StageCreator.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "support/LogCapture.h"
#include "support/TestStartup.h"

namespace {

class StageCreatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.developmentBuild = false; });
        engine::Random::InitState(20240317);
    }
    void TearDown() override {
        // Clears the override rather than writing false, so that no later test inherits it, nor
        // the true that the development build test sets.
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.developmentBuild = std::nullopt; });
    }

    StageCreator creator;
};

// Every customer of a stage has the same pin count; returns it.
int CommonPinCount(const StageData& stage) {
    std::set<int> pins;
    for (const SubStageData& sub : stage.SubStageDatas) pins.insert(sub.PinCount);
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void. An empty stage fails here and then yields -1.
    EXPECT_EQ(pins.size(), 1u);
    return pins.empty() ? -1 : *pins.begin();
}

}  // namespace

TEST_F(StageCreatorTest, BuildsTheStagesOfTheFirstTables) {
    struct Case {
        int stageNo;
        int customers;
        int pins;
        int keyParts;
    };
    // Numbers below 1, down to INT_MIN, give the same stage as 1. Key lengths are compared exactly
    // here, unlike in the later stages: stage 10 has 3 customers with 5 pins and 11 parts each.
    const Case cases[] = {
        {0, 1, 1, 6},   {-5, 1, 1, 6},  {INT_MIN, 1, 1, 6}, {1, 1, 1, 6},
        {2, 1, 2, 6},   {4, 2, 3, 7},   {7, 2, 4, 10},      {10, 3, 5, 11},
        {15, 3, 8, 10}, {18, 3, 9, 13}, {19, 1, 10, 12},    {20, 2, 10, 15},
    };
    for (const Case& c : cases) {
        const StageData stage = creator.Create(c.stageNo);
        ASSERT_EQ(stage.CustomerCount(), c.customers) << "stage " << c.stageNo;
        for (const SubStageData& sub : stage.SubStageDatas) {
            EXPECT_EQ(sub.PinCount, c.pins) << "stage " << c.stageNo;
            EXPECT_EQ(sub.KeyPartCount, c.keyParts) << "stage " << c.stageNo;
        }
    }
}

TEST_F(StageCreatorTest, BuildsLaterStagesFromTheRepeatingTables) {
    struct Case {
        int stageNo;
        int customers;
        int pins;
    };
    // 21 and 22 come back as 106 and 107, and 105, the last stage of the first round, as 190.
    // INT_MAX lies 21 places into its round, so it matches stage 42.
    const Case cases[] = {
        {21, 2, 10},  {22, 3, 4},  {23, 1, 9},  {56, 3, 10},  {105, 2, 9},
        {106, 2, 10}, {107, 3, 4}, {190, 2, 9}, {191, 2, 10}, {INT_MAX, 2, 5},
    };
    for (const Case& c : cases) {
        const StageData stage = creator.Create(c.stageNo);
        ASSERT_EQ(stage.CustomerCount(), c.customers) << "stage " << c.stageNo;
        EXPECT_EQ(CommonPinCount(stage), c.pins) << "stage " << c.stageNo;
    }
}

TEST_F(StageCreatorTest, RepeatsEveryEightyFiveStagesFromStageTwentyOne) {
    // Runs s from 21 to 275, three whole rounds, each compared with the round after it. Key
    // lengths are left out because they are drawn anew.
    for (int s = 21; s < 21 + 3 * 85; ++s) {
        const StageData stage = creator.Create(s);
        const StageData again = creator.Create(s + 85);
        ASSERT_EQ(stage.CustomerCount(), again.CustomerCount()) << "stage " << s;
        EXPECT_EQ(CommonPinCount(stage), CommonPinCount(again)) << "stage " << s;
    }
}

TEST_F(StageCreatorTest, DrawsKeyLengthsWithoutChangingCustomersOrPins) {
    std::set<int> extras;
    bool differsBetweenCalls = false;
    bool differsWithinStage = false;
    for (int s = 21; s <= 21 + 2 * 85; ++s) {
        const StageData first = creator.Create(s);
        const StageData second = creator.Create(s);
        ASSERT_EQ(first.CustomerCount(), second.CustomerCount()) << "stage " << s;
        ASSERT_EQ(CommonPinCount(first), CommonPinCount(second)) << "stage " << s;
        std::set<int> lengthsInStage;
        for (int c = 0; c < first.CustomerCount(); ++c) {
            // The index is valid in both stages, since the ASSERT above has stopped the test if
            // their customer counts differ.
            const SubStageData a = first.GetSubStage(c);
            const SubStageData b = second.GetSubStage(c);
            for (const SubStageData& sub : {a, b}) {
                const int extra = sub.KeyPartCount - sub.PinCount;
                ASSERT_GE(extra, 4) << "stage " << s;
                ASSERT_LE(extra, 7) << "stage " << s;
                extras.insert(extra);
            }
            differsBetweenCalls = differsBetweenCalls || a.KeyPartCount != b.KeyPartCount;
            lengthsInStage.insert(a.KeyPartCount);
        }
        // Needs a stage with two or more customers whose lengths differ, which shows that the draw
        // is made per customer and not once per stage.
        differsWithinStage = differsWithinStage || lengthsInStage.size() > 1;
    }
    // With the bounds checked above, this shows that both ends, 4 and 7, are really reached.
    EXPECT_EQ(extras, (std::set<int>{4, 5, 6, 7}));
    EXPECT_TRUE(differsBetweenCalls);
    EXPECT_TRUE(differsWithinStage);
}

TEST_F(StageCreatorTest, DevelopmentBuildsPlayOneFixedStage) {
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.developmentBuild = true; });
    for (const int s : {1, 10, 20, 21, 500}) {
        const StageData stage = creator.Create(s);
        ASSERT_EQ(stage.CustomerCount(), 2) << "stage " << s;
        for (const SubStageData& sub : stage.SubStageDatas) {
            EXPECT_EQ(sub.PinCount, 4);
            EXPECT_EQ(sub.KeyPartCount, 8);
        }
    }
}

TEST_F(StageCreatorTest, ACustomerIndexOutsideTheStageIsLoggedAndKeptInside) {
    LogCapture log;
    const StageData stage = creator.Create(10);
    // Stage 10 has three customers, so 2 is the last valid index and must log nothing.
    EXPECT_EQ(stage.GetSubStage(2).PinCount, 5);
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(stage.GetSubStage(3).PinCount, 5);
    EXPECT_EQ(stage.GetSubStage(-1).KeyPartCount, 11);
    EXPECT_EQ(log.Lines().size(), 2u);
    // An empty stage has no customer to fall back on and gives a zeroed one. The log is counted
    // before this call, so the test does not fix whether it logs.
    EXPECT_EQ(StageData{}.GetSubStage(0).PinCount, 0);
}
