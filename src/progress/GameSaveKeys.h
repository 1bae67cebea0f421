#pragma once
// The keys under which the game keeps the player's progress in the stored settings. A number in
// a key is plain decimal; a skin type is its lower-case name. A selection key ("skin_caps") never
// ends in a digit and a status key ("skin_caps3") always does, so the two cannot collide.

#include <string>
#include <string_view>

#include "progress/SkinTypes.h"

class GameSaveKeys {
public:
    GameSaveKeys() = delete;

    static constexpr std::string_view SelectedKeyChainHeadType = "selected_kc_head_type";
    static constexpr std::string_view PresentBoxPercentage = "present_box_percentage";
    static constexpr std::string_view HasCoin = "has_coin";
    static constexpr std::string_view AlreadyShowPromotionSkinModal =
        "already_show_promotion_skin_modal";
    // The present box on the screen, from its opening to its close (a string, see
    // UserDataHelper::GetOpenPresentBox).
    static constexpr std::string_view OpenPresentBox = "open_present_box";

    // "is_clear_12": stage 12 has been cleared at least once.
    static std::string IsClear(int stageNo);
    // "already_play_12": stage 12 has been started once.
    static std::string AlreadyPlay(int stageNo);
    // "skin_hair_color": the selected skin of a category.
    static std::string SelectedSkin(kSkinType skinType);
    // "skin_hair_color12": the lock state of one skin.
    static std::string SkinStatus(kSkinType skinType, int id);
    // "wsrc_shop_appearance3": rewarded videos watched towards one skin.
    static std::string WatchedSkinRewardCount(kSkinType skinType, int id);
};
