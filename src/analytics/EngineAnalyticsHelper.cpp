/*
 * Passes custom events to the engine's analytics service, folding repeated keys into one entry
 * each.
 */
#include "analytics/EngineAnalyticsHelper.h"

#include "sdk/AnalyticsSdk.h"

void EngineAnalyticsHelper::SendEvent(const std::string& name) {
    sdk::EngineAnalytics().CustomEvent(name);
}

void EngineAnalyticsHelper::SendEvent(const std::string& name, const std::vector<std::string>& keys,
                                      const std::vector<AnalyticsValue>& values) {
    std::vector<sdk::AnalyticsParam> data;
    for (size_t i = 0; i < keys.size(); ++i) {
        bool replaced = false;
        // Searches the entries built so far, which keeps their order: keys a, b, a with values 1,
        // 2, 3 give a=3, b=2.
        for (sdk::AnalyticsParam& existing : data) {
            if (existing.name == keys[i]) {
                existing.value = values[i].Typed();
                replaced = true;
                break;
            }
        }
        if (!replaced) data.push_back({keys[i], values[i].Typed()});
    }
    sdk::EngineAnalytics().CustomEvent(name, data);
}
