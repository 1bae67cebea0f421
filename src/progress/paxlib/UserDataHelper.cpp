/*
 * Keeps the library's launch data, toggles, flags, best score and counters in the engine's
 * settings. Toggles and flags share one 0 or 1 encoding, and each getter picks the value that an
 * absent key stands for. The last launch is the exception: a 64-bit number kept as text, which is
 * parsed and unpacked again on reading. Counters named by type are turned into a key first and
 * then take the same path as counters named by text.
 */
#include "progress/paxlib/UserDataHelper.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "progress/paxlib/LibSaveKeys.h"

namespace PaxLib {
namespace {
int32_t ReadInt(std::string_view key, int32_t absent) {
    return engine::Prefs::Global().GetInt(key, absent);
}

void WriteInt(std::string_view key, int32_t value) {
    engine::Prefs& prefs = engine::Prefs::Global();
    prefs.SetInt(key, value);
    prefs.Save();
}

void WriteFlag(std::string_view key, bool value) {
    WriteInt(key, value ? 1 : 0);
}

// A decimal signed 64-bit integer and nothing else: no sign but a leading minus, no spaces.
std::optional<int64_t> ParseInt64(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    // The parser stops at the first character that is no digit, so "12x" yields 12 without an
    // error; comparing the stop position with the end rejects it. A number beyond 64 bits comes
    // back as an error.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}
}  // namespace

bool UserDataHelper::IsFirstLaunch() {
    // The stored sense is inverted: 0 means not launched yet, which lets an absent key read as a
    // first launch. Any other number counts as launched.
    return ReadInt(LibSaveKeys::FirstLaunch, 0) == 0;
}

void UserDataHelper::SetIsFirstLaunch(bool isFirstLaunch) {
    WriteInt(LibSaveKeys::FirstLaunch, isFirstLaunch ? 0 : 1);
}

std::optional<engine::DateTime> UserDataHelper::LastLaunchDateTime() {
    const engine::Prefs& prefs = engine::Prefs::Global();
    // An absent key is normal before the first recorded launch, so it returns without the log line
    // that unusable contents get.
    if (!prefs.HasKey(LibSaveKeys::LastLaunchDateTime)) return std::nullopt;
    if (!prefs.IsString(LibSaveKeys::LastLaunchDateTime)) {
        engine::LogLine() << LibSaveKeys::LastLaunchDateTime
                          << " holds a number instead of a text; read as none";
        return std::nullopt;
    }
    const std::string text = prefs.GetString(LibSaveKeys::LastLaunchDateTime);
    const std::optional<int64_t> packed = ParseInt64(text);
    std::optional<engine::DateTime> dateTime;
    // Text that does not parse and a number that unpacks to no date-time both leave the result
    // empty, so the one check below logs either case.
    if (packed) dateTime = engine::DateTime::FromBinary(*packed);
    if (!dateTime) {
        engine::LogLine() << LibSaveKeys::LastLaunchDateTime << " holds \"" << text
                          << "\", which is no date-time; read as none";
    }
    return dateTime;
}

void UserDataHelper::SetLastLaunchDateTime(const engine::DateTime& dateTime) {
    engine::Prefs& prefs = engine::Prefs::Global();
    // Stored as text because the number accessors used here carry 32 bits. The decimal form, with
    // a minus when negative, is exactly what ParseInt64 accepts.
    prefs.SetString(LibSaveKeys::LastLaunchDateTime, std::to_string(dateTime.ToBinary()));
    prefs.Save();
}

bool UserDataHelper::Sound() {
    // The default of 1 makes a new player start with sound on; any stored number other than 1
    // reads as off.
    return ReadInt(LibSaveKeys::Sound, 1) == 1;
}
void UserDataHelper::SetSound(bool on) {
    WriteFlag(LibSaveKeys::Sound, on);
}

bool UserDataHelper::Vibe() {
    return ReadInt(LibSaveKeys::Vibe, 1) == 1;
}
void UserDataHelper::SetVibe(bool on) {
    WriteFlag(LibSaveKeys::Vibe, on);
}

bool UserDataHelper::Push() {
    return ReadInt(LibSaveKeys::Push, 0) == 1;
}
void UserDataHelper::SetPush(bool on) {
    WriteFlag(LibSaveKeys::Push, on);
}

bool UserDataHelper::AlreadyTutorial() {
    return ReadInt(LibSaveKeys::AlreadyTutorial, 0) == 1;
}
void UserDataHelper::SetAlreadyTutorial(bool value) {
    WriteFlag(LibSaveKeys::AlreadyTutorial, value);
}

bool UserDataHelper::AlreadyReview() {
    return ReadInt(LibSaveKeys::AlreadyReview, 0) == 1;
}
void UserDataHelper::SetAlreadyReview(bool value) {
    WriteFlag(LibSaveKeys::AlreadyReview, value);
}

bool UserDataHelper::AlreadyShowPushDialog() {
    return ReadInt(LibSaveKeys::AlreadyShowPushDialog, 0) == 1;
}
void UserDataHelper::SetAlreadyShowPushDialog(bool value) {
    WriteFlag(LibSaveKeys::AlreadyShowPushDialog, value);
}

int UserDataHelper::BestScore() {
    return ReadInt(LibSaveKeys::BestScore, 0);
}

void UserDataHelper::SetBestScore(int score) {
    // With 120 stored, scores of 90 and 120 change nothing and 121 is written. As absent reads as
    // 0, a first score of 0 or below leaves the key absent.
    if (score > BestScore()) WriteInt(LibSaveKeys::BestScore, score);
}

int UserDataHelper::GetCount(UserDataConst::CountType countType) {
    // The key is a temporary string that lives until the call returns, long enough for the view
    // passed on.
    return GetCount(UserDataConstExt::PrefKeyString(countType));
}

// The key is used as given, without the prefix, so "udcgp" reaches the same counter as
// CountType::GamePlay.
int UserDataHelper::GetCount(std::string_view key) {
    return ReadInt(key, 0);
}

int UserDataHelper::IncrementCount(UserDataConst::CountType countType) {
    return IncrementCount(UserDataConstExt::PrefKeyString(countType));
}

int UserDataHelper::IncrementCount(std::string_view key) {
    const int32_t count = GetCount(key);
    // Stops at the top instead of wrapping round to negative counts.
    const int32_t next = count < std::numeric_limits<int32_t>::max() ? count + 1 : count;
    WriteInt(key, next);
    return next;
}

}  // namespace PaxLib
