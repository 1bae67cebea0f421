#pragma once
// The three analytics services as the game sees them: the event-analytics SDK (named events with
// typed parameters, user properties, screen names), the progression-analytics SDK (progression
// and design events, custom dimensions, its own remote configuration) and the engine's analytics
// service (custom events with a map of values). A real binding implements these interfaces.
//
// The stand-ins here append every call as one line of JSON to analytics.jsonl in the persistent
// data folder, flushed at once, so that tests and the headless bot can read back what was sent:
//   {"service": "event" | "progression" | "engine", "call": <operation>, ...arguments}
// with the arguments under plain names ("name", "params", "id", "status", "score", "value",
// "class"); integers are written as integers, floating-point values as numbers with a fraction
// and texts as strings. A parameter list becomes an object in its order (a repeated name keeps
// its first place and the later value).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Event.h"

namespace sdk {

// A typed parameter value.
using AnalyticsParamValue = std::variant<int64_t, double, std::string>;
struct AnalyticsParam {
    std::string name;
    AnalyticsParamValue value;
};

class EventAnalyticsSdk {
public:
    virtual ~EventAnalyticsSdk() = default;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
    // The SDK's predefined level-start event with its one integer parameter "stage".
    virtual void LogLevelStart(int64_t stage) = 0;
    virtual void SetCurrentScreen(const std::string& screenName,
                                  const std::string& screenClass) = 0;
};

enum class ProgressionStatus { Start, Complete, Fail };

class ProgressionAnalyticsSdk {
public:
    virtual ~ProgressionAnalyticsSdk() = default;
    virtual void Initialize() = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& id) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& id,
                                     int32_t score) = 0;
    virtual void AddDesignEvent(const std::string& id) = 0;
    virtual void SetCustomDimension01(const std::string& value) = 0;
    virtual void SetCustomDimension02(const std::string& value) = 0;
    virtual void SetCustomDimension03(const std::string& value) = 0;
    // The SDK's own remote configuration: raised when new values have arrived.
    engine::Event<> OnRemoteConfigsUpdated;
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key,
                                                      const std::string& defaultValue) = 0;
};

class EngineAnalyticsSdk {
public:
    virtual ~EngineAnalyticsSdk() = default;
    virtual void CustomEvent(const std::string& name) = 0;
    // `data` holds each key once.
    virtual void CustomEvent(const std::string& name, const std::vector<AnalyticsParam>& data) = 0;
};

// ---- the stand-ins ----

class JsonlEventAnalytics : public EventAnalyticsSdk {
public:
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;
    void LogLevelStart(int64_t stage) override;
    void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;
};

class JsonlProgressionAnalytics : public ProgressionAnalyticsSdk {
public:
    void Initialize() override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& id) override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& id,
                             int32_t score) override;
    void AddDesignEvent(const std::string& id) override;
    void SetCustomDimension01(const std::string& value) override;
    void SetCustomDimension02(const std::string& value) override;
    void SetCustomDimension03(const std::string& value) override;
    std::string GetRemoteConfigsValueAsString(const std::string& key,
                                              const std::string& defaultValue) override;
    // Where a real SDK's own download would deliver its configuration: stores the values and
    // raises OnRemoteConfigsUpdated.
    void ReceiveRemoteConfigs(std::map<std::string, std::string> values);

private:
    std::map<std::string, std::string> remoteConfigs_;
};

class JsonlEngineAnalytics : public EngineAnalyticsSdk {
public:
    void CustomEvent(const std::string& name) override;
    void CustomEvent(const std::string& name, const std::vector<AnalyticsParam>& data) override;
};

// The file the stand-ins append to: <persistent data folder>/analytics.jsonl.
std::string AnalyticsLogPath();

// The process's services: the stand-ins unless the start-up description installs others (see
// StartupDesc.h).
EventAnalyticsSdk& EventAnalytics();
ProgressionAnalyticsSdk& ProgressionAnalytics();
EngineAnalyticsSdk& EngineAnalytics();

}  // namespace sdk
