/*
 * Pins down the stored form of the library's settings: launch state, option flags, best score,
 * counters and the time of the last launch. Raw values go in through Store() and come out through
 * the readers, or the other way round, which ties the tests to key names and number formats as
 * well as to behaviour. The launch time takes up the later tests, because it is kept as the
 * decimal text of a packed 64-bit integer and its meaning depends on the time zone. Those tests
 * set the zone themselves and capture the log to see that unusable text is reported.
 */
#include "progress/paxlib/UserDataHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "support/FreshStore.h"
#include "support/LogCapture.h"
#include "support/TimeZoneScope.h"

using engine::DateTime;
using engine::DateTimeKind;
using PaxLib::UserDataHelper;
using CountType = PaxLib::UserDataConst::CountType;

namespace {

class LibUserDataHelperTest : public FreshStore {};

// Results are turned into int so that flags, scores and counts fit one table. Unlike the stored
// values, text needs no column here, since it must read like an absent key for each reader.
struct ReaderCase {
    const char* name;
    const char* key;
    std::function<int()> read;
    int whenAbsent;
    // Stored integer → value read.
    std::vector<std::pair<int32_t, int>> stored;
};

}  // namespace

TEST_F(LibUserDataHelperTest, EachReaderFollowsItsOwnRuleForAbsentAndOddValues) {
    // The option flags hold for exactly 1, so 2 and -1 read as off. Sound, Vibe and IsFirstLaunch
    // are true when nothing is stored, the other flags false. IsFirstLaunch is the one that is
    // false for any stored number but 0. BestScore hands a stored -3 back unchanged.
    const std::vector<ReaderCase> cases = {
        {"IsFirstLaunch",
         "first_launch",
         [] { return UserDataHelper::IsFirstLaunch(); },
         1,
         {{0, 1}, {1, 0}, {2, 0}}},
        {"Sound", "sound", [] { return UserDataHelper::Sound(); }, 1, {{1, 1}, {0, 0}, {2, 0}}},
        {"Vibe", "vibe", [] { return UserDataHelper::Vibe(); }, 1, {{1, 1}, {0, 0}, {-1, 0}}},
        {"Push", "push", [] { return UserDataHelper::Push(); }, 0, {{1, 1}, {0, 0}, {2, 0}}},
        {"AlreadyTutorial",
         "already_tutorial",
         [] { return UserDataHelper::AlreadyTutorial(); },
         0,
         {{1, 1}, {0, 0}, {2, 0}}},
        {"AlreadyReview",
         "already_review",
         [] { return UserDataHelper::AlreadyReview(); },
         0,
         {{1, 1}, {2, 0}}},
        {"AlreadyShowPushDialog",
         "already_show_push_dialog",
         [] { return UserDataHelper::AlreadyShowPushDialog(); },
         0,
         {{1, 1}, {3, 0}}},
        {"BestScore",
         "best_score",
         [] { return UserDataHelper::BestScore(); },
         0,
         {{77, 77}, {-3, -3}}},
        {"GetCount(Share)",
         "udcs",
         [] { return UserDataHelper::GetCount(CountType::Share); },
         0,
         {{5, 5}}},
        {"GetCount(key)",
         "any_key",
         [] { return UserDataHelper::GetCount("any_key"); },
         0,
         {{9, 9}}},
    };
    for (const ReaderCase& c : cases) {
        Store().DeleteAll();
        EXPECT_EQ(c.read(), c.whenAbsent) << c.name << " with no " << c.key;
        // A text where a number belongs reads as if the key were absent.
        Store().SetString(c.key, "1");
        EXPECT_EQ(c.read(), c.whenAbsent) << c.name << " with text under " << c.key;
        for (const auto& [value, expected] : c.stored) {
            // No clearing is needed between the values: each SetInt replaces what is there, the
            // first one the text from above.
            Store().SetInt(c.key, value);
            EXPECT_EQ(c.read(), expected) << c.name << " with " << c.key << " = " << value;
        }
    }
}

TEST_F(LibUserDataHelperTest, FlagSettersStoreOneOrZero) {
    struct Case {
        const char* key;
        std::function<void(bool)> write;
    };
    const std::vector<Case> cases = {
        {"sound", UserDataHelper::SetSound},
        {"vibe", UserDataHelper::SetVibe},
        {"push", UserDataHelper::SetPush},
        {"already_tutorial", UserDataHelper::SetAlreadyTutorial},
        {"already_review", UserDataHelper::SetAlreadyReview},
        {"already_show_push_dialog", UserDataHelper::SetAlreadyShowPushDialog},
    };
    for (const Case& c : cases) {
        c.write(true);
        EXPECT_EQ(Store().GetInt(c.key, -1), 1) << c.key;
        // Written after true, so the 0 found must come from this call. The fallback of -1 would
        // show a setter that removed the key instead of storing 0.
        c.write(false);
        EXPECT_EQ(Store().GetInt(c.key, -1), 0) << c.key;
    }
}

// The key holds 1 once the first launch is over. That way an absent key, or 0, means that the app
// has not been launched before.
TEST_F(LibUserDataHelperTest, FirstLaunchIsStoredInTheInvertedSense) {
    UserDataHelper::SetIsFirstLaunch(false);
    EXPECT_EQ(Store().GetInt("first_launch", -1), 1);
    EXPECT_FALSE(UserDataHelper::IsFirstLaunch());
    UserDataHelper::SetIsFirstLaunch(true);
    EXPECT_EQ(Store().GetInt("first_launch", -1), 0);
    EXPECT_TRUE(UserDataHelper::IsFirstLaunch());
}

TEST_F(LibUserDataHelperTest, BestScoreIsOnlyEverRaised) {
    UserDataHelper::SetBestScore(10);
    EXPECT_EQ(Store().GetInt("best_score"), 10);
    // Neither the lower score nor the equal one may replace the stored 10.
    UserDataHelper::SetBestScore(5);
    UserDataHelper::SetBestScore(10);
    EXPECT_EQ(UserDataHelper::BestScore(), 10);
    UserDataHelper::SetBestScore(11);
    EXPECT_EQ(UserDataHelper::BestScore(), 11);
    Store().DeleteAll();
    // Against an absent score (0) a negative score is not a raise.
    UserDataHelper::SetBestScore(-4);
    EXPECT_FALSE(Store().HasKey("best_score"));
}

// Counters can be named by a free key or by a CountType, and both forms return the new count. The
// raw keys "udcgp", "udcrc" and "udcvv" tie three of the types to the names they are stored under.
TEST_F(LibUserDataHelperTest, IncrementCountStartsAtOne) {
    EXPECT_EQ(UserDataHelper::IncrementCount("udc_custom"), 1);
    EXPECT_EQ(UserDataHelper::IncrementCount("udc_custom"), 2);
    EXPECT_EQ(Store().GetInt("udc_custom"), 2);

    EXPECT_EQ(UserDataHelper::IncrementCount(CountType::GamePlay), 1);
    EXPECT_EQ(UserDataHelper::IncrementCount(CountType::GamePlay), 2);
    EXPECT_EQ(Store().GetInt("udcgp"), 2);
    EXPECT_EQ(UserDataHelper::GetCount(CountType::GamePlay), 2);
    EXPECT_EQ(UserDataHelper::GetCount(CountType::VideoView), 0);

    // Text counts as 0, so the first increment replaces it with 1.
    Store().SetString("udcrc", "text");
    EXPECT_EQ(UserDataHelper::IncrementCount(CountType::RankingCheck), 1);
    // A full counter stays at INT_MAX rather than wrapping to a negative number.
    Store().SetInt("udcvv", INT_MAX);
    EXPECT_EQ(UserDataHelper::IncrementCount(CountType::VideoView), INT_MAX);
}

TEST_F(LibUserDataHelperTest, LastLaunchDateTimeIsAbsentOnAFreshStore) {
    EXPECT_FALSE(UserDataHelper::LastLaunchDateTime().has_value());
}

TEST_F(LibUserDataHelperTest, LastLaunchDateTimeRoundTripsEveryKind) {
    // A zone with summer time, so the July value lies two hours from UTC while January lies one
    // hour from it. A Local value that was packed or unpacked with the wrong offset would come
    // back shifted.
    TimeZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const DateTime local(2023, 7, 10, 12, 34, 56, 789, DateTimeKind::Local);
    const DateTime utc(2023, 1, 10, 8, 0, 0, 5, DateTimeKind::Utc);
    const DateTime loose(2024, 2, 29, 23, 59, 59, 999);
    // The 1234 extra ticks, of 100 ns each, lie below a millisecond, so a form that kept only
    // milliseconds would lose them. The third value has no kind given and falls on a leap day.
    for (const DateTime& written : {local.AddTicks(1234), utc, loose}) {
        UserDataHelper::SetLastLaunchDateTime(written);
        ASSERT_TRUE(Store().IsString("last_launch_date_time"));
        const std::string text = Store().GetString("last_launch_date_time");
        EXPECT_EQ(text, std::to_string(written.ToBinary()));
        // The packed form keeps the kind in its top bits. Local sets the sign bit, so its text
        // starts with a minus, while the two other kinds stay positive.
        EXPECT_EQ(text.front() == '-', written.Kind() == DateTimeKind::Local) << text;

        const auto read = UserDataHelper::LastLaunchDateTime();
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(read->Ticks(), written.Ticks()) << text;
        EXPECT_EQ(read->Kind(), written.Kind()) << text;
    }
}

TEST_F(LibUserDataHelperTest, ALocalLastLaunchReadsAsTheSameInstantAfterAZoneChange) {
    {
        // The POSIX sign is reversed: "JST-9" is nine hours ahead of UTC. The block ends this zone
        // before the next one is set.
        TimeZoneScope zone("JST-9");
        UserDataHelper::SetLastLaunchDateTime(
            DateTime(2023, 3, 17, 9, 0, 0, 0, DateTimeKind::Local));
    }
    TimeZoneScope zone("UTC0");
    const auto read = UserDataHelper::LastLaunchDateTime();
    ASSERT_TRUE(read.has_value());
    // 09:00 at UTC+9 is 00:00 UTC, so under UTC0 the local time reads as midnight of the same day.
    // The packed value holds the instant, not the clock face.
    EXPECT_EQ(read->Ticks(), DateTime(2023, 3, 17).Ticks());
    EXPECT_EQ(read->Kind(), DateTimeKind::Local);
}

TEST_F(LibUserDataHelperTest, LastLaunchDateTimeThatIsNoPackedIntegerReadsAsNone) {
    // One tick past the largest date: it parses as a 64-bit integer but stands for no valid time.
    const std::string beyondRange = std::to_string(DateTime::MaxTicks + 1);
    // The whole text must be one integer, so spaces, a plus sign, a fraction or trailing letters
    // refuse it. The two long numbers lie just outside the signed 64-bit range, one at either end.
    for (const std::string& text :
         {std::string(""), std::string("abc"), std::string("12x"), std::string(" 123"),
          std::string("123 "), std::string("+123"), std::string("--1"), std::string("1.5"),
          std::string("9223372036854775808"), std::string("-9223372036854775809"), beyondRange}) {
        // A new capture for each text, so that the count of one line belongs to this read alone.
        LogCapture log;
        Store().SetString("last_launch_date_time", text);
        EXPECT_FALSE(UserDataHelper::LastLaunchDateTime().has_value()) << '"' << text << '"';
        ASSERT_EQ(log.Lines().size(), 1u) << '"' << text << '"';
        EXPECT_NE(log.Lines()[0].find("last_launch_date_time"), std::string::npos);
    }
    LogCapture log;
    // A number under the key is refused too, even though 5 written as text would be valid.
    Store().SetInt("last_launch_date_time", 5);
    EXPECT_FALSE(UserDataHelper::LastLaunchDateTime().has_value());
    EXPECT_EQ(log.Lines().size(), 1u);

    // The extremes of the text form are still integers.
    Store().SetString("last_launch_date_time", "-0");
    ASSERT_TRUE(UserDataHelper::LastLaunchDateTime().has_value());
    EXPECT_EQ(UserDataHelper::LastLaunchDateTime()->Ticks(), 0);
}
