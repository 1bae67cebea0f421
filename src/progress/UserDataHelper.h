#pragma once
// The game's accessors of the player's stored progress: cleared stages, coins, the present-box
// gauge, skins and the promotion flag.
//
// Nothing is kept in memory: every read goes to the engine's stored settings and every write is
// flushed to disk at once. Each reader has its own rule for an absent key; a key that holds a
// text where a number belongs reads as absent, and a stored number is read within the range its
// key means (a balance or a count is never negative, the gauge is 0..100, a skin id at least 1),
// so that nothing built on it can overflow.

#include <cstdint>
#include <string>
#include <string_view>

#include "progress/AppData.h"
#include "progress/SkinTypes.h"

class UserDataHelper {
public:
    UserDataHelper() = delete;

    // ---- stages ----

    // True only when the stage's flag holds 1.
    static bool IsClear(int stageNo);
    static void SetIsClear(int stageNo);
    // False only when the stage's played flag holds 1.
    static bool IsFirstPlay(int stageNo);
    static void AlreadyPlay(int stageNo);

    // ---- coins and gauge ----

    // Absent reads as 0; never negative.
    static int GetHasCoin();
    // Stores balance + add, floored at 0. The sum stops at the 32-bit limits instead of wrapping,
    // so a balance near the top cannot turn into nothing.
    static void AddHasCoin(int add);
    // Absent reads as 0; always within 0..100.
    static int GetPresentBoxPercentage();
    // Stored as given; callers keep it within 0..100.
    static void SetPresentBoxPercentage(int percentage);

    // ---- skins ----

    // The selected skin of a category; absent reads as 1, the default skin; never below 1.
    static int SelectedSkinId(kSkinType skinType);
    static void SetSelectedSkinId(kSkinType skinType, int id);
    // Absent reads as Lock; a stored number is taken as the status as it is.
    static kSkinStatus SkinStatus(kSkinType skinType, int id);
    static void SetSkinStatus(kSkinType skinType, int id, kSkinStatus status);
    // Rewarded videos watched towards a skin; absent reads as 0; never negative.
    static int GetWatchedSkinRewardCount(kSkinType skinType, int id);
    // Stores and returns the count plus one.
    static int IncrementWatchedSkinReward(kSkinType skinType, int id);

    // ---- flags ----

    // True only when the flag holds 1.
    static bool AlreadyShowPromotionSkinModal();
    static void SetAlreadyShowPromotionSkinModal();
    // Absent reads as None.
    // The present box that is open, as the box's own text (what its boxes hold and which are
    // open, PresentBoxModal), empty when none is. It is kept from the box's opening until the
    // player closes it, so a box cut short by a kill or a quit comes back at the next start.
    static std::string GetOpenPresentBox();
    // Sets the text without a flush of its own when `flush` is false: the caller's next write
    // (the gauge reset at the opening, the grant of the present a box held) then takes it to
    // disk in the same atomic save, so the record and the grant never part.
    static void SetOpenPresentBox(std::string_view text, bool flush);
    // Forgets the open box (the player closed it) and flushes.
    static void ClearOpenPresentBox();

    static AppData::kTreasure GetSelectedKeyChainHeadType();
    static void SetSelectedKeyChainHeadType(AppData::kTreasure type);
};
