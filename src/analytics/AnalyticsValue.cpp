#include "analytics/AnalyticsValue.h"

#include <charconv>
#include <cmath>

std::string AnalyticsValue::Text() const {
    if (const auto* i = std::get_if<int64_t>(&value_)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value_)) {
        if (std::isnan(*d)) return "NaN";
        if (std::isinf(*d)) return *d > 0 ? "Infinity" : "-Infinity";
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *d);
        return std::string(buffer, result.ptr);
    }
    return std::get<std::string>(value_);
}
