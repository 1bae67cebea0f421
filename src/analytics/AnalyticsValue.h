#pragma once
// One value of an analytics pair as the game hands it over: an integer, a floating-point number
// or a text. Each service turns it into the type it favours; Text() is its ordinary form (12,
// 1.5, none) used in names and paths.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "sdk/AnalyticsSdk.h"

class AnalyticsValue {
public:
    AnalyticsValue(int value) : value_(static_cast<int64_t>(value)) {}
    AnalyticsValue(long value) : value_(static_cast<int64_t>(value)) {}
    AnalyticsValue(long long value) : value_(static_cast<int64_t>(value)) {}
    AnalyticsValue(double value) : value_(value) {}
    AnalyticsValue(float value) : value_(static_cast<double>(value)) {}
    AnalyticsValue(const char* value) : value_(std::string(value)) {}
    AnalyticsValue(std::string value) : value_(std::move(value)) {}
    AnalyticsValue(std::string_view value) : value_(std::string(value)) {}
    // A flag has no agreed form in the three services.
    AnalyticsValue(bool) = delete;

    // Decimal for numbers (the shortest form that reads back the same: 3, 1.5), the text itself
    // otherwise.
    std::string Text() const;
    // The value with its own type, as the engine's analytics service takes it.
    const sdk::AnalyticsParamValue& Typed() const { return value_; }

private:
    sdk::AnalyticsParamValue value_;
};
