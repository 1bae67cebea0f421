#pragma once
// The game's analytics vocabulary: event names, parameter keys and the values of the rewarded
// video's "type" parameter.

#include <cstdint>
#include <string>
#include <string_view>

class AnalyticsEventKey {
public:
    AnalyticsEventKey() = delete;

    static constexpr std::string_view LevelStart = "level_start";
    static constexpr std::string_view LevelEnd = "level_end";
    static constexpr std::string_view GameStart = "game_start";
    static constexpr std::string_view DlVersion = "dl_version";
    static constexpr std::string_view RemoteSetting = "remote_setting";
    static constexpr std::string_view WatchInterstitial = "watch_interstitial";
    static constexpr std::string_view WatchReward = "watch_reward";
    static constexpr std::string_view GetSkin = "get_skin";
    static constexpr std::string_view UseSkin = "use_skin";

    // "level_start_5" for stage 5: the attribution event of a milestone stage.
    static std::string LevelStartWithStageIndex(int stageIndex) {
        return std::string(LevelStart) + "_" + std::to_string(stageIndex);
    }
};

class AnalyticsParamKey {
public:
    AnalyticsParamKey() = delete;

    static constexpr std::string_view StageNo = "stage_no";
    static constexpr std::string_view TestName = "test_name";
    static constexpr std::string_view TestType = "test_type";
    static constexpr std::string_view Version = "version";
    static constexpr std::string_view DlVersion = "dl_version";
    static constexpr std::string_view Type = "type";
    static constexpr std::string_view TypeTimes = "type_times";
    static constexpr std::string_view UnlockType = "unlock_type";
    static constexpr std::string_view UnlockTypeTimes = "unlock_type_times";
    static constexpr std::string_view Name = "name";
    static constexpr std::string_view NameAtThatTime = "name_at_that_time";
};

class AnalyticsParamValue {
public:
    AnalyticsParamValue() = delete;

    // What a rewarded video paid for; sent as the name in lower case.
    enum class RawardType : int32_t {
        Coin = 0,
        Present_Box = 1,
        Skin = 2,
        CoinFromSkinModal = 3,
    };

    // "coin", "present_box", "skin", "coinfromskinmodal"; the decimal number for a value
    // without a name.
    static std::string RawardTypeName(RawardType type);
};
