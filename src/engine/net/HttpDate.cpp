#include "engine/net/HttpDate.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The text split at spaces, runs of spaces counting as one (asctime pads single-digit days).
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::optional<int> Number(std::string_view digits, size_t minLength, size_t maxLength) {
    if (digits.size() < minLength || digits.size() > maxLength) return std::nullopt;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::optional<int> Month(std::string_view name) {
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (name == kMonths[i]) return static_cast<int>(i) + 1;
    return std::nullopt;
}

struct Clock {
    int hour, minute, second;
};

std::optional<Clock> TimeOfDay(std::string_view text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    const auto h = Number(text.substr(0, 2), 2, 2);
    const auto m = Number(text.substr(3, 2), 2, 2);
    const auto s = Number(text.substr(6, 2), 2, 2);
    // 60 is a leap second; it is read as the last second of its minute.
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 60) return std::nullopt;
    return Clock{*h, *m, *s == 60 ? 59 : *s};
}

std::optional<DateTime> Make(int year, int month, int day, const Clock& clock) {
    if (year < 1 || year > 9999 || day < 1 || day > DateTime::DaysInMonth(year, month))
        return std::nullopt;
    return DateTime(year, month, day, clock.hour, clock.minute, clock.second, 0, DateTimeKind::Utc);
}

}  // namespace

std::optional<DateTime> ParseHttpDate(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    const std::vector<std::string_view> w = Words(text);

    // Sun, 06 Nov 1994 08:49:37 GMT
    if (w.size() == 6 && w[0].size() == 4 && w[0].back() == ',' && w[5] == "GMT") {
        const auto day = Number(w[1], 2, 2);
        const auto month = Month(w[2]);
        const auto year = Number(w[3], 4, 4);
        const auto clock = TimeOfDay(w[4]);
        if (!day || !month || !year || !clock) return std::nullopt;
        return Make(*year, *month, *day, *clock);
    }
    // Sunday, 06-Nov-94 08:49:37 GMT
    if (w.size() == 4 && w[0].size() > 1 && w[0].back() == ',' && w[3] == "GMT") {
        const std::string_view date = w[1];
        if (date.size() != 9 || date[2] != '-' || date[6] != '-') return std::nullopt;
        const auto day = Number(date.substr(0, 2), 2, 2);
        const auto month = Month(date.substr(3, 3));
        const auto yy = Number(date.substr(7, 2), 2, 2);
        const auto clock = TimeOfDay(w[2]);
        if (!day || !month || !yy || !clock) return std::nullopt;
        // Two-digit years name the nearest century that keeps them from lying far ahead.
        const int year = *yy < 70 ? 2000 + *yy : 1900 + *yy;
        return Make(year, *month, *day, *clock);
    }
    // Sun Nov  6 08:49:37 1994
    if (w.size() == 5 && w[0].size() == 3) {
        const auto month = Month(w[1]);
        const auto day = Number(w[2], 1, 2);
        const auto clock = TimeOfDay(w[3]);
        const auto year = Number(w[4], 4, 4);
        if (!day || !month || !year || !clock) return std::nullopt;
        return Make(*year, *month, *day, *clock);
    }
    return std::nullopt;
}

}  // namespace engine
