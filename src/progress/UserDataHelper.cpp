/*
 * Turns the player's progress into typed reads and writes on the one global Prefs store. Number
 * reads go through ReadInt, and those whose key has a meaningful range are clamped on the way out,
 * so a bad stored value is corrected at reading, not on disk. Number writes go through WriteInt,
 * which saves at once. The open present box is the exception: its text may wait in Prefs until a
 * later save carries it along.
 */
#include "progress/UserDataHelper.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "engine/storage/Prefs.h"
#include "progress/GameSaveKeys.h"

namespace {
int32_t ReadInt(std::string_view key, int32_t absent) {
    return engine::Prefs::Global().GetInt(key, absent);
}

void WriteInt(std::string_view key, int32_t value) {
    engine::Prefs& prefs = engine::Prefs::Global();
    prefs.SetInt(key, value);
    prefs.Save();
}

// A stored number read within the range its key means; anything else was not written by the game
// and would break the arithmetic built on it.
int32_t ReadClamped(std::string_view key, int32_t absent, int32_t low, int32_t high) {
    // The absent value is clamped too, so it must itself lie within low..high, and low must not
    // exceed high.
    return std::clamp(ReadInt(key, absent), low, high);
}

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

int32_t SaturatingAdd(int32_t a, int32_t b) {
    // Added in 64 bits because a 32-bit overflow would be undefined: 2147483640 + 15 gives
    // 2147483655 here, which is then cut to 2147483647.
    const int64_t sum = int64_t{a} + int64_t{b};
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}
}  // namespace

bool UserDataHelper::IsClear(int stageNo) {
    return ReadInt(GameSaveKeys::IsClear(stageNo), 0) == 1;
}

void UserDataHelper::SetIsClear(int stageNo) {
    WriteInt(GameSaveKeys::IsClear(stageNo), 1);
}

bool UserDataHelper::IsFirstPlay(int stageNo) {
    return ReadInt(GameSaveKeys::AlreadyPlay(stageNo), 0) != 1;
}

void UserDataHelper::AlreadyPlay(int stageNo) {
    WriteInt(GameSaveKeys::AlreadyPlay(stageNo), 1);
}

int UserDataHelper::GetHasCoin() {
    return ReadClamped(GameSaveKeys::HasCoin, 0, 0, kMaxInt);
}

void UserDataHelper::AddHasCoin(int add) {
    // Starts from the clamped balance, so a stored -50 plus 15 gives 15. Spending more than is
    // there, 10 with -25, ends at 0.
    const int32_t sum = SaturatingAdd(GetHasCoin(), add);
    WriteInt(GameSaveKeys::HasCoin, sum > 0 ? sum : 0);
}

int UserDataHelper::GetPresentBoxPercentage() {
    return ReadClamped(GameSaveKeys::PresentBoxPercentage, 0, 0, 100);
}

void UserDataHelper::SetPresentBoxPercentage(int percentage) {
    // Only the reader clamps: a 105 is stored as 105 and read back as 100.
    WriteInt(GameSaveKeys::PresentBoxPercentage, percentage);
}

int UserDataHelper::SelectedSkinId(kSkinType skinType) {
    return ReadClamped(GameSaveKeys::SelectedSkin(skinType), 1, 1, kMaxInt);
}

void UserDataHelper::SetSelectedSkinId(kSkinType skinType, int id) {
    WriteInt(GameSaveKeys::SelectedSkin(skinType), id);
}

kSkinStatus UserDataHelper::SkinStatus(kSkinType skinType, int id) {
    // No clamp here: a stored 7 equals neither Lock nor Unlock, so comparisons with both fail.
    return static_cast<kSkinStatus>(
        ReadInt(GameSaveKeys::SkinStatus(skinType, id), static_cast<int32_t>(kSkinStatus::Lock)));
}

void UserDataHelper::SetSkinStatus(kSkinType skinType, int id, kSkinStatus status) {
    WriteInt(GameSaveKeys::SkinStatus(skinType, id), static_cast<int32_t>(status));
}

int UserDataHelper::GetWatchedSkinRewardCount(kSkinType skinType, int id) {
    return ReadClamped(GameSaveKeys::WatchedSkinRewardCount(skinType, id), 0, 0, kMaxInt);
}

int UserDataHelper::IncrementWatchedSkinReward(kSkinType skinType, int id) {
    const int32_t count = SaturatingAdd(GetWatchedSkinRewardCount(skinType, id), 1);
    WriteInt(GameSaveKeys::WatchedSkinRewardCount(skinType, id), count);
    return count;
}

bool UserDataHelper::AlreadyShowPromotionSkinModal() {
    return ReadInt(GameSaveKeys::AlreadyShowPromotionSkinModal, 0) == 1;
}

void UserDataHelper::SetAlreadyShowPromotionSkinModal() {
    WriteInt(GameSaveKeys::AlreadyShowPromotionSkinModal, 1);
}

AppData::kTreasure UserDataHelper::GetSelectedKeyChainHeadType() {
    // The fallback must be None (-1), because 0 is a real item, Bag.
    return static_cast<AppData::kTreasure>(ReadInt(GameSaveKeys::SelectedKeyChainHeadType,
                                                   static_cast<int32_t>(AppData::kTreasure::None)));
}

void UserDataHelper::SetSelectedKeyChainHeadType(AppData::kTreasure type) {
    WriteInt(GameSaveKeys::SelectedKeyChainHeadType, static_cast<int32_t>(type));
}

std::string UserDataHelper::GetOpenPresentBox() {
    return engine::Prefs::Global().GetString(GameSaveKeys::OpenPresentBox);
}

void UserDataHelper::SetOpenPresentBox(std::string_view text, bool flush) {
    engine::Prefs& prefs = engine::Prefs::Global();
    prefs.SetString(GameSaveKeys::OpenPresentBox, text);
    // Save writes the whole store, so an unflushed text goes out with the next WriteInt, together
    // with that number.
    if (flush) prefs.Save();
}

void UserDataHelper::ClearOpenPresentBox() {
    engine::Prefs& prefs = engine::Prefs::Global();
    // With no box recorded there is nothing to delete, and the disk write is spared.
    if (!prefs.HasKey(GameSaveKeys::OpenPresentBox)) return;
    prefs.DeleteKey(GameSaveKeys::OpenPresentBox);
    prefs.Save();
}
