#include "util/DateTimeExtentions.h"

using engine::DateTime;

int32_t DateTimeExtentions::DaysInMonth(const DateTime& dt) {
    return DateTime::DaysInMonth(dt.Year(), dt.Month());
}

DateTime DateTimeExtentions::BeginOfMonth(const DateTime& dt) {
    return dt.AddDays(1 - dt.Day());
}

DateTime DateTimeExtentions::EndOfMonth(const DateTime& dt) {
    return DateTime(dt.Year(), dt.Month(), DaysInMonth(dt));
}

DateTime DateTimeExtentions::StripTime(const DateTime& dt) {
    return DateTime(dt.Year(), dt.Month(), dt.Day());
}

DateTime DateTimeExtentions::StripDate(const DateTime& dt, std::optional<DateTime> base_date) {
    const DateTime base = base_date.value_or(DateTime::MinValue());
    return DateTime(base.Year(), base.Month(), base.Day(), dt.Hour(), dt.Minute(), dt.Second());
}

int64_t DateTimeExtentions::GetMillSecond(const DateTime& dt) {
    return int64_t{dt.Hour()} * 3'600'000 + int64_t{dt.Minute()} * 60'000 +
           int64_t{dt.Second()} * 1'000 + dt.Millisecond();
}

bool DateTimeExtentions::IsChangeDate(const DateTime& dt, const DateTime& targetDate) {
    return dt.Year() != targetDate.Year() || dt.Month() != targetDate.Month() ||
           dt.Day() != targetDate.Day();
}

int64_t DateTimeExtentions::GetUnixTime(const DateTime& dt) {
    return (dt.ToUniversalTime() - UNIX_EPOCH).count() / DateTime::TicksPerSecond;
}
