#include "play/PlayShopSceneDirector.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "ads/TrapManager.h"
#include "analytics/AnalyticsKeys.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AttributionManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/device/Application.h"
#include "lockkey/BoxCreator.h"
#include "lockkey/DoorController.h"
#include "lockkey/KeyController.h"
#include "lockkey/KeyCreator.h"
#include "lockkey/KeyLockPairing.h"
#include "lockkey/LockController.h"
#include "lockkey/LockCreator.h"
#include "play/ClearModal.h"
#include "play/GuideController.h"
#include "play/PlayFooterController.h"
#include "play/PlayHeaderController.h"
#include "play/PlayingDataManager.h"
#include "play/ProgressController.h"
#include "play/StageCreator.h"
#include "play/TitleModal.h"
#include "play/TrapModal.h"
#include "play/TrapTimer.h"
#include "progress/AppData.h"
#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "remote/RemoteSettingsManager.h"
#include "shop/HumanCreator.h"
#include "shop/OwnerController.h"
#include "shop/PopupTextController.h"
#include "shop/ShopController.h"
#include "shop/SideCameraController.h"
#include "shop/paxlib/CameraPositionController.h"
#include "ui/ModalTemplateManager.h"
#include "ui/SoundManager.h"
#include "ui/VibeHelper.h"
#include "ui/present/PresentBoxGaugeModal.h"
#include "ui/present/PresentBoxModal.h"
#include "ui/skin/PromotionSkinModal.h"
#include "ui/skin/SkinModal.h"
#include "util/BehaviourExtensions.h"
#include "util/FailNull.h"
#include "util/ListExtensions.h"
#include "util/SceneObjectExtensions.h"

namespace {
// Timings of the stage, in seconds of game time.
constexpr float kNoTitleDelay = 0.5f;
constexpr float kTitleCameraSeconds = 1.0f;
constexpr float kOwnerToSideCamera = 0.2f;
constexpr float kDoorToNext = 0.4f;
constexpr float kAutoOpenDelay = 1.0f;
// Stages whose first play is reported to the attribution service (0-based indices).
constexpr int kAttributionStageIndices[] = {4};
// What the development build's coin button adds.
constexpr int kDebugCoins = 10000;
}  // namespace

// --- PlayingData --------------------------------------------------------------------------------

PlayingData::PlayingData(int stageNo)
    : StageNo(stageNo), BeforePresentBoxPercentage(UserDataHelper::GetPresentBoxPercentage()) {}

void PlayingData::Start() {
    _mStopWatch.emplace();
    _mStopWatch->Start();
    UseBreakNow = false;
}

bool PlayingData::NeedShowBtnBreak() const {
    return _mStopWatch && _mStopWatch->ElapsedMilliseconds() > 9999;
}

// --- Director -----------------------------------------------------------------------------------

KeyController* PlayShopSceneDirector::CurrentKey() const {
    return _mKeyController.Get();
}
LockController* PlayShopSceneDirector::CurrentLock() const {
    return _mLockController.Get();
}
TitleModal* PlayShopSceneDirector::CurrentTitle() const {
    return _mTitleModal.Get();
}
ClearModal* PlayShopSceneDirector::CurrentClear() const {
    return _mClearModal.Get();
}
SkinModal* PlayShopSceneDirector::CurrentSkin() const {
    return _mSkinModal.Get();
}
PromotionSkinModal* PlayShopSceneDirector::CurrentPromotion() const {
    return _mPromotionSkinModal.Get();
}
PresentBoxGaugeModal* PlayShopSceneDirector::CurrentGauge() const {
    return _mPresentBoxGaugeModal.Get();
}
PresentBoxModal* PlayShopSceneDirector::CurrentPresentBox() const {
    return _mPresentBoxModal.Get();
}

void PlayShopSceneDirector::VisitHandles(engine::HandleVisitor& v) {
    PaxBaseSceneDirector::VisitHandles(v);
    v(_mBonusRoomObject, _mKeyPositionTransform, _mLockPositionTransform, _mPlayUiContainer,
      _mClearParticles, _mSideCamera, _mGuideVerticalController, _mGuideHorizontalController,
      _mSubCameraCanvas, _mBtnBreakObject, _mOrderPopupTextController, _mTrapModal);
}

void PlayShopSceneDirector::OnStart() {
    PaxBaseSceneDirector::OnStart();
    engine::Engine& e = GetEngine();
    _mStageCreator = e.FindObjectOfType<StageCreator>();
    _mHumanCreator = e.FindObjectOfType<HumanCreator>();
    _mBoxCreator = e.FindObjectOfType<BoxCreator>();
    _mKeyCreator = e.FindObjectOfType<KeyCreator>();
    _mLockCreator = e.FindObjectOfType<LockCreator>();
    _mModalTemplateManager = e.FindObjectOfType<PaxLib::ModalTemplateManager>();
    _mPlayHeaderController = e.FindObjectOfType<PlayHeaderController>();
    _mPlayFooterController = e.FindObjectOfType<PaxLib::PlayFooterController>();
    _mSideCameraController = e.FindObjectOfType<SideCameraController>();
    _mProgressController = e.FindObjectOfType<ProgressController>();
    _mShopController = e.FindObjectOfType<ShopController>();
    _mOwnerController = e.FindObjectOfType<OwnerController>();
    SetStatus(kPlayStatus::Prepare);
}

void PlayShopSceneDirector::SetStatus(kPlayStatus status) {
    if (status == _mCurrentPlayStatus) return;
    _mCurrentPlayStatus = status;
    switch (status) {
        case kPlayStatus::Prepare:
            OnChangeStatusToPrepare();
            break;
        case kPlayStatus::Title:
            OnChangeStatusToTitle();
            break;
        case kPlayStatus::WillPlay:
            OnChangeStatusToWillPlay();
            break;
        case kPlayStatus::Playing:
            OnChangeStatusToPlaying();
            break;
        case kPlayStatus::WillClear:
            OnChangeStatusToWillClear();
            break;
        case kPlayStatus::Clear:
            OnChangeStatusToClear();
            break;
        case kPlayStatus::WillGameOver:
            OnChangeStatusToWillGameOver();
            break;
        default:
            break;
    }
}

void PlayShopSceneDirector::SendPlayEvent(const std::string& name) {
    PaxLib::AnalyticsManager::Instance().SendEvent(name, _mDefaultAnalyticsKeys,
                                                   _mDefaultAnalyticeValues);
}

void PlayShopSceneDirector::SendPlayEvent(const std::string& name, std::vector<std::string> keys,
                                          std::vector<AnalyticsValue> values) {
    keys.insert(keys.begin(), _mDefaultAnalyticsKeys.begin(), _mDefaultAnalyticsKeys.end());
    values.insert(values.begin(), _mDefaultAnalyticeValues.begin(), _mDefaultAnalyticeValues.end());
    PaxLib::AnalyticsManager::Instance().SendEvent(name, keys, values);
}

void PlayShopSceneDirector::SendWatchReward(AnalyticsParamValue::RawardType type) {
    SendPlayEvent(std::string(AnalyticsEventKey::WatchReward),
                  {std::string(AnalyticsParamKey::Type)},
                  {AnalyticsValue(AnalyticsParamValue::RawardTypeName(type))});
}

void PlayShopSceneDirector::CountUpHeaderCoins() {
    // A hidden header (the title and the offers hide it) cannot run its count-up; it takes the
    // balance at once, so that it shows the right one when play brings it back.
    if (auto* h = _mPlayHeaderController.Get())
        h->SetHasCoin(UserDataHelper::GetHasCoin(), h->Owner().ActiveInHierarchy());
}

void PlayShopSceneDirector::OnChangeStatusToPrepare() {
    FAIL_NULL_MSG(_mStageCreator.Get(), "the play scene has no stage creator");
    FAIL_NULL_MSG(_mTrapModal.Get(), "the play scene has no trap panel");
    FAIL_NULL_MSG(_mSideCamera.Get(), "the play scene has no side camera");
    FAIL_NULL_MSG(_mKeyPositionTransform.Get(), "the play scene has no key anchor");
    FAIL_NULL_MSG(_mLockPositionTransform.Get(), "the play scene has no lock anchor");
    _mTrapModal->Hide();
    AdjustGameCameraSize(*_mSideCamera);
    SceneObjectExtensions::RemoveAllChildren(*_mKeyPositionTransform);
    SceneObjectExtensions::RemoveAllChildren(*_mLockPositionTransform);

    PlayingDataManager& pdm = PlayingDataManager::Instance();
    RemoteSettingsManager& remote = RemoteSettingsManager::Instance();
    _mDefaultAnalyticsKeys = {
        std::string(AnalyticsParamKey::StageNo), std::string(AnalyticsParamKey::TestName),
        std::string(AnalyticsParamKey::TestType), std::string(AnalyticsParamKey::Version)};
    _mDefaultAnalyticeValues = {AnalyticsValue(pdm.StageNo()), AnalyticsValue(remote.GetTestName()),
                                AnalyticsValue(remote.GetTestType()),
                                AnalyticsValue(engine::Application::Version())};
    _mPlayingData.emplace(pdm.StageNo());
    FAIL_NULL_MSG(_mPlayHeaderController.Get(), "the play scene has no header");
    _mPlayHeaderController->SetStageNo(_mPlayingData->StageNo);
    _mPlayHeaderController->SetHasCoin(UserDataHelper::GetHasCoin(), false);
    _mPlayingData->Stage = _mStageCreator->Create(_mPlayingData->StageNo);
    FAIL_NULL_MSG(_mProgressController.Get(), "the play scene has no progress bar");
    _mProgressController->Setup(_mPlayingData->Stage.CustomerCount());

    // The object set as horizontal becomes the visible swipe guide and the vertical one the
    // silent one-second timer; then the references change places.
    FAIL_NULL_MSG(_mGuideVerticalController.Get(), "the play scene has no vertical guide");
    FAIL_NULL_MSG(_mGuideHorizontalController.Get(), "the play scene has no horizontal guide");
    _mGuideVerticalController->Setup(false);
    _mGuideHorizontalController->Setup(true);
    _mGuideHorizontalController->HiddenChild();
    std::swap(_mGuideVerticalController, _mGuideHorizontalController);

    if (engine::Application::IsDevelopmentBuild()) WireDebugButtons();

    FAIL_NULL_MSG(_mBtnBreakObject.Get(), "the play scene has no break button");
    FAIL_NULL_MSG(_mOrderPopupTextController.Get(), "the play scene has no order bubble");
    _mBtnBreakObject->SetActive(false);
    _mGuideVerticalController->Hide();
    _mGuideHorizontalController->Hide();
    _mOrderPopupTextController->Hide();

    auto* cameraPlaces =
        _mCamera ? _mCamera->GetComponent<PaxLib::CameraPositionController>() : nullptr;
    if (_mCamera) _mStartCameraPosition = _mFinishCameraPosition = _mCamera->GetNode().Position();
    if (pdm.NeedShowLogo()) {
        if (cameraPlaces) cameraPlaces->MoveImmediately(static_cast<int>(kCameraPostion::Title));
        SetStatus(kPlayStatus::Title);
    } else {
        if (cameraPlaces) cameraPlaces->MoveImmediately(static_cast<int>(kCameraPostion::Play));
        FAIL_NULL_MSG(_mSideCameraController.Get(), "the play scene has no side view");
        _mSideCameraController->Hide(false);
        BehaviourExtensions::CallAfter(*this, kNoTitleDelay,
                                       [this] { SetStatus(kPlayStatus::WillPlay); });
    }
}

void PlayShopSceneDirector::OnChangeStatusToTitle() {
    ShowPlayHud(false);
    FAIL_NULL_MSG(_mSideCameraController.Get(), "the play scene has no side view");
    _mSideCameraController->Hide(false);
    FAIL_NULL_MSG(_mModalTemplateManager.Get(), "the play scene has no modal templates");
    engine::SceneObject* modal =
        _mModalTemplateManager->Create(AppData::kModalType::Title, _mContainerModalFieldObj.Get());
    TitleModal* title = modal != nullptr ? modal->GetComponent<TitleModal>() : nullptr;
    FAIL_NULL_MSG(title, "the title modal could not be made");
    _mTitleModal = title;
    title->OnStart += [this] { OnTitleStart(); };
    title->OnSkin += [this] { ShowSkinModal([this] { ReenableTitle(); }); };
    title->Show();
    // A present box left open by a kill or a quit comes back over the title as it was. The title
    // waits out of sight until the box closes (its sign and buttons would show through the box's
    // dim), then pops in again.
    if (!UserDataHelper::GetOpenPresentBox().empty()) {
        title->Owner().SetActive(false);
        ShowPresentBoxModal(
            [this] {
                if (auto* m = _mPresentBoxModal.Get()) GetEngine().Destroy(m->Owner());
                _mPresentBoxModal.Reset();
                if (auto* t = _mTitleModal.Get()) {
                    t->Owner().SetActive(true);
                    t->Show();
                }
                ReenableTitle();
            },
            true);
    }
    PlayingDataManager& pdm = PlayingDataManager::Instance();
    if (pdm.NeedShowSkinModal) {
        pdm.NeedShowSkinModal = false;
        ShowSkinModal([this] { ReenableTitle(); }, std::exchange(pdm.SkinModalFocus, std::nullopt));
    }
}

// After the skin screen closes: the title takes taps again and redraws its badge. The title may
// already have gone.
void PlayShopSceneDirector::ReenableTitle() {
    if (auto* t = _mTitleModal.Get()) {
        t->CanUserInteractionEnabled();
        t->RedrawBatch();
    }
}

void PlayShopSceneDirector::OnTitleStart() {
    FAIL_NULL_MSG(_mTitleModal.Get(), "the title started without its modal");
    _mTitleModal->Hide(nullptr);
    SetStatus(kPlayStatus::PlayingCantTouch);
    auto* places = _mCamera ? _mCamera->GetComponent<PaxLib::CameraPositionController>() : nullptr;
    if (places == nullptr) {
        SetStatus(kPlayStatus::WillPlay);
        return;
    }
    places->Move(static_cast<int>(kCameraPostion::Play), kTitleCameraSeconds,
                 [this] { SetStatus(kPlayStatus::WillPlay); });
}

void PlayShopSceneDirector::OnChangeStatusToWillPlay() {
    // The last customer's key and lock, if any, go before the next customer comes in.
    if (auto* k = _mKeyController.Get()) GetEngine().Destroy(k->Owner());
    if (auto* l = _mLockController.Get()) GetEngine().Destroy(l->Owner());
    _mPlayingData->Start();
    ShowPlayHud(true);

    if (!_mPlayingData->AlreadySendStartEvent) {
        _mPlayingData->AlreadySendStartEvent = true;
        const int stageNo = _mPlayingData->StageNo;
        if (UserDataHelper::IsFirstPlay(stageNo)) {
            SendPlayEvent(std::string(AnalyticsEventKey::LevelStart));
            for (int index : kAttributionStageIndices)
                if (stageNo - 1 == index)
                    PaxLib::AttributionManager::Instance().SendEvent(
                        AnalyticsEventKey::LevelStartWithStageIndex(stageNo));
            UserDataHelper::AlreadyPlay(stageNo);
        }
        SendPlayEvent(std::string(AnalyticsEventKey::GameStart));
        PaxLib::AnalyticsManager::Instance().StartGame(stageNo);
    }

    StartRoutine(ServeCustomer());
}

// Each step waits for the end of the one before through its callback and goes on inside it, so
// the steps run in the same frames and phases as the callbacks they stand for.
engine::Routine PlayShopSceneDirector::ServeCustomer() {
    FAIL_NULL_CO_MSG(_mShopController.Get(), "the play scene has no shop");
    FAIL_NULL_CO_MSG(_mOwnerController.Get(), "the play scene has no owner");
    FAIL_NULL_CO_MSG(_mSideCameraController.Get(), "the play scene has no side view");
    FAIL_NULL_CO_MSG(_mHumanCreator.Get(), "the play scene has no customer creator");
    FAIL_NULL_CO_MSG(_mBoxCreator.Get(), "the play scene has no box creator");

    if (engine::SceneObject* customer = _mHumanCreator->Create())
        _mShopController->AddCustomer(*customer);
    co_await engine::WhenCalled{[this](auto done) { _mShopController->EnterCustomer(done); }};

    engine::SceneObject& box = _mBoxCreator->Create();
    _mDoorController = box.GetComponent<DoorController>();
    PrepareKeyAndLock();
    _mOrderPopupTextController->Show();
    co_await engine::WhenCalled{[this, &box](auto done) { _mShopController->PutBox(box, done); }};

    co_await engine::WhenCalled{[this](auto done) { _mOwnerController->UnlockAnimation(done); }};
    co_await engine::WhenCalled{
        [this](auto done) { BehaviourExtensions::CallAfter(*this, kOwnerToSideCamera, done); }};
    co_await engine::WhenCalled{[this](auto done) { _mSideCameraController->Show(true, done); }};

    _mOrderPopupTextController->Hide();
    SetStatus(kPlayStatus::Playing);
}

void PlayShopSceneDirector::OnChangeStatusToPlaying() {
    ShowPlayHud(true);
    FAIL_NULL_MSG(_mPlayUiContainer.Get(), "the play scene has no play controls");
    _mPlayUiContainer->SetActive(true);
}

void PlayShopSceneDirector::ShowPlayHud(bool show) {
    FAIL_NULL_MSG(_mPlayHeaderController.Get(), "the play scene has no header");
    FAIL_NULL_MSG(_mPlayFooterController.Get(), "the play scene has no footer");
    _mPlayHeaderController->Owner().SetActive(show);
    _mPlayFooterController->Owner().SetActive(show);
}

void PlayShopSceneDirector::PrepareKeyAndLock() {
    const SubStageData sub = _mPlayingData->Stage.GetSubStage(_mSubStageIndex);
    FAIL_NULL_MSG(_mKeyCreator.Get(), "the play scene has no key creator");
    FAIL_NULL_MSG(_mLockCreator.Get(), "the play scene has no lock creator");

    engine::SceneObject& keyObject = _mKeyCreator->Create();
    keyObject.SetParent(_mKeyPositionTransform.Get(), false);
    _mKeyController = keyObject.GetComponent<KeyController>();

    engine::SceneObject& lockObject = _mLockCreator->Create();
    lockObject.SetParent(_mLockPositionTransform.Get(), false);
    _mLockController = lockObject.GetComponent<LockController>();
    FAIL_NULL_MSG(_mKeyController.Get(), "the key template has no key controller");
    FAIL_NULL_MSG(_mLockController.Get(), "the lock template has no lock controller");

    // The door is optional: without a box the key has no copy in a keyhole.
    LockController& lock = *_mLockController;
    SetLookControllerDelegate(lock);
    PairKeyAndLock(*_mKeyController, lock,
                   {.pinCount = sub.PinCount,
                    .keyPartCount = sub.KeyPartCount,
                    .door = _mDoorController.Get()});
}

void PlayShopSceneDirector::SetLookControllerDelegate(LockController& lock) {
    engine::Handle<LockController> handle(lock);
    lock.delegateWillOpen += [this] {
        SetStatus(kPlayStatus::PlayingCantTouch);
        SoundManager::PlaySe(kSoundEffect::Shot);
    };
    lock.delegateWillForceOpen += [this] {
        PaxLib::VibeHelper::Error();
        FAIL_NULL_MSG(_mSideCameraController.Get(), "the play scene has no side view");
        _mSideCameraController->ShakeHeavy();
    };
    lock.delegateDidOpenHalf += [this] { WillUnlock(); };
    // The lock raises these itself, so it is still there when they run.
    lock.delegateWillOpenLatterHalf += [this, handle] {
        FAIL_NULL_MSG(handle.Get(), "a lock that is gone turned back");
        WillOpenLatterHalf(*handle);
    };
    lock.delegateDidOpen += [this, handle] {
        FAIL_NULL_MSG(handle.Get(), "a lock that is gone opened");
        DidOpen(*handle);
    };
    lock.delegateOnCorrectPin += [this] {
        PaxLib::VibeHelper::Midium();
        SoundManager::PlauSeHit();
        FAIL_NULL_MSG(_mSideCameraController.Get(), "the play scene has no side view");
        _mSideCameraController->Shake();
    };
    lock.delegateOnCorrectAll += [this] { OnCorrectAll(); };
    lock.delegateOnIncorrect += [this, handle](bool near) {
        FAIL_NULL_MSG(handle.Get(), "a lock that is gone reported a wrong position");
        OnIncorrect(*handle, near);
    };
}

void PlayShopSceneDirector::OnCorrectAll() {
    FAIL_NULL_MSG(_mKeyController.Get(), "all pins are correct without a key");
    FAIL_NULL_MSG(_mLockController.Get(), "all pins are correct without a lock");
    _mBtnBreakObject->SetActive(false);
    _mKeyController->CanOpen(true);
    _mGuideVerticalController->Hide();
    // The key may be gone when the guide's second has run out.
    _mGuideHorizontalController->Show(kAutoOpenDelay, [this] {
        if (auto* k = _mKeyController.Get()) {
            k->FixPosition();
            k->AutoOpen();
        }
    });
    _mLockController->Correct();
}

void PlayShopSceneDirector::OnIncorrect(LockController& lock, bool near) {
    if (_mCurrentPlayStatus == kPlayStatus::Playing) {
        _mBtnBreakObject->SetActive(_mPlayingData->NeedShowBtnBreak() || near);
        _mGuideVerticalController->Show();
    } else {
        _mBtnBreakObject->SetActive(false);
        _mGuideVerticalController->Hide();
    }
    FAIL_NULL_MSG(_mKeyController.Get(), "a lock reported a wrong position without a key");
    _mKeyController->CanOpen(false);
    _mGuideHorizontalController->Hide();
    lock.Incorrect();
}

void PlayShopSceneDirector::WillUnlock() {
    _mProgressController->On(_mSubStageIndex);
    if (auto* d = _mDoorController.Get()) d->Unlock();
}

void PlayShopSceneDirector::WillOpenLatterHalf(LockController&) {
    FAIL_NULL_MSG(_mSideCameraController.Get(), "the play scene has no side view");
    _mSideCameraController->Hide(false);
}

void PlayShopSceneDirector::DidOpen(LockController&) {
    FAIL_NULL_MSG(_mOwnerController.Get(), "the play scene has no owner");
    _mOwnerController->UnlockedAnimation();
    if (auto* d = _mDoorController.Get(); d != nullptr && _mKeyController)
        _mKeyController->SetVisualizeKeyParent(d->CylinderObject()->Parent());
    _mIsTouching = false;
    ++_mSubStageIndex;
    StartRoutine(SeeCustomerOut());
}

// As ServeCustomer: each step goes on inside the callback of the one before.
engine::Routine PlayShopSceneDirector::SeeCustomerOut() {
    if (DoorController* door = _mDoorController.Get()) {
        SoundManager::PlaySe(kSoundEffect::Door);
        co_await engine::WhenCalled{[door](auto done) { door->Open(done); }};
    }

    const bool usedBreak = _mPlayingData->UseBreakNow;
    const int index = usedBreak ? ListExtensions::RandomOne(AppData::BadEmoji)
                                : ListExtensions::RandomOne(AppData::GoodEmoji);
    const int add = usedBreak ? AppData::EarnCoinBreak : AppData::EarnCoin;
    UserDataHelper::AddHasCoin(add);
    _mPlayingData->Coin += add;
    SoundManager::PlaySe(kSoundEffect::Coins);
    _mPlayHeaderController->SetHasCoin(UserDataHelper::GetHasCoin(), true);
    FAIL_NULL_CO_MSG(_mShopController.Get(), "the play scene has no shop");
    _mShopController->LeaveCustomer("<sprite index=" + std::to_string(index) + ">", [] {});
    _mDoorController.Reset();
    co_await engine::WhenCalled{
        [this](auto done) { BehaviourExtensions::CallAfter(*this, kDoorToNext, done); }};

    if (_mSubStageIndex >= _mPlayingData->Stage.CustomerCount()) {
        for (auto& p : _mClearParticles)
            if (auto* ps = p.Get()) ps->Play();
        SoundManager::PlaySe(kSoundEffect::Sousai);
        SetStatus(kPlayStatus::WillClear);
    } else {
        SetStatus(kPlayStatus::WillPlay);
    }
}

void PlayShopSceneDirector::DidShowTreasure() {
    if (!_mPlayingData || _mPlayingData->IsClear) return;
    SetStatus(kPlayStatus::WillClear);
}

void PlayShopSceneDirector::OnChangeStatusToWillClear() {
    SendPlayEvent(std::string(AnalyticsEventKey::LevelEnd));
    SetStatus(kPlayStatus::Clear);
}

void PlayShopSceneDirector::OnChangeStatusToWillGameOver() {
    SetStatus(kPlayStatus::GameOver);
}

void PlayShopSceneDirector::OnChangeStatusToClear() {
    ShowPlayHud(false);
    _mPlayingData->IsClear = true;
    UserDataHelper::SetIsClear(_mPlayingData->StageNo);
    const int gain =
        _mPlayingData->UseBreakCount == 0 ? AppData::EarnPercentage : AppData::EarnPercentageBreak;
    UserDataHelper::SetPresentBoxPercentage(
        std::min(_mPlayingData->BeforePresentBoxPercentage + gain, 100));
    ShowClearModal();
}

void PlayShopSceneDirector::OnClickForceClear() {
    FAIL_NULL_MSG(_mKeyController.Get(), "the break button was pressed without a key");
    _mPlayingData->UseBreakNow = true;
    _mPlayingData->UseBreakCount += 1;
    _mKeyController->CanOpen(true);
    _mGuideVerticalController->Hide();
    _mGuideHorizontalController->Hide();
    _mKeyController->FourceOpen();
    _mBtnBreakObject->SetActive(false);
}

void PlayShopSceneDirector::OnClickPause() {
    if (_mCurrentPlayStatus == kPlayStatus::Playing) SetStatus(kPlayStatus::Pause);
}

void PlayShopSceneDirector::WireDebugButtons() {
    // The header's three: the next stage, 10 000 coins, the next play mode. The footer's three
    // count their taps and do nothing more.
    if (PlayHeaderController* header = _mPlayHeaderController.Get()) {
        header->delegateOnDebugLeftClick.Add([this] {
            PlayingDataManager::Instance().PlayNextStage();
            OnClickReload_Debug();
        });
        header->delegateOnDebugCenterClick.Add([this] {
            UserDataHelper::AddHasCoin(kDebugCoins);
            if (auto* h = _mPlayHeaderController.Get())
                h->SetHasCoin(UserDataHelper::GetHasCoin(), true);
        });
        header->delegateOnDebugRightClick.Add([this] {
            PlayingDataManager::Instance().ChangePlayMode();
            OnClickReload_Debug();
        });
    }
}

void PlayShopSceneDirector::OnClickReload_Debug() {
    GetEngine().LoadScene(GetEngine().CurrentSceneName());
}

// Between customers there is no key: the touches then move nothing.
void PlayShopSceneDirector::TouchStart(engine::Vec3 pos, bool onUGUI) {
    if (_mCurrentPlayStatus != kPlayStatus::Playing || onUGUI) return;
    SetGuidesFingerDown(true);
    _mIsTouching = true;
    if (auto* k = _mKeyController.Get()) k->TouchStart(pos);
}

void PlayShopSceneDirector::TouchMove(engine::Vec3 pos, bool) {
    if (_mCurrentPlayStatus != kPlayStatus::Playing || !_mIsTouching) return;
    if (auto* k = _mKeyController.Get()) k->TouchMove(pos);
}

void PlayShopSceneDirector::TouchEnd(engine::Vec3 pos, bool) {
    if (!_mIsTouching) return;
    _mIsTouching = false;
    SetGuidesFingerDown(false);
    if (auto* k = _mKeyController.Get()) k->TouchEnd(pos);
}

void PlayShopSceneDirector::SetGuidesFingerDown(bool down) {
    for (GuideController* guide :
         {_mGuideVerticalController.Get(), _mGuideHorizontalController.Get()})
        if (guide != nullptr) guide->SetFingerDown(down);
}

void PlayShopSceneDirector::PlayNextStage() {
    const int next = _mPlayingData->StageNo + 1;
    PlayingDataManager::Instance().PlayStage(next);
    PaxLib::AdManager* ads = PaxLib::AdManager::Instance();
    if (_mPlayingData->IsWatchedReward || ads == nullptr || !ads->CanShowInterstitial()) {
        DoPlayNextStage(next);
        return;
    }
    SendPlayEvent(std::string(AnalyticsEventKey::WatchInterstitial));
    ads->delegateDidCloseInterstitial.Add([this, next](bool) { DoPlayNextStage(next); });
    ads->ShowInterstitial();
}

void PlayShopSceneDirector::DoPlayNextStage(int) {
    GetEngine().LoadScene(PlayingDataManager::Instance().GetPlaySceneName());
}

// --- Clear screen and trap panel
// ------------------------------------------------------------------

void PlayShopSceneDirector::ShowClearModal() {
    FAIL_NULL_MSG(_mModalTemplateManager.Get(), "the play scene has no modal templates");
    engine::SceneObject* modal =
        _mModalTemplateManager->Create(AppData::kModalType::Clear, _mContainerModalFieldObj.Get());
    ClearModal* clear = modal != nullptr ? modal->GetComponent<ClearModal>() : nullptr;
    FAIL_NULL_MSG(clear, "the clear modal could not be made");
    _mClearModal = clear;
    clear->OnDidShow += [this] {
        if (PaxLib::TrapManager::Instance().NeedShow(PaxLib::TrapManager::Location::Result))
            ShowTrap(static_cast<int>(PaxLib::TrapManager::Location::Result));
        else
            PaxLib::TrapManager::Instance().StartMeasurement(PaxLib::TrapManager::Location::Result);
    };
    clear->OnNext += [this] {
        StopShowTrap();
        PaxLib::TrapManager::Instance().StopMeasurement(PaxLib::TrapManager::Location::Result);
        if (auto* c = _mClearModal.Get()) {
            c->Hide(nullptr);
            GetEngine().Destroy(c->Owner());
        }
        OnClearNext();
    };
    clear->OnRewarded += [this] {
        PaxLib::TrapManager::Instance().CancelMeasurement();
        _mPlayingData->IsWatchedReward = true;
        CountUpHeaderCoins();
        SendWatchReward(AnalyticsParamValue::RawardType::Coin);
    };
    clear->SetEarnCoin(_mPlayingData->Coin);
    clear->Show();
}

void PlayShopSceneDirector::ShowTrap(int location) {
    if (!PaxLib::AdManager::NeedRectangle()) return;
    StopShowTrap();
    FAIL_NULL_MSG(_mTrapModal.Get(), "the play scene has no trap panel");
    _mTrapTimer.Start(*this, *_mTrapModal,
                      PaxLib::TrapManager::Instance().GetDelayMillSecond(
                          static_cast<PaxLib::TrapManager::Location>(location)));
}

void PlayShopSceneDirector::StopShowTrap() {
    _mTrapTimer.Stop();
}

// --- The offers after a clear
// ---------------------------------------------------------------------

void PlayShopSceneDirector::OnClearNext() {
    const bool gauge = UserDataHelper::GetPresentBoxPercentage() >= 100 ||
                       UserDataHelper::AlreadyShowPromotionSkinModal() ||
                       !SkinDataReader::CanBuy(UserDataHelper::GetHasCoin(), false);
    if (gauge)
        ShowPresentBoxGaugeModal();
    else
        ShowPromotionSkinModal();
}

void PlayShopSceneDirector::ShowPromotionSkinModal() {
    UserDataHelper::SetAlreadyShowPromotionSkinModal();
    auto* modal = _mModalTemplateManager->CreateModal<PromotionSkinModal>(
        AppData::kModalType::PromotionSkin, _mContainerModalFieldObj.Get());
    if (modal == nullptr) {
        ShowPresentBoxGaugeModal();
        return;
    }
    _mPromotionSkinModal = modal;
    std::optional<std::pair<kSkinType, int32_t>> offered;
    if (const auto skin = SkinDataReader::GetCanBuySkinData(UserDataHelper::GetHasCoin(), false))
        offered = std::make_pair(skin->Type, skin->Id);
    modal->OnBuy += [this, offered] {
        PlayingDataManager::Instance().NeedShowSkinModal = true;
        PlayingDataManager::Instance().SkinModalFocus = offered;
        _mPlayingData->IsWatchedReward = true;
        PlayNextStage();
    };
    modal->OnNotNow += [this] {
        if (auto* m = _mPromotionSkinModal.Get()) GetEngine().Destroy(m->Owner());
        _mPromotionSkinModal.Reset();
        ShowPresentBoxGaugeModal();
    };
    if (const auto skin = SkinDataReader::GetCanBuySkinData(UserDataHelper::GetHasCoin(), false))
        modal->SetSkinData(*skin);
    modal->Show();
}

void PlayShopSceneDirector::ShowPresentBoxGaugeModal() {
    std::function<void()> next = [this] { PlayNextStage(); };
    auto* modal = _mModalTemplateManager->CreateModal<PresentBoxGaugeModal>(
        AppData::kModalType::PresentBoxGauge, _mContainerModalFieldObj.Get());
    if (modal == nullptr) {
        next();
        return;
    }
    _mPresentBoxGaugeModal = modal;
    modal->OnNext += next;
    modal->OnOpen += [this, next] {
        // The box is recorded first; the gauge reset saves the two together.
        ShowPresentBoxModal(next);
        UserDataHelper::SetPresentBoxPercentage(0);
        if (auto* m = _mPresentBoxGaugeModal.Get()) GetEngine().Destroy(m->Owner());
        _mPresentBoxGaugeModal.Reset();
    };
    modal->SetPercentage(_mPlayingData->BeforePresentBoxPercentage,
                         UserDataHelper::GetPresentBoxPercentage());
    modal->Show();
}

void PlayShopSceneDirector::ShowPresentBoxModal(std::function<void()> callbackNext) {
    ShowPresentBoxModal(std::move(callbackNext), false);
}

void PlayShopSceneDirector::ShowPresentBoxModal(std::function<void()> callbackNext, bool resume) {
    auto* modal = _mModalTemplateManager->CreateModal<PresentBoxModal>(
        AppData::kModalType::PresentBox, _mContainerModalFieldObj.Get());
    if (modal == nullptr) {
        if (callbackNext) callbackNext();
        return;
    }
    if (resume) {
        if (!modal->Resume()) {
            // A record that is no box of this screen cannot be shown; it is dropped, never
            // replaced by a fresh box.
            engine::Log::Warn("present box: the stored open box cannot be read; it is dropped");
            UserDataHelper::ClearOpenPresentBox();
            GetEngine().Destroy(modal->Owner());
            if (callbackNext) callbackNext();
            return;
        }
    } else {
        modal->Prepare();
    }
    _mPresentBoxModal = modal;
    modal->OnClose += [callbackNext] {
        if (callbackNext) callbackNext();
    };
    modal->OnAddCoin += [this](const UISkinArgs*) { CountUpHeaderCoins(); };
    modal->OnUnlockSkin += [this](const UISkinArgs& e) {
        SendUnlockSkinEvent(e.Data);
        SendChangeSkinEvent(e.Data);
    };
    modal->OnRewarded += [this] {
        _mPlayingData->IsWatchedReward = true;
        SendWatchReward(AnalyticsParamValue::RawardType::Present_Box);
    };
    modal->Show();
}

void PlayShopSceneDirector::ShowSkinModal(std::function<void()> callback,
                                          std::optional<std::pair<kSkinType, int32_t>> focus) {
    auto* modal = _mModalTemplateManager->CreateModal<SkinModal>(AppData::kModalType::Skin,
                                                                 _mContainerModalFieldObj.Get());
    if (modal == nullptr) {
        if (callback) callback();
        return;
    }
    if (focus) modal->FocusOn(focus->first, focus->second);
    _mSkinModal = modal;
    modal->OnRewarded += [this] {
        _mPlayingData->IsWatchedReward = true;
        SendWatchReward(AnalyticsParamValue::RawardType::Skin);
    };
    modal->OnCoinRewarded += [this] {
        CountUpHeaderCoins();
        SendWatchReward(AnalyticsParamValue::RawardType::CoinFromSkinModal);
    };
    modal->OnUseCoin += [this] { CountUpHeaderCoins(); };
    modal->OnUnlockSkin += [this](const UISkinArgs& e) { SendUnlockSkinEvent(e.Data); };
    modal->OnChangeSkin += [this](const UISkinArgs& e) {
        SendChangeSkinEvent(e.Data);
        if (e.Data.IsOwnerSkin()) {
            if (auto* o = _mOwnerController.Get()) o->SetSkin(e.Data);
        } else if (e.Data.IsShopSkin()) {
            if (auto* s = _mShopController.Get()) s->SetSkin(e.Data);
        }
    };
    modal->OnClose += [this, callback] {
        if (auto* m = _mSkinModal.Get()) m->Hide(callback);
    };
    modal->Show();
}

void PlayShopSceneDirector::SendUnlockSkinEvent(const SkinData& skinData) {
    const std::string type = SkinTypeLowerName(skinData.Type);
    SendPlayEvent(std::string(AnalyticsEventKey::GetSkin),
                  {std::string(AnalyticsParamKey::Type), std::string(AnalyticsParamKey::TypeTimes),
                   std::string(AnalyticsParamKey::UnlockType),
                   std::string(AnalyticsParamKey::UnlockTypeTimes),
                   std::string(AnalyticsParamKey::NameAtThatTime)},
                  {AnalyticsValue(type),
                   AnalyticsValue(SkinDataReader::CountSkinTypeWhereStatus(skinData.Type,
                                                                           kSkinStatus::Unlock, 1)),
                   AnalyticsValue(SkinUnlockTypeLowerName(skinData.UnlockType)),
                   AnalyticsValue(SkinDataReader::CountUnlockTypeWhereStatus(
                       skinData.UnlockType, kSkinStatus::Unlock, 1)),
                   AnalyticsValue(type + "_" + std::to_string(skinData.Id))});
}

void PlayShopSceneDirector::SendChangeSkinEvent(const SkinData& skinData) {
    SendPlayEvent(
        std::string(AnalyticsEventKey::UseSkin), {std::string(AnalyticsParamKey::Name)},
        {AnalyticsValue(SkinTypeLowerName(skinData.Type) + "_" + std::to_string(skinData.Id))});
}
