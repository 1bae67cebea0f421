#pragma once
// A calendar date and time of day: a count of 100-nanosecond ticks since 0001-01-01 00:00:00 of
// the proleptic Gregorian calendar, up to 9999-12-31 23:59:59.9999999, together with a kind that
// says whether the value is local time, universal time, or unspecified.
//
// Local and universal time are related through the device's time zone as it is at the moment of
// the conversion. Arithmetic never fails: results beyond the representable range stop at its
// ends. Comparisons look at the ticks only, never at the kind.

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A length of time in ticks.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

class DateTime {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01 00:00:00, the start of Unix time.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // ---- construction ----

    // 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() = default;
    // Ticks outside [0, MaxTicks] are brought to the nearest end.
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
    // Each field outside its range (year 1..9999, month 1..12, day 1..days of that month, hour
    // 0..23, minute and second 0..59, millisecond 0..999) is brought to the nearest valid value.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UtcNow();
    static DateTime Now();
    // The local date of today at 00:00:00, local kind.
    static DateTime Today();
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind);

    static bool IsLeapYear(int year);
    // 28 to 31; 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);

    // ---- parts ----

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // 1 to 366.
    int DayOfYear() const;
    // 0 = Sunday to 6 = Saturday.
    int DayOfWeek() const;
    // The same day at 00:00:00, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const;

    // ---- arithmetic ----

    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(int64_t milliseconds) const;
    DateTime AddSeconds(int64_t seconds) const;
    DateTime AddMinutes(int64_t minutes) const;
    DateTime AddHours(int64_t hours) const;
    DateTime AddDays(int64_t days) const;
    // The day of month is kept when the target month has it, else the month's last day is used.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    // ---- time zones ----

    // Local values are converted with the device's offset at that local time; unspecified values
    // count as local. Universal values are returned unchanged.
    DateTime ToUniversalTime() const;
    // Universal values are converted with the device's offset at that instant; unspecified values
    // count as universal. Local values are returned unchanged.
    DateTime ToLocalTime() const;

    // ---- packed 64-bit form ----

    // Bits 0-61 hold ticks, bits 62-63 the kind: 0 unspecified, bit 62 universal, bit 63 local.
    // A local value is packed as the ticks of its universal equivalent (a negative count wrapped
    // by adding 2^62), so it means the same instant when read in another time zone.
    int64_t ToBinary() const;
    // The reverse of ToBinary; a local value is turned back into local time with the device's
    // current offset. Nothing when the ticks lie outside the representable range.
    static std::optional<DateTime> FromBinary(int64_t packed);

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.ticks_ <=> b.ticks_;
    }
    friend TimeSpan operator-(const DateTime& a, const DateTime& b) {
        return TimeSpan(a.ticks_ - b.ticks_);
    }
    friend DateTime operator+(const DateTime& a, TimeSpan span) { return a.AddTicks(span.count()); }
    friend DateTime operator-(const DateTime& a, TimeSpan span) {
        return span.count() == INT64_MIN ? MaxValue() : a.AddTicks(-span.count());
    }

private:
    struct Civil {
        int year;
        int month;
        int day;
    };
    Civil ToCivil() const;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
