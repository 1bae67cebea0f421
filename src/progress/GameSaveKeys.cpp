#include "progress/GameSaveKeys.h"

std::string GameSaveKeys::IsClear(int stageNo) {
    return "is_clear_" + std::to_string(stageNo);
}

std::string GameSaveKeys::AlreadyPlay(int stageNo) {
    return "already_play_" + std::to_string(stageNo);
}

std::string GameSaveKeys::SelectedSkin(kSkinType skinType) {
    return "skin_" + SkinTypeLowerName(skinType);
}

std::string GameSaveKeys::SkinStatus(kSkinType skinType, int id) {
    return "skin_" + SkinTypeLowerName(skinType) + std::to_string(id);
}

std::string GameSaveKeys::WatchedSkinRewardCount(kSkinType skinType, int id) {
    return "wsrc_" + SkinTypeLowerName(skinType) + std::to_string(id);
}
