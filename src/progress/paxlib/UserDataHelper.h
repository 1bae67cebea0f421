#pragma once
// The in-house library's accessors of the stored settings: launch bookkeeping, the sound,
// haptics and push toggles, a few one-time flags, the best score and named counters.
//
// Nothing is kept in memory: every read goes to the engine's stored settings and every write is
// flushed to disk at once. A key that holds a text where a number belongs reads as absent.

#include <optional>
#include <string_view>

#include "engine/core/DateTime.h"
#include "progress/paxlib/UserDataConst.h"

namespace PaxLib {

class UserDataHelper {
public:
    UserDataHelper() = delete;

    // ---- launches ----

    // True until a launch has been recorded (stored 0 or absent).
    static bool IsFirstLaunch();
    static void SetIsFirstLaunch(bool isFirstLaunch);
    // Nothing when absent, or when the stored text is not a decimal 64-bit integer (an optional
    // minus and digits only) that unpacks to a date-time. Local values come back in local time.
    static std::optional<engine::DateTime> LastLaunchDateTime();
    static void SetLastLaunchDateTime(const engine::DateTime& dateTime);

    // ---- toggles and flags ----

    // On when absent.
    static bool Sound();
    static void SetSound(bool on);
    // On when absent.
    static bool Vibe();
    static void SetVibe(bool on);
    // Off when absent.
    static bool Push();
    static void SetPush(bool on);
    // Each of these is true only when its flag holds 1.
    static bool AlreadyTutorial();
    static void SetAlreadyTutorial(bool value);
    static bool AlreadyReview();
    static void SetAlreadyReview(bool value);
    static bool AlreadyShowPushDialog();
    static void SetAlreadyShowPushDialog(bool value);

    // ---- score and counters ----

    // Absent reads as 0.
    static int BestScore();
    // Only ever raised: a score not above the stored one is neither stored nor flushed.
    static void SetBestScore(int score);

    // Absent reads as 0.
    static int GetCount(UserDataConst::CountType countType);
    static int GetCount(std::string_view key);
    // Stores and returns the stored count plus one (1 when absent).
    static int IncrementCount(UserDataConst::CountType countType);
    static int IncrementCount(std::string_view key);
};

}  // namespace PaxLib
