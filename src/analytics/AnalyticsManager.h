#pragma once
// The one entry point of the game's analytics. Every call is forwarded to one, two or all three
// services through their adapters, each reshaping it the way its service favours:
//
//   call                 event analytics        progression analytics    engine analytics
//   Setup                enable collection (2)  initialise (1)           -
//   SetUserProperty      user property          -                        -
//   AddCustomDimension   -                      dimension 01/02/03       -
//   StartGame            level start (2)        start game, stage (1)    -
//   FinishGame/ClearGame -                      complete                 -
//   FailGame             -                      fail                     -
//   SendEvent (one pair) event (2)              -                        custom event (1)
//   SendEvent (pairs)    event (3)              design events (2)        custom event (1)
//   screen names         current screen         -                        -
//
// The numbers give the order of the services within a call. A single instance survives scene
// loads; the screen-name stack lives as long as it does.

#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsKeys.h"
#include "analytics/AnalyticsValue.h"
#include "base/Singleton.h"

namespace PaxLib {

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    enum class kCustomDimensionType : int32_t { UserInfo = 0, ABTestName = 1, Other = 2 };

    // Once; later calls do nothing.
    void Setup();
    void SetUserProperty(const std::string& name, const std::string& value);
    // UserInfo to dimension 01, ABTestName to 02, anything else to 03.
    void AddCustomDimension(const std::string& key, kCustomDimensionType dimensionType);

    void StartGame(int stageNo);
    void FinishGame(int score);
    void ClearGame(int stageNo, int score);
    void FailGame(int stageNo);
    void QuitGame(int stageNo);

    // One pair; a missing key or value sends the event without parameters.
    void SendEvent(const std::string& name, const std::optional<std::string>& key,
                   const std::optional<AnalyticsValue>& value);
    // Pairs in order; keys and values of different lengths send nothing.
    void SendEvent(const std::string& name, const std::vector<std::string>& keys,
                   const std::vector<AnalyticsValue>& values);

    // The screen-name stack of the event-analytics service.
    void SetScreenName(const std::string& screenName);
    void PushScreenName(const std::string& screenName);
    // Only while more than one name is on the stack.
    void PopScreenName();
    void ReplaceScreenName(const std::string& screenName);
    const std::vector<std::string>& ScreenNames() const { return _mScreenNames; }

private:
    void ApplyScreenName(const std::string& screenName);

    bool _mAlreadySetup = false;
    std::vector<std::string> _mScreenNames;
};

}  // namespace PaxLib
