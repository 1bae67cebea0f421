#pragma once
// The director of the play scene. One load of the scene plays one stage:
//
//   Prepare   the stage is built from the tables, the HUD is reset, the title opens
//   Title     the title modal waits for start; the camera then moves to its play place
//   WillPlay  per customer: the customer walks in, puts the box down, the key and lock are made
//   Playing   touches slide the key; the lock reports all-correct or incorrect every frame;
//             a full second of all-correct opens it, the break button forces it
//   (lock opening: touches blocked; half turn → door unlocks; turn back → door opens, coins)
//   WillClear after the last customer; Clear stores the clear and opens the clear modal
//   (offers)  after the clear modal: the one-time promotion of an affordable skin, or the
//             present-box gauge and, when it is full, the present box; every way through ends
//             in PlayNextStage, once
//
// Every timed step is a delayed call or a callback of an animation. A customer's visit is two
// routines that read top to bottom: ServeCustomer (walk in, box down, key and lock made, owner's
// unlock animation, side view in, Playing) and SeeCustomerOut (door open, coins, walk out, the
// next customer or WillClear). The next stage starts by storing its number and loading the scene
// again (PlayNextStage).
//
// The parts of the play scene (creators, shop, owner, side view, HUD) are required: a missing one
// is logged with its file and line (FAIL_NULL_MSG) and the step is left. The current key, lock
// and door are optional, since between customers there are none.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsKeys.h"
#include "analytics/AnalyticsValue.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "play/StageData.h"
#include "play/TrapTimer.h"
#include "progress/SkinData.h"
#include "ui/PaxBaseSceneDirector.h"

class StageCreator;
class HumanCreator;
class BoxCreator;
class KeyCreator;
class LockCreator;
class KeyController;
class LockController;
class DoorController;
class ShopController;
class OwnerController;
class SideCameraController;
class ProgressController;
class PlayHeaderController;
class GuideController;
class PopupTextController;
class TrapModal;
class TitleModal;
class ClearModal;
class SkinModal;
class SkinData;
class PromotionSkinModal;
class PresentBoxGaugeModal;
class PresentBoxModal;
namespace PaxLib {
class ModalTemplateManager;
class PlayFooterController;
}  // namespace PaxLib

// One stage's record.
struct PlayingData {
    explicit PlayingData(int stageNo);

    int StageNo = 0;
    bool IsClear = false;
    bool IsGameOver = false;
    bool UseBreakNow = false;
    int UseBreakCount = 0;
    int Coin = 0;
    bool IsWatchedReward = false;
    bool AlreadySendStartEvent = false;
    int BeforePresentBoxPercentage = 0;
    std::optional<engine::Stopwatch> _mStopWatch;
    StageData Stage;

    // Restarts the customer's stopwatch and clears the break flag.
    void Start();
    // True from 10 s after the customer's play began.
    bool NeedShowBtnBreak() const;
};

class PlayShopSceneDirector : public PaxLib::PaxBaseSceneDirector {
public:
    enum class kPlayStatus {
        None = 0,
        Prepare = 1,
        Title = 2,
        WillPlay = 3,
        Playing = 4,
        PlayingCantTouch = 5,
        Pause = 6,
        Resume = 7,
        WillClear = 8,
        Clear = 9,
        WillGameOver = 10,
        GameOver = 11,
    };
    enum class kCameraPostion { Play = 0, Title = 1 };

    // --- Set in the scene ---------------------------------------------------------------------
    engine::Handle<engine::SceneObject> _mBonusRoomObject;
    engine::Handle<engine::SceneObject> _mKeyPositionTransform;
    engine::Handle<engine::SceneObject> _mLockPositionTransform;
    engine::Handle<engine::SceneObject> _mPlayUiContainer;
    std::vector<engine::Handle<engine::ParticleSystem>> _mClearParticles;
    engine::Handle<engine::Camera> _mSideCamera;
    engine::Handle<GuideController> _mGuideVerticalController;
    engine::Handle<GuideController> _mGuideHorizontalController;
    engine::Handle<engine::Canvas> _mSubCameraCanvas;
    engine::Handle<engine::SceneObject> _mBtnBreakObject;
    engine::Handle<PopupTextController> _mOrderPopupTextController;
    engine::Handle<TrapModal> _mTrapModal;
    float _mOriginalFieldOfView = 40;
    float _mOverlookFieldOfView = 60;

    // --- Controls of the scene ----------------------------------------------------------------
    void OnClickForceClear();
    void OnClickPause();
    void OnClickReload_Debug();
    void StopShowTrap();

    // --- Called by the screens of the stage ---------------------------------------------------
    void PlayNextStage();
    void ShowClearModal();
    // The skin screen; `focus` is the skin whose tile it opens on (the offer's).
    void ShowSkinModal(std::function<void()> callback,
                       std::optional<std::pair<kSkinType, int32_t>> focus = std::nullopt);
    void ShowTrap(int location);
    // The treasure reveal's did-show handler: the treasure shown clears the stage (WillClear,
    // then Clear with its store and the clear modal), once.
    void DidShowTreasure();

    // --- The offers after a clear -------------------------------------------------------------
    void ShowPromotionSkinModal();
    void ShowPresentBoxGaugeModal();
    void ShowPresentBoxModal(std::function<void()> callbackNext);
    // `resume`: the box recorded in the store, as it was, instead of a new one.
    void ShowPresentBoxModal(std::function<void()> callbackNext, bool resume);
    // "get_skin" with the skin's type, counts, unlock type and name, counted as stored now.
    void SendUnlockSkinEvent(const SkinData& skinData);
    // "use_skin" with the skin's name.
    void SendChangeSkinEvent(const SkinData& skinData);

    // --- Read by tests and the autoplay bot -------------------------------------------------
    kPlayStatus Status() const { return _mCurrentPlayStatus; }
    const PlayingData* Data() const { return _mPlayingData ? &*_mPlayingData : nullptr; }
    int SubStageIndex() const { return _mSubStageIndex; }
    KeyController* CurrentKey() const;
    LockController* CurrentLock() const;
    TitleModal* CurrentTitle() const;
    ClearModal* CurrentClear() const;
    SkinModal* CurrentSkin() const;
    PromotionSkinModal* CurrentPromotion() const;
    PresentBoxGaugeModal* CurrentGauge() const;
    PresentBoxModal* CurrentPresentBox() const;

    void VisitHandles(engine::HandleVisitor& v) override;

protected:
    void OnStart() override;

    void TouchStart(engine::Vec3 pos, bool onUGUI) override;
    void TouchMove(engine::Vec3 pos, bool onUGUI) override;
    void TouchEnd(engine::Vec3 pos, bool onUGUI) override;

    virtual void OnChangeStatusToWillGameOver();
    virtual void OnChangeStatusToWillClear();
    virtual void WillOpenLatterHalf(LockController& lockController);
    virtual void DidOpen(LockController& lockController);
    virtual void OnIncorrect(LockController& lockController, bool near);

private:
    void SetStatus(kPlayStatus status);
    // The guides draw nothing while the finger that drags the key is down.
    void SetGuidesFingerDown(bool down);
    void OnChangeStatusToPrepare();
    void OnChangeStatusToTitle();
    void OnChangeStatusToWillPlay();
    void OnChangeStatusToPlaying();
    void ShowPlayHud(bool show);
    engine::Routine ServeCustomer();
    engine::Routine SeeCustomerOut();
    void OnChangeStatusToClear();
    void OnTitleStart();
    void ReenableTitle();
    void PrepareKeyAndLock();
    void SetLookControllerDelegate(LockController& lock);
    void OnCorrectAll();
    void WillUnlock();
    // Development builds: the header's and footer's debug buttons.
    void WireDebugButtons();
    void DoPlayNextStage(int nextStageNo);
    void SendPlayEvent(const std::string& name);
    // The play event with the default parameters and then the given pairs.
    void SendPlayEvent(const std::string& name, std::vector<std::string> keys,
                       std::vector<AnalyticsValue> values);
    void SendWatchReward(AnalyticsParamValue::RawardType type);
    void OnClearNext();
    void CountUpHeaderCoins();

    int _mSubStageIndex = 0;
    engine::Vec3 _mStartCameraPosition;
    engine::Vec3 _mFinishCameraPosition;
    bool _mIsTouching = false;
    std::optional<PlayingData> _mPlayingData;
    kPlayStatus _mCurrentPlayStatus = kPlayStatus::None;
    std::vector<std::string> _mDefaultAnalyticsKeys;
    std::vector<AnalyticsValue> _mDefaultAnalyticeValues;

    engine::Handle<StageCreator> _mStageCreator;
    engine::Handle<HumanCreator> _mHumanCreator;
    engine::Handle<BoxCreator> _mBoxCreator;
    engine::Handle<KeyCreator> _mKeyCreator;
    engine::Handle<LockCreator> _mLockCreator;
    engine::Handle<PaxLib::ModalTemplateManager> _mModalTemplateManager;
    engine::Handle<PlayHeaderController> _mPlayHeaderController;
    engine::Handle<PaxLib::PlayFooterController> _mPlayFooterController;
    engine::Handle<KeyController> _mKeyController;
    engine::Handle<DoorController> _mDoorController;
    engine::Handle<LockController> _mLockController;
    engine::Handle<SideCameraController> _mSideCameraController;
    engine::Handle<ShopController> _mShopController;
    engine::Handle<OwnerController> _mOwnerController;
    engine::Handle<ProgressController> _mProgressController;
    engine::Handle<TitleModal> _mTitleModal;
    engine::Handle<ClearModal> _mClearModal;
    engine::Handle<SkinModal> _mSkinModal;
    engine::Handle<PromotionSkinModal> _mPromotionSkinModal;
    engine::Handle<PresentBoxGaugeModal> _mPresentBoxGaugeModal;
    engine::Handle<PresentBoxModal> _mPresentBoxModal;
    TrapTimer _mTrapTimer;
};
