#include "analytics/EventAnalyticsHelper.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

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
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void EventAnalyticsHelper::SendEvent(const std::string& name, const std::vector<std::string>& keys,
                                     const std::vector<AnalyticsValue>& values) {
    std::string eventName = name;
    size_t skip = keys.size();
    for (size_t i = 0; i < NeedModifyEventName.size(); ++i) {
        if (name != NeedModifyEventName[i]) continue;
        for (size_t q = 0; q < keys.size(); ++q) {
            if (keys[q] == UseModifyParamKey[i]) {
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
