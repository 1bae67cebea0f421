/*
 * Forwards the game's analytics calls to the service adapters and keeps a stack of screen names.
 * Setup, game flow and events hold no state here beyond a one-time flag, so each call goes
 * straight through. The screen methods change the stack first and then send the resulting top name
 * through one shared helper.
 */
#include "analytics/AnalyticsManager.h"

#include "analytics/EngineAnalyticsHelper.h"
#include "analytics/EventAnalyticsHelper.h"
#include "analytics/ProgressionAnalyticsHelper.h"
#include "engine/core/Log.h"
#include "util/ListExtensions.h"

namespace PaxLib {

void AnalyticsManager::Setup() {
    if (_mAlreadySetup) return;
    // Raised before the adapters run, so neither service is initialised a second time by a
    // repeated call.
    _mAlreadySetup = true;
    ProgressionAnalyticsHelper::Setup();
    EventAnalyticsHelper::Setup();
}

void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& value) {
    EventAnalyticsHelper::SetUserProperty(name, value);
}

void AnalyticsManager::AddCustomDimension(const std::string& key,
                                          kCustomDimensionType dimensionType) {
    switch (dimensionType) {
        case kCustomDimensionType::UserInfo:
            ProgressionAnalyticsHelper::SetCustomDimension01(key);
            return;
        case kCustomDimensionType::ABTestName:
            ProgressionAnalyticsHelper::SetCustomDimension02(key);
            return;
        // Also catches values cast from integers outside the enum, so a key is never dropped.
        default:
            ProgressionAnalyticsHelper::SetCustomDimension03(key);
            return;
    }
}

void AnalyticsManager::StartGame(int stageNo) {
    ProgressionAnalyticsHelper::StartGame(stageNo);
    EventAnalyticsHelper::StartGame(stageNo);
}

void AnalyticsManager::FinishGame(int score) {
    ProgressionAnalyticsHelper::FinishGame(score);
}

void AnalyticsManager::ClearGame(int stageNo, int score) {
    ProgressionAnalyticsHelper::ClearGame(stageNo, score);
}

void AnalyticsManager::FailGame(int stageNo) {
    ProgressionAnalyticsHelper::FailGame(stageNo);
}

// No service hears of a quit, so a stage reported as started gets no matching end from here.
void AnalyticsManager::QuitGame(int) {}

void AnalyticsManager::SendEvent(const std::string& name, const std::optional<std::string>& key,
                                 const std::optional<AnalyticsValue>& value) {
    // Half a pair is dropped but the event still goes out, unlike the list overload, which sends
    // nothing when the lengths differ.
    if (!key || !value) {
        engine::LogLine() << "analytics: " << name;
        EngineAnalyticsHelper::SendEvent(name);
        EventAnalyticsHelper::SendEvent(name);
        return;
    }
    engine::LogLine() << "analytics: " << name << " " << *key << "=" << value->Text();
    const std::vector<std::string> keys{*key};
    const std::vector<AnalyticsValue> values{*value};
    EngineAnalyticsHelper::SendEvent(name, keys, values);
    EventAnalyticsHelper::SendEvent(name, keys, values);
}

void AnalyticsManager::SendEvent(const std::string& name, const std::vector<std::string>& keys,
                                 const std::vector<AnalyticsValue>& values) {
    // The adapters index values by the position of the key, so a shorter value list would be read
    // past its end without this check.
    if (keys.size() != values.size()) return;
    {
        engine::LogLine line;
        line << "analytics: " << name;
        for (size_t i = 0; i < keys.size(); ++i) line << " " << keys[i] << "=" << values[i].Text();
    }
    EngineAnalyticsHelper::SendEvent(name, keys, values);
    ProgressionAnalyticsHelper::SendDesignEvent(name, keys, values);
    EventAnalyticsHelper::SendEvent(name, keys, values);
}

void AnalyticsManager::ApplyScreenName(const std::string& screenName) {
    engine::LogLine() << "analytics: screen " << screenName;
    EventAnalyticsHelper::SetScreenName(screenName);
}

void AnalyticsManager::SetScreenName(const std::string& screenName) {
    // Drops the whole history, so a pop right after this has nothing to return to.
    _mScreenNames.clear();
    _mScreenNames.push_back(screenName);
    ApplyScreenName(screenName);
}

void AnalyticsManager::PushScreenName(const std::string& screenName) {
    // Equal names are not merged: pushing the same screen twice takes two pops to leave it.
    _mScreenNames.push_back(screenName);
    ApplyScreenName(screenName);
}

void AnalyticsManager::PopScreenName() {
    // The bottom name stays. From [Title, Game] one pop leaves [Title] and sends Title again; a
    // second pop changes and sends nothing.
    if (_mScreenNames.size() <= 1) return;
    ListExtensions::Pop(_mScreenNames);
    ApplyScreenName(ListExtensions::Last(_mScreenNames));
}

void AnalyticsManager::ReplaceScreenName(const std::string& screenName) {
    // Swaps only the top, keeping the depth: [Title, Game] replaced by Result gives [Title,
    // Result], and a pop still returns to Title. On an empty stack this acts as a push.
    if (!_mScreenNames.empty()) ListExtensions::Pop(_mScreenNames);
    _mScreenNames.push_back(screenName);
    ApplyScreenName(screenName);
}

}  // namespace PaxLib
