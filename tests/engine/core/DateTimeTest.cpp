#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/TimeZoneScope.h"

using engine::DateTime;
using engine::DateTimeKind;

namespace {
constexpr int64_t kHour = DateTime::TicksPerHour;
constexpr uint64_t kUtcFlag = uint64_t{1} << 62;
constexpr uint64_t kLocalFlag = uint64_t{1} << 63;
// Central European time with its summer time, as a rule that needs no zone database.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
}  // namespace

TEST(DateTime, CalendarFieldsMatchKnownTickCounts) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
        int64_t ticks;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0},
        {1600, 3, 1, 0, 0, 0, 0, 504'646'848'000'000'000},
        {1970, 1, 1, 0, 0, 0, 0, DateTime::UnixEpochTicks},
        {2000, 2, 29, 12, 34, 56, 789, 630'874'244'967'890'000},
        {2023, 3, 17, 14, 5, 0, 0, 638'146'587'000'000'000},
        {9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9'999},
    };
    for (const Case& c : cases) {
        const DateTime dt(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
        EXPECT_EQ(dt.Ticks(), c.ticks) << c.year << "-" << c.month << "-" << c.day;
        const DateTime back(c.ticks);
        EXPECT_EQ(back.Year(), c.year);
        EXPECT_EQ(back.Month(), c.month);
        EXPECT_EQ(back.Day(), c.day);
        EXPECT_EQ(back.Hour(), c.hour);
        EXPECT_EQ(back.Minute(), c.minute);
        EXPECT_EQ(back.Second(), c.second);
        EXPECT_EQ(back.Millisecond(), c.millisecond);
    }
}

TEST(DateTime, ConsecutiveDaysWalkTheCalendarWithoutGaps) {
    // Across four centuries including 1900 (no leap day) and 2000 (leap day).
    DateTime day(1899, 12, 31);
    for (int i = 0; i < 146'097; ++i) {
        const DateTime next = day.AddDays(1);
        const bool sameMonth = next.Month() == day.Month();
        if (sameMonth) {
            ASSERT_EQ(next.Day(), day.Day() + 1) << day.Year() << "-" << day.Month();
        } else {
            ASSERT_EQ(day.Day(), DateTime::DaysInMonth(day.Year(), day.Month()));
            ASSERT_EQ(next.Day(), 1);
        }
        ASSERT_EQ(DateTime(next.Year(), next.Month(), next.Day()).Ticks(), next.Ticks());
        day = next;
    }
    EXPECT_EQ(day.Year(), 2299);
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 13), 0);
}

TEST(DateTime, DayOfWeekAndDayOfYear) {
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), 1);  // a Monday
    EXPECT_EQ(DateTime(2024, 1, 1).DayOfWeek(), 1);
    EXPECT_EQ(DateTime(2023, 3, 19).DayOfWeek(), 0);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(2023, 3, 1).DayOfYear(), 60);
}

TEST(DateTime, OutOfRangeInputsStopAtTheEnds) {
    const DateTime clamped(2023, 13, 40, 25, 61, 61, 1000);
    EXPECT_EQ(clamped.Ticks(), DateTime(2023, 12, 31, 23, 59, 59, 999).Ticks());
    EXPECT_EQ(DateTime(-5).Ticks(), 0);
    EXPECT_EQ(DateTime::MaxValue().AddTicks(1).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::MinValue().AddDays(-1).Ticks(), 0);
    EXPECT_EQ(DateTime(2023, 1, 1).AddDays(INT64_MAX).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime(2023, 1, 1).AddSeconds(INT64_MIN).Ticks(), 0);
    EXPECT_EQ(DateTime(9999, 6, 1).AddYears(5).Ticks(), DateTime::MaxTicks);
}

TEST(DateTime, AddMonthsKeepsTheDayWhereTheMonthHasIt) {
    const DateTime jan31(2024, 1, 31, 8, 30, 0, 0, DateTimeKind::Utc);
    const DateTime feb = jan31.AddMonths(1);
    EXPECT_EQ(feb.Month(), 2);
    EXPECT_EQ(feb.Day(), 29);
    EXPECT_EQ(feb.Hour(), 8);
    EXPECT_EQ(feb.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(jan31.AddMonths(-2).Ticks(), DateTime(2023, 11, 30, 8, 30).Ticks());
    EXPECT_EQ(jan31.AddYears(1).Ticks(), DateTime(2025, 1, 31, 8, 30).Ticks());
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1).Ticks(), DateTime(2025, 2, 28).Ticks());
}

TEST(DateTime, DateKeepsTheKindAndDropsTheTime) {
    const DateTime dt(2023, 3, 17, 14, 5, 9, 750, DateTimeKind::Local);
    EXPECT_EQ(dt.Date().Ticks(), DateTime(2023, 3, 17).Ticks());
    EXPECT_EQ(dt.Date().Kind(), DateTimeKind::Local);
    EXPECT_EQ(dt.TimeOfDay().count(), 14 * kHour + 5 * DateTime::TicksPerMinute +
                                          9 * DateTime::TicksPerSecond +
                                          750 * DateTime::TicksPerMillisecond);
}

TEST(DateTime, ConvertsThroughTheDeviceZoneWithItsSummerTime) {
    TimeZoneScope zone(kCentralEurope);
    const DateTime winter(2023, 1, 10, 12, 0, 0, 0, DateTimeKind::Local);
    const DateTime summer(2023, 7, 10, 12, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(winter.ToUniversalTime().Ticks(), winter.Ticks() - kHour);
    EXPECT_EQ(summer.ToUniversalTime().Ticks(), summer.Ticks() - 2 * kHour);
    EXPECT_EQ(summer.ToUniversalTime().Kind(), DateTimeKind::Utc);

    const DateTime utc(2023, 7, 10, 10, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToLocalTime().Ticks(), summer.Ticks());
    EXPECT_EQ(utc.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(utc.ToUniversalTime().Ticks(), utc.Ticks());
    EXPECT_EQ(summer.ToLocalTime().Ticks(), summer.Ticks());

    // Unspecified counts as local on the way to universal, and as universal on the way back.
    const DateTime loose(2023, 7, 10, 12, 0, 0, 0);
    EXPECT_EQ(loose.ToUniversalTime().Ticks(), loose.Ticks() - 2 * kHour);
    EXPECT_EQ(loose.ToLocalTime().Ticks(), loose.Ticks() + 2 * kHour);
}

TEST(DateTime, NowIsLocalAndTodayIsItsDate) {
    TimeZoneScope zone("JST-9");
    const DateTime utc = DateTime::UtcNow();
    const DateTime local = DateTime::Now();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    const int64_t apart = (local - utc).count();
    EXPECT_GT(apart, 9 * kHour - DateTime::TicksPerMinute);
    EXPECT_LT(apart, 9 * kHour + DateTime::TicksPerMinute);
    const DateTime today = DateTime::Today();
    EXPECT_EQ(today.TimeOfDay().count(), 0);
    EXPECT_EQ(today.Kind(), DateTimeKind::Local);
}

TEST(DateTime, PacksUniversalAndUnspecifiedValuesWithTheirKindBits) {
    const DateTime loose(2023, 3, 17, 14, 5);
    const DateTime utc = DateTime::SpecifyKind(loose, DateTimeKind::Utc);
    EXPECT_EQ(loose.ToBinary(), loose.Ticks());
    EXPECT_EQ(static_cast<uint64_t>(utc.ToBinary()), static_cast<uint64_t>(utc.Ticks()) | kUtcFlag);

    for (const DateTime& dt : {loose, utc, DateTime::MinValue(), DateTime::MaxValue()}) {
        const auto back = DateTime::FromBinary(dt.ToBinary());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Ticks(), dt.Ticks());
        EXPECT_EQ(back->Kind(), dt.Kind());
    }
}

TEST(DateTime, PacksLocalValuesAsTheirUniversalInstant) {
    TimeZoneScope zone(kCentralEurope);
    const DateTime summer(2023, 7, 10, 12, 0, 0, 0, DateTimeKind::Local);
    const int64_t packed = summer.ToBinary();
    EXPECT_LT(packed, 0);
    EXPECT_EQ(static_cast<uint64_t>(packed),
              static_cast<uint64_t>(summer.Ticks() - 2 * kHour) | kLocalFlag);

    const auto back = DateTime::FromBinary(packed);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Ticks(), summer.Ticks());
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);

    // Read in another zone, the value is the same instant in that zone's local time.
    TimeZoneScope elsewhere("EST5");
    const auto moved = DateTime::FromBinary(packed);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->Ticks(), DateTime(2023, 7, 10, 5, 0).Ticks());
    EXPECT_EQ(moved->Kind(), DateTimeKind::Local);
}

TEST(DateTime, PacksALocalTimeBeforeTheFirstUniversalDayByWrapping) {
    TimeZoneScope zone("JST-9");
    const DateTime early(1, 1, 1, 3, 0, 0, 0, DateTimeKind::Local);
    const int64_t packed = early.ToBinary();
    const uint64_t ticksPart = static_cast<uint64_t>(packed) & (kUtcFlag - 1);
    EXPECT_EQ(ticksPart, static_cast<uint64_t>((int64_t{1} << 62) - 6 * kHour));

    const auto back = DateTime::FromBinary(packed);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Ticks(), early.Ticks());
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);
}

TEST(DateTime, RejectsPackedValuesOutsideTheRange) {
    EXPECT_FALSE(DateTime::FromBinary(DateTime::MaxTicks + 1).has_value());
    EXPECT_FALSE(DateTime::FromBinary(static_cast<int64_t>(kUtcFlag | (DateTime::MaxTicks + 1)))
                     .has_value());
    TimeZoneScope zone("JST-9");
    const auto beyond = static_cast<int64_t>(kLocalFlag | (DateTime::MaxTicks + 1));
    EXPECT_FALSE(DateTime::FromBinary(beyond).has_value());
}

TEST(DateTime, ComparesInstantsByTicksOnly) {
    const DateTime a(2023, 3, 17, 14, 5, 0, 0, DateTimeKind::Utc);
    const DateTime b = DateTime::SpecifyKind(a, DateTimeKind::Local);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a < a.AddTicks(1));
    EXPECT_EQ((a.AddHours(2) - a).count(), 2 * kHour);
    EXPECT_EQ((a + engine::TimeSpan(5)).Ticks(), a.Ticks() + 5);
}
