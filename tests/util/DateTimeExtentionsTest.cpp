/*
 * Checks the date helpers for month bounds, splitting date from time, milliseconds of the day,
 * date changes and Unix time. Ticks and kind are compared separately, because some helpers keep
 * the kind of their input and others return an unspecified one. Tests whose result could depend on
 * the device's zone set one with a TimeZoneScope, so they give the same answer on any machine.
 */
#include "util/DateTimeExtentions.h"

#include <gtest/gtest.h>

#include "support/TimeZoneScope.h"

using engine::DateTime;
using engine::DateTimeKind;

TEST(DateTimeExtentions, DaysInMonthCountsLeapYears) {
    struct Case {
        DateTime dt;
        int days;
    };
    // The century years tell the full leap rule from a plain division by four: 1900 has 28 days in
    // February, while 2000, divisible by 400, has 29.
    const Case cases[] = {
        {DateTime(2024, 2, 1), 29},   {DateTime(2024, 2, 29, 23, 59), 29},
        {DateTime(2023, 2, 14), 28},  {DateTime(1900, 2, 10), 28},
        {DateTime(2000, 2, 10), 29},  {DateTime(2023, 4, 30), 30},
        {DateTime(1999, 12, 31), 31}, {DateTime(1, 1, 1), 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeExtentions::DaysInMonth(c.dt), c.days)
            << c.dt.Year() << "-" << c.dt.Month();
    }
}

TEST(DateTimeExtentions, BeginOfMonthKeepsTheTimeOfDayAndKind) {
    // The 7 extra ticks are finer than a millisecond, so they are lost if the result is rebuilt
    // from its calendar fields alone.
    const DateTime dt = DateTime(2023, 3, 17, 14, 5, 0, 0, DateTimeKind::Local).AddTicks(7);
    const DateTime begin = DateTimeExtentions::BeginOfMonth(dt);
    EXPECT_EQ(begin.Ticks(), DateTime(2023, 3, 1, 14, 5).Ticks() + 7);
    EXPECT_EQ(begin.Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTimeExtentions::BeginOfMonth(begin).Ticks(), begin.Ticks());
}

TEST(DateTimeExtentions, EndOfMonthIsTheStartOfTheLastDay) {
    // Unlike BeginOfMonth, this drops both the time of day and the kind.
    const DateTime end =
        DateTimeExtentions::EndOfMonth(DateTime(2023, 3, 17, 14, 5, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(end.Ticks(), DateTime(2023, 3, 31).Ticks());
    EXPECT_EQ(end.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(DateTimeExtentions::EndOfMonth(DateTime(2024, 2, 3)).Ticks(),
              DateTime(2024, 2, 29).Ticks());
}

TEST(DateTimeExtentions, StripTimeAndStripDate) {
    const DateTime dt(2023, 3, 17, 14, 5, 9, 750, DateTimeKind::Local);
    const DateTime date = DateTimeExtentions::StripTime(dt);
    EXPECT_EQ(date.Ticks(), DateTime(2023, 3, 17).Ticks());
    EXPECT_EQ(date.Kind(), DateTimeKind::Unspecified);

    const DateTime time = DateTimeExtentions::StripDate(dt);
    // The time is placed on the first day of year 1, and the 750 milliseconds are cut off.
    EXPECT_EQ(time.Ticks(), DateTime(1, 1, 1, 14, 5, 9).Ticks());
    EXPECT_EQ(time.Millisecond(), 0);
    EXPECT_EQ(time.Kind(), DateTimeKind::Unspecified);

    // Only the date of the base is used; its own 23:00 gives way to 14:05:09.
    const DateTime based = DateTimeExtentions::StripDate(dt, DateTime(2020, 5, 6, 23, 0));
    EXPECT_EQ(based.Ticks(), DateTime(2020, 5, 6, 14, 5, 9).Ticks());
}

TEST(DateTimeExtentions, GetMillSecondCountsFromMidnight) {
    // 1 h, 2 min, 3 s and 4 ms make 3,600,000 + 120,000 + 3,000 + 4.
    EXPECT_EQ(DateTimeExtentions::GetMillSecond(DateTime(2023, 3, 17, 1, 2, 3, 4)), 3'723'004);
    EXPECT_EQ(DateTimeExtentions::GetMillSecond(DateTime(2023, 3, 17)), 0);
    EXPECT_EQ(DateTimeExtentions::GetMillSecond(DateTime(2023, 3, 17, 23, 59, 59, 999)),
              86'399'999);
}

TEST(DateTimeExtentions, IsChangeDateComparesCalendarDatesOnly) {
    struct Case {
        DateTime a;
        DateTime b;
        bool changed;
    };
    const Case cases[] = {
        {DateTime(2023, 3, 17, 23, 59), DateTime(2023, 3, 18, 0, 1), true},
        {DateTime(2023, 3, 17, 0, 1), DateTime(2023, 3, 17, 23, 59), false},
        {DateTime(2023, 3, 17), DateTime(2024, 3, 17), true},
        {DateTime(2023, 3, 17), DateTime(2023, 4, 17), true},
        // No conversion between kinds, even where the instants fall on different dates.
        {DateTime(2023, 3, 17, 23, 0, 0, 0, DateTimeKind::Local),
         DateTime(2023, 3, 17, 1, 0, 0, 0, DateTimeKind::Utc), false},
    };
    // In POSIX notation the sign is reversed: JST-9 is nine hours ahead of UTC.
    TimeZoneScope zone("JST-9");
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeExtentions::IsChangeDate(c.a, c.b), c.changed)
            << c.a.Day() << " " << c.a.Hour() << " vs " << c.b.Day() << " " << c.b.Hour();
    }
}

TEST(DateTimeExtentions, GetUnixTimeCutsTowardsZeroInUniversalTime) {
    // UNIX_EPOCH has no kind and would be read in the device's zone, so it is marked as UTC before
    // use.
    const DateTime epoch = DateTime::SpecifyKind(DateTimeExtentions::UNIX_EPOCH, DateTimeKind::Utc);
    EXPECT_EQ(DateTimeExtentions::UNIX_EPOCH.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(DateTimeExtentions::UNIX_EPOCH.Ticks(), DateTime(1970, 1, 1).Ticks());
    EXPECT_EQ(DateTimeExtentions::GetUnixTime(epoch.AddMilliseconds(1900)), 1);
    // Half a second before the epoch gives 0 and 1.5 s before gives -1; rounding down would give
    // -1 and -2.
    EXPECT_EQ(DateTimeExtentions::GetUnixTime(epoch.AddMilliseconds(-500)), 0);
    EXPECT_EQ(DateTimeExtentions::GetUnixTime(epoch.AddMilliseconds(-1500)), -1);
    EXPECT_EQ(DateTimeExtentions::GetUnixTime(DateTime(2023, 3, 17, 0, 0, 0, 0, DateTimeKind::Utc)),
              1'679'011'200);

    // Local and unspecified values are read in the device's zone.
    TimeZoneScope zone("JST-9");
    // Nine in the morning in this zone is midnight UTC, hence 0. The unspecified value one second
    // later is read in the same way and gives 1.
    EXPECT_EQ(
        DateTimeExtentions::GetUnixTime(DateTime(1970, 1, 1, 9, 0, 0, 0, DateTimeKind::Local)), 0);
    EXPECT_EQ(DateTimeExtentions::GetUnixTime(DateTime(1970, 1, 1, 9, 0, 1)), 1);
    // A UTC value is unaffected by the zone set above.
    EXPECT_EQ(DateTimeExtentions::GetUnixTime(epoch), 0);
}
