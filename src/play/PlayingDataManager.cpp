/*
 * Resets the sub-stage whenever a stage is set, and builds the scene name from the current play
 * mode.
 */
#include "play/PlayingDataManager.h"

namespace {
const char* PlayModeName(kPlayMode mode) {
    switch (mode) {
        case kPlayMode::Shop:
            return "Shop";
    }
    // Reached only by a value outside the enum.
    return "Shop";
}
}  // namespace

void PlayingDataManager::PlayStage(int32_t stageNo) {
    AbstractPlayingDataManager::PlayStage(stageNo);
    SubStageNo = 0;
}

std::string PlayingDataManager::GetPlaySceneName() const {
    return std::string("Play") + PlayModeName(PlayMode) + "Scene";
}

void PlayingDataManager::ChangePlayMode() {
    constexpr auto kFirst = static_cast<int32_t>(kPlayMode::Shop);
    constexpr auto kLast = static_cast<int32_t>(kPlayMode::Shop);
    // From Shop (0) this gives 1, past kLast (0), so the mode wraps to kFirst.
    const int32_t next = static_cast<int32_t>(PlayMode) + 1;
    PlayMode = static_cast<kPlayMode>(next > kLast ? kFirst : next);
}
