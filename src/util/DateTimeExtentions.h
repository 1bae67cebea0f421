#pragma once
// Calendar helpers on date-times: month bounds, dropping the date or the time of day, the
// milliseconds into a day, whether two values fall on different dates, and Unix time.

#include <cstdint>
#include <optional>

#include "engine/core/DateTime.h"

class DateTimeExtentions {
public:
    DateTimeExtentions() = delete;

    // 1970-01-01 00:00:00.000, unspecified; GetUnixTime counts from it as universal time.
    static constexpr engine::DateTime UNIX_EPOCH{engine::DateTime::UnixEpochTicks};

    // 28 to 31, leap years counted.
    static int32_t DaysInMonth(const engine::DateTime& dt);
    // Day 1 of the month of `dt`, with the same time of day and kind.
    static engine::DateTime BeginOfMonth(const engine::DateTime& dt);
    // The last day of the month of `dt` at 00:00:00 (its start, not its end), unspecified.
    static engine::DateTime EndOfMonth(const engine::DateTime& dt);
    // The date of `dt` at 00:00:00, unspecified.
    static engine::DateTime StripTime(const engine::DateTime& dt);
    // The date of `base_date` (1 January of year 1 when absent) at the hour, minute and second
    // of `dt`; milliseconds and finer parts are dropped. Unspecified.
    static engine::DateTime StripDate(const engine::DateTime& dt,
                                      std::optional<engine::DateTime> base_date = std::nullopt);
    // Milliseconds since the start of the day of `dt`: 0 to 86,399,999.
    static int64_t GetMillSecond(const engine::DateTime& dt);
    // True when the two fall on different calendar dates. The time of day is ignored, and so is
    // the kind: there is no conversion between local and universal time.
    static bool IsChangeDate(const engine::DateTime& dt, const engine::DateTime& targetDate);
    // Whole seconds from UNIX_EPOCH to `dt` in universal time (local and unspecified values are
    // converted from the device's zone), cut towards zero.
    static int64_t GetUnixTime(const engine::DateTime& dt);
};
