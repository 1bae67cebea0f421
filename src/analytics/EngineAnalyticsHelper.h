#pragma once
// The engine-analytics adapter: custom events with a map of typed values. The game-flow calls
// (StartGame and the others) have no counterpart in this service and do nothing.

#include <string>
#include <vector>

#include "analytics/AnalyticsValue.h"

class EngineAnalyticsHelper {
public:
    EngineAnalyticsHelper() = delete;

    static void StartGame(int) {}
    static void FinishGame(int) {}
    static void ClearGame(int, int) {}
    static void FailGame(int) {}
    static void QuitGame(int) {}

    static void SendEvent(const std::string& name);
    // A custom event with the map of the pairs in order; a repeated key keeps its first place
    // and the later value. `keys` and `values` have the same length (the manager checks).
    static void SendEvent(const std::string& name, const std::vector<std::string>& keys,
                          const std::vector<AnalyticsValue>& values);
};
