/*
 * Translates game events into calls on the event-analytics SDK. The event path first decides
 * whether one pair moves into the event name, then converts each remaining value to text and lets
 * the number parser choose between a floating-point and a text parameter. The other methods pass
 * their arguments on directly.
 */
#include "analytics/EventAnalyticsHelper.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "sdk/AnalyticsSdk.h"

void EventAnalyticsHelper::Setup() {
    sdk::EventAnalytics().SetAnalyticsCollectionEnabled(true);
}

void EventAnalyticsHelper::SetUserProperty(const std::string& name, const std::string& value) {
    sdk::EventAnalytics().SetUserProperty(name, value);
}

void EventAnalyticsHelper::StartGame(int stageNo) {
    sdk::EventAnalytics().LogLevelStart(stageNo);
}

std::optional<double> EventAnalyticsHelper::ParseFloat(std::string_view text) {
    // The cast matters: isspace is undefined for negative char values, which bytes of non-ASCII
    // text can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // A decimal number only: sign, digits with at most one point, an optional exponent. The
    // grammar is checked here because strtod also takes hexadecimal, "inf" and "nan".
    size_t i = 0;
    // Advances the shared position over a run of digits and returns how many it passed, possibly
    // zero.
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" fail.
    if (mantissa == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return std::nullopt;
    }
    // Anything left over rejects the text: "1.0.3" stops at the second point and so stays text.
    if (i != text.size()) return std::nullopt;
    // The program never changes the C locale, so the point is the decimal separator.
    const double value = std::strtod(std::string(text).c_str(), nullptr);
    // A well-formed number can still overflow: "1e999" becomes infinity and is rejected.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

void EventAnalyticsHelper::SendEvent(const std::string& name, const std::vector<std::string>& keys,
                                     const std::vector<AnalyticsValue>& values) {
    std::string eventName = name;
    // One past the last index means that no pair is skipped.
    size_t skip = keys.size();
    for (size_t i = 0; i < NeedModifyEventName.size(); ++i) {
        if (name != NeedModifyEventName[i]) continue;
        for (size_t q = 0; q < keys.size(); ++q) {
            if (keys[q] == UseModifyParamKey[i]) {
                // With level_start and stage_no=5 the name becomes "level_start_5". Only the first
                // matching key is taken; a repeated one stays a parameter, and without the key the
                // name is unchanged.
                eventName = name + "_" + values[q].Text();
                skip = q;
                break;
            }
        }
        break;
    }
    std::vector<sdk::AnalyticsParam> params;
    for (size_t j = 0; j < keys.size(); ++j) {
        if (j == skip) continue;
        const std::string text = values[j].Text();
        // Judged by the text, not the original type, so the string "12" and the integer 12 both
        // arrive as 12.0.
        if (const auto number = ParseFloat(text)) {
            params.push_back({keys[j], *number});
        } else {
            params.push_back({keys[j], text});
        }
    }
    sdk::EventAnalytics().LogEvent(eventName, params);
}

void EventAnalyticsHelper::SendEvent(const std::string& name) {
    sdk::EventAnalytics().LogEvent(name);
}

void EventAnalyticsHelper::SetScreenName(const std::string& screenName) {
    sdk::EventAnalytics().SetCurrentScreen(screenName, "EventAnalyticsHelper");
}
