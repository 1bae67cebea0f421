#pragma once
// What the game keeps between scenes: the stage being played, the play mode, and a few flags.
// One instance, created on first use and kept across scene loads; nothing here is stored.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/Singleton.h"
#include "progress/SkinData.h"

namespace PaxLib {

template <class T>
class AbstractPlayingDataManager : public Singleton<T> {
public:
    bool IsFirstLaunch() const { return _mIsFirstLaunch; }
    void IsFirstLaunch(bool value) { _mIsFirstLaunch = value; }
    bool NeedShowLogo() const { return _mNeedShowLogo; }
    void NeedShowLogo(bool value) { _mNeedShowLogo = value; }
    int32_t StageNo() const { return _mStageNo; }
    bool CanUseContinue() const { return _mCanUseContinue; }

    virtual void PlayStage(int32_t stageNo) { _mStageNo = stageNo; }
    void UseContinue() { _mCanUseContinue = false; }

private:
    bool _mIsFirstLaunch = false;
    bool _mNeedShowLogo = true;
    int32_t _mStageNo = 0;
    bool _mCanUseContinue = true;
};

}  // namespace PaxLib

enum class kPlayMode : int32_t { Shop = 0 };

class PlayingDataManager : public PaxLib::AbstractPlayingDataManager<PlayingDataManager> {
public:
    kPlayMode PlayMode = kPlayMode::Shop;
    int32_t SubStageNo = 0;
    bool NeedShowSkinModal = false;
    // The skin the skin screen opens on when the one-time offer was taken: its tile in view.
    std::optional<std::pair<kSkinType, int32_t>> SkinModalFocus;

    // The stage, from its first sub-stage.
    void PlayStage(int32_t stageNo) override;
    void PlayNextStage() { PlayStage(StageNo() + 1); }
    void PlayNextSubStage() { SubStageNo += 1; }
    // "Play" + the play mode's name + "Scene": "PlayShopScene".
    std::string GetPlaySceneName() const;
    // The next play mode, or the first after the last (with one mode it stays Shop).
    void ChangePlayMode();
};
