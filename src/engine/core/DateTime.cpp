/*
 * Does calendar and clock arithmetic on a count of ticks since 0001-01-01, tagged as universal,
 * local or unspecified. Dates become day numbers through DaysFromCivil and come back through
 * ToCivil, while the time of day is the remainder within a day. Additions saturate at 0 and
 * MaxTicks and keep the kind. Conversions between kinds ask the C library for the device zone's
 * offset, and the same offsets let ToBinary and FromBinary store a local time as a universal
 * instant.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace engine {
namespace {

// The two top bits of a packed value hold the kind, and the mask keeps the 62 bits below them for
// ticks.
constexpr uint64_t kUtcFlag = uint64_t{1} << 62;
constexpr uint64_t kLocalFlag = uint64_t{1} << 63;
constexpr uint64_t kTicksMask = kUtcFlag - 1;
// 2^62: the wrap added to a negative universal tick count of a packed local value.
constexpr int64_t kTicksCeiling = int64_t{1} << 62;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kDaysToUnixEpoch = DateTime::UnixEpochTicks / DateTime::TicksPerDay;

int64_t ClampTicks(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks);
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Years are counted from March, so a leap day falls at the end of its year and January and
    // February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<int64_t>(year - era * 400);
    // The fraction yields the days before each month counted from March: April is month 1, and
    // (153 + 2) / 5 = 31.
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 2000-03-01 the era is 5 and dayOfEra 0, giving
    // 730485 - 719468 = 11017.
    return era * 146097 + dayOfEra - 719468;
}

// Plain division truncates towards zero, which would round times before 1970 forwards: -1 / 10 is
// 0, but this returns -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Whole seconds of Unix time of a tick count, rounded towards the past.
int64_t UnixSeconds(int64_t ticks) {
    return FloorDiv(ticks - DateTime::UnixEpochTicks, DateTime::TicksPerSecond);
}

// The device zone's offset from universal time at a universal instant, in ticks. The zone is
// re-read every time so that a change of the device's zone is seen at once.
int64_t OffsetAtUniversal(int64_t utcTicks) {
    tzset();
    const int64_t seconds = UnixSeconds(ClampTicks(utcTicks));
    const auto instant = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&instant, &local) == nullptr) return 0;
    // Reading the local fields back as if they were universal gives the wall clock in seconds, so
    // the difference is the offset: 7200 seconds for a zone two hours ahead.
    const int64_t wallSeconds = static_cast<int64_t>(timegm(&local));
    return (wallSeconds - seconds) * DateTime::TicksPerSecond;
}

// The device zone's offset at a local wall-clock time, in ticks. Where the wall clock is
// ambiguous or skipped (daylight-saving changes) the C library's choice is taken.
int64_t OffsetAtLocal(int64_t localTicks) {
    tzset();
    const int64_t wallSeconds = UnixSeconds(ClampTicks(localTicks));
    const auto wall = static_cast<std::time_t>(wallSeconds);
    std::tm fields{};
    if (gmtime_r(&wall, &fields) == nullptr) return 0;
    // A negative value makes mktime work out for itself whether daylight saving applies.
    fields.tm_isdst = -1;
    errno = 0;
    const std::time_t instant = mktime(&fields);
    // -1 is also the valid result for one second before 1970, so errno, cleared beforehand, tells
    // failure apart. The fallback takes the offset as if the local ticks were universal.
    if (instant == static_cast<std::time_t>(-1) && errno != 0) {
        return OffsetAtUniversal(localTicks);
    }
    return (wallSeconds - static_cast<int64_t>(instant)) * DateTime::TicksPerSecond;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // The day is clamped last because its limit depends on the clamped year and month: 2023-02-31
    // becomes 2023-02-28.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    const int64_t days = DaysFromCivil(year, month, day) + kDaysToUnixEpoch;
    ticks_ = days * TicksPerDay + std::clamp(hour, 0, 23) * TicksPerHour +
             std::clamp(minute, 0, 59) * TicksPerMinute +
             std::clamp(second, 0, 59) * TicksPerSecond +
             std::clamp(millisecond, 0, 999) * TicksPerMillisecond;
}

DateTime DateTime::UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime(UnixEpochTicks + std::chrono::duration_cast<TimeSpan>(sinceEpoch).count(),
                    DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::Today() {
    return Now().Date();
}

// Changes just the tag; the ticks stay as they are, unlike in ToLocalTime and ToUniversalTime,
// which shift them.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) {
    value.kind_ = kind;
    return value;
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month out of range gives 0 instead of reading outside the table.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime::Civil DateTime::ToCivil() const {
    // The inverse of DaysFromCivil, on days since 0000-03-01.
    const int64_t z = ticks_ / TicksPerDay - kDaysToUnixEpoch + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    // Leap days are taken out before dividing by 365. Day 1460 is the leap day ending year 3:
    // (1460 - 1) / 365 = 3, where 1460 / 365 would give 4.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // Month indexes 10 and 11 are January and February, which belong to the next calendar year,
    // hence the 1 added to the year below.
    const auto month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const auto year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int DateTime::Year() const {
    return ToCivil().year;
}
int DateTime::Month() const {
    return ToCivil().month;
}
int DateTime::Day() const {
    return ToCivil().day;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks_ / TicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks_ / TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks_ / TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
}

int DateTime::DayOfYear() const {
    const Civil civil = ToCivil();
    return static_cast<int>(DaysFromCivil(civil.year, civil.month, civil.day) -
                            DaysFromCivil(civil.year, 1, 1)) +
           1;
}

// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const {
    // Day 0 gives 1 for Monday, so Sunday is 0.
    return static_cast<int>((ticks_ / TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TicksPerDay, kind_);
}

TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(ticks_ % TicksPerDay);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Both limits are compared before adding, so the sum itself can't overflow.
    if (ticks > MaxTicks - ticks_) return DateTime(MaxTicks, kind_);
    if (ticks < -ticks_) return DateTime(0, kind_);
    return DateTime(ticks_ + ticks, kind_);
}

namespace {
// count × unit in ticks, stopped short of overflow; anything beyond MaxTicks saturates anyway.
int64_t ScaledTicks(int64_t count, int64_t unit) {
    // The extra 1 takes a clamped product past MaxTicks, so AddTicks still sees it as out of range
    // and saturates.
    const int64_t limit = DateTime::MaxTicks / unit + 1;
    return std::clamp(count, -limit, limit) * unit;
}
}  // namespace

DateTime DateTime::AddMilliseconds(int64_t milliseconds) const {
    return AddTicks(ScaledTicks(milliseconds, TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(int64_t seconds) const {
    return AddTicks(ScaledTicks(seconds, TicksPerSecond));
}
DateTime DateTime::AddMinutes(int64_t minutes) const {
    return AddTicks(ScaledTicks(minutes, TicksPerMinute));
}
DateTime DateTime::AddHours(int64_t hours) const {
    return AddTicks(ScaledTicks(hours, TicksPerHour));
}
// A day is a fixed number of ticks and the zone isn't consulted, so a local value keeps its time
// of day across a daylight-saving change.
DateTime DateTime::AddDays(int64_t days) const {
    return AddTicks(ScaledTicks(days, TicksPerDay));
}

DateTime DateTime::AddMonths(int months) const {
    const Civil civil = ToCivil();
    // Months are counted from year 0, so January of year 1 is 12 and anything lower is out of
    // range.
    const int64_t monthIndex = int64_t{civil.year} * 12 + (civil.month - 1) + months;
    if (monthIndex < 12) return DateTime(0, kind_);
    if (monthIndex >= int64_t{10000} * 12) return DateTime(MaxTicks, kind_);
    const auto year = static_cast<int>(monthIndex / 12);
    const auto month = static_cast<int>(monthIndex % 12) + 1;
    // A day the target month lacks moves back to its last day: 2023-01-31 plus one month has index
    // 24277, which is February 2023, and lands on the 28th.
    const int day = std::min(civil.day, DaysInMonth(year, month));
    const int64_t days = DaysFromCivil(year, month, day) + kDaysToUnixEpoch;
    return DateTime(days * TicksPerDay + ticks_ % TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    // 120000 months are 10000 years, beyond the range from any date, so the clamp keeps the cast
    // within int without changing the saturated result.
    return AddMonths(static_cast<int>(std::clamp<int64_t>(int64_t{years} * 12, -120000, 120000)));
}

DateTime DateTime::ToUniversalTime() const {
    // An unspecified value is taken as local here, whereas ToLocalTime takes it as universal.
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(ticks_ - OffsetAtLocal(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(ticks_ + OffsetAtUniversal(ticks_), DateTimeKind::Local);
}

int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Local: {
            // Storing the universal instant lets a reader in another zone recover the same moment
            // in its own local time.
            int64_t stored = ticks_ - OffsetAtLocal(ticks_);
            // A negative count would set the flag bits; -5 is stored as 2^62 - 5, which leaves
            // both clear.
            if (stored < 0) stored += kTicksCeiling;
            return static_cast<int64_t>(static_cast<uint64_t>(stored) | kLocalFlag);
        }
        case DateTimeKind::Utc:
            return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | kUtcFlag);
        case DateTimeKind::Unspecified:
            break;
    }
    return ticks_;
}

std::optional<DateTime> DateTime::FromBinary(int64_t packed) {
    const auto bits = static_cast<uint64_t>(packed);
    auto ticks = static_cast<int64_t>(bits & kTicksMask);
    if ((bits & kLocalFlag) == 0) {
        // Ticks beyond the range are refused, not clamped.
        if (ticks > MaxTicks) return std::nullopt;
        return DateTime(ticks,
                        (bits & kUtcFlag) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    }
    // Universal ticks just below 0 were wrapped to the top of the 62-bit range.
    if (ticks > kTicksCeiling - TicksPerDay) ticks -= kTicksCeiling;
    // The offset comes from the zone of the device that reads the value, which may differ from the
    // one that wrote it.
    ticks += OffsetAtUniversal(ticks);
    // A local time that would fall just before the first day keeps its time of day on that day.
    if (ticks < 0) ticks += TicksPerDay;
    if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks, DateTimeKind::Local);
}

}  // namespace engine
