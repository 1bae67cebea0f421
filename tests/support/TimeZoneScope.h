#pragma once
// Switches the process's time zone (a POSIX TZ rule such as "JST-9") for the lifetime of the
// object and restores the previous one afterwards.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        if (const char* previous = std::getenv("TZ")) previous_ = previous;
        Apply(zone);
    }
    ~TimeZoneScope() { Apply(previous_ ? previous_->c_str() : nullptr); }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

    static void Apply(const char* zone) {
        if (zone != nullptr) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous_;
};
