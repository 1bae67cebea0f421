#pragma once
// The event-analytics adapter: turns the game's analytics calls into the event-analytics SDK's
// named events with typed parameters.
//
// Two events take the value of a parameter into their name: level_start and game_start carry
// the stage ("game_start_3"), and that pair leaves the parameters. Every other pair becomes a
// floating-point parameter when its value's text reads as a finite number, else a text one, so
// integers arrive as floating-point values and a version like 1.0.3 as text.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/AnalyticsKeys.h"
#include "analytics/AnalyticsValue.h"

class EventAnalyticsHelper {
public:
    EventAnalyticsHelper() = delete;

    static constexpr std::array<std::string_view, 2> NeedModifyEventName = {
        AnalyticsEventKey::LevelStart, AnalyticsEventKey::GameStart};
    // Position by position with NeedModifyEventName: whose value the name takes.
    static constexpr std::array<std::string_view, 2> UseModifyParamKey = {
        AnalyticsParamKey::StageNo, AnalyticsParamKey::StageNo};

    static void Setup();
    static void SetUserProperty(const std::string& name, const std::string& value);
    // The SDK's level-start event with the integer parameter "stage".
    static void StartGame(int stageNo);
    // `keys` and `values` have the same length (the manager checks).
    static void SendEvent(const std::string& name, const std::vector<std::string>& keys,
                          const std::vector<AnalyticsValue>& values);
    static void SendEvent(const std::string& name);
    // Sets the SDK's current screen, with this adapter's name as the screen class.
    static void SetScreenName(const std::string& screenName);

    // The number a parameter's text stands for, as the SDK's floating-point parameter; nothing
    // for text that is not a finite decimal number (surrounding spaces and a sign allowed).
    static std::optional<double> ParseFloat(std::string_view text);
};
