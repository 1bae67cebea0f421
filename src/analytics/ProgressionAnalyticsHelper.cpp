#include "analytics/ProgressionAnalyticsHelper.h"

#include <optional>

#include "sdk/AnalyticsSdk.h"

namespace {
std::string StageId(int stageNo) {
    return "stage" + std::to_string(stageNo);
}
}  // namespace

void ProgressionAnalyticsHelper::Setup() {
    sdk::ProgressionAnalytics().Initialize();
}

void ProgressionAnalyticsHelper::StartGame(int stageNo) {
    sdk::ProgressionAnalytics().AddProgressionEvent(sdk::ProgressionStatus::Start, "game");
    sdk::ProgressionAnalytics().AddProgressionEvent(sdk::ProgressionStatus::Start,
                                                    StageId(stageNo));
}

void ProgressionAnalyticsHelper::FinishGame(int score) {
    sdk::ProgressionAnalytics().AddProgressionEvent(sdk::ProgressionStatus::Complete, "game",
                                                    score);
}

void ProgressionAnalyticsHelper::ClearGame(int stageNo, int score) {
    sdk::ProgressionAnalytics().AddProgressionEvent(sdk::ProgressionStatus::Complete,
                                                    StageId(stageNo), score);
}

void ProgressionAnalyticsHelper::FailGame(int stageNo) {
    sdk::ProgressionAnalytics().AddProgressionEvent(sdk::ProgressionStatus::Fail, StageId(stageNo));
}

void ProgressionAnalyticsHelper::SendDesignEvent(const std::string& name,
                                                 const std::vector<std::string>& keys,
                                                 const std::vector<AnalyticsValue>& values) {
    std::string base = name;
    std::optional<size_t> sub;
    for (std::string_view priority : SubCategoryPriority) {
        for (size_t p = 0; p < keys.size(); ++p) {
            if (keys[p] == priority) {
                sub = p;
                break;
            }
        }
        if (sub) break;
    }
    if (sub) base += ":" + keys[*sub] + "_" + values[*sub].Text();
    if (keys.empty()) {
        sdk::ProgressionAnalytics().AddDesignEvent(base);
        return;
    }
    for (size_t j = 0; j < keys.size(); ++j) {
        if (sub && j == *sub) continue;
        sdk::ProgressionAnalytics().AddDesignEvent(base + ":" + keys[j] + "_" + values[j].Text());
    }
}

void ProgressionAnalyticsHelper::SetCustomDimension01(const std::string& value) {
    sdk::ProgressionAnalytics().SetCustomDimension01(value);
}
void ProgressionAnalyticsHelper::SetCustomDimension02(const std::string& value) {
    sdk::ProgressionAnalytics().SetCustomDimension02(value);
}
void ProgressionAnalyticsHelper::SetCustomDimension03(const std::string& value) {
    sdk::ProgressionAnalytics().SetCustomDimension03(value);
}
