#pragma once
// The keys under which the in-house library keeps launch bookkeeping, settings toggles, the best
// score and its counters in the stored settings.

#include <string_view>

namespace PaxLib {

class LibSaveKeys {
public:
    LibSaveKeys() = delete;

    // 1 once the app has been launched before (note the inverted sense).
    static constexpr std::string_view FirstLaunch = "first_launch";
    // The decimal text of the packed 64-bit form of the last launch's date-time.
    static constexpr std::string_view LastLaunchDateTime = "last_launch_date_time";
    static constexpr std::string_view Sound = "sound";
    static constexpr std::string_view Vibe = "vibe";
    static constexpr std::string_view Push = "push";
    static constexpr std::string_view AlreadyTutorial = "already_tutorial";
    static constexpr std::string_view AlreadyReview = "already_review";
    static constexpr std::string_view AlreadyShowPushDialog = "already_show_push_dialog";
    static constexpr std::string_view BestScore = "best_score";
    // The prefix of the counters' keys (UserDataConstExt::PrefKeyString).
    static constexpr std::string_view CountPrefix = "udc";
};

}  // namespace PaxLib
