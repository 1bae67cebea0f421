#include "analytics/AnalyticsValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string AnalyticsValue::Text() const {
    if (const auto* i = std::get_if<int64_t>(&value_)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value_)) {
        if (std::isnan(*d)) return "NaN";
        if (std::isinf(*d)) return *d > 0 ? "Infinity" : "-Infinity";
        // The shortest form that reads back as the same number (the web build's standard
        // library has no floating-point to_chars).
        char buffer[32];
        for (int precision = 1; precision <= 17; ++precision) {
            std::snprintf(buffer, sizeof buffer, "%.*g", precision, *d);
            if (std::strtod(buffer, nullptr) == *d) break;
        }
        return buffer;
    }
    return std::get<std::string>(value_);
}
