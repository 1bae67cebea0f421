#pragma once
// The progression-analytics adapter: progression events of the game and its stages, design
// events whose colon-separated path carries the pairs, and the three custom dimensions.
//
// Design paths: when a key of SubCategoryPriority is among the pairs, the path starts with
// name:key_value of that pair and every other pair gets an event of its own, name:sub:key_value;
// without such a key each pair gets name:key_value; without pairs the event is the name alone.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/AnalyticsKeys.h"
#include "analytics/AnalyticsValue.h"

class ProgressionAnalyticsHelper {
public:
    ProgressionAnalyticsHelper() = delete;

    static constexpr std::array<std::string_view, 1> SubCategoryPriority = {
        AnalyticsParamKey::StageNo};

    static void Setup();
    // Progression start of "game", then of "stage" + the number.
    static void StartGame(int stageNo);
    static void FinishGame(int score);
    static void ClearGame(int stageNo, int score);
    static void FailGame(int stageNo);
    // `keys` and `values` have the same length (the manager checks).
    static void SendDesignEvent(const std::string& name, const std::vector<std::string>& keys,
                                const std::vector<AnalyticsValue>& values);
    static void SetCustomDimension01(const std::string& value);
    static void SetCustomDimension02(const std::string& value);
    static void SetCustomDimension03(const std::string& value);
};
