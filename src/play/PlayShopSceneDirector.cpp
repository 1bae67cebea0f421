#include "play/PlayShopSceneDirector.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "ads/TrapManager.h"
#include "analytics/AnalyticsKeys.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AttributionManager.h"
#include "app/PlayingDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "lockkey/BoxCreator.h"
#include "lockkey/DoorController.h"
#include "lockkey/KeyController.h"
#include "lockkey/KeyCreator.h"
#include "lockkey/LockController.h"
#include "lockkey/LockCreator.h"
#include "play/ClearModal.h"
#include "play/GuideController.h"
#include "play/PlayFooterController.h"
#include "play/PlayHeaderController.h"
#include "play/PopupTextController.h"
#include "play/ProgressController.h"
#include "play/StageCreator.h"
#include "play/TitleModal.h"
#include "play/TrapModal.h"
#include "play/TrapTimer.h"
#include "progress/AppData.h"
#include "progress/UserDataHelper.h"
#include "remote/RemoteSettingsManager.h"
#include "shop/HumanCreator.h"
#include "shop/OwnerController.h"
#include "shop/ShopController.h"
#include "shop/SideCameraController.h"
#include "shop/paxlib/CameraPositionController.h"
#include "ui/ModalTemplateManager.h"
#include "ui/SoundManager.h"
#include "ui/VibeHelper.h"
#include "util/BehaviourExtensions.h"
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

void PlayShopSceneDirector::OnChangeStatusToPrepare() {
    if (auto* trap = _mTrapModal.Get()) trap->Hide();
    if (auto* side = _mSideCamera.Get()) AdjustGameCameraSize(*side);
    if (auto* k = _mKeyPositionTransform.Get()) SceneObjectExtensions::RemoveAllChildren(*k);
    if (auto* l = _mLockPositionTransform.Get()) SceneObjectExtensions::RemoveAllChildren(*l);

    PlayingDataManager& pdm = PlayingDataManager::Instance();
    RemoteSettingsManager& remote = RemoteSettingsManager::Instance();
    _mDefaultAnalyticsKeys = {
        std::string(AnalyticsParamKey::StageNo), std::string(AnalyticsParamKey::TestName),
        std::string(AnalyticsParamKey::TestType), std::string(AnalyticsParamKey::Version)};
    _mDefaultAnalyticeValues = {AnalyticsValue(pdm.StageNo()), AnalyticsValue(remote.GetTestName()),
                                AnalyticsValue(remote.GetTestType()),
                                AnalyticsValue(engine::Application::Version())};
    _mPlayingData.emplace(pdm.StageNo());
    if (auto* header = _mPlayHeaderController.Get()) {
        header->SetStageNo(_mPlayingData->StageNo);
        header->SetHasCoin(UserDataHelper::GetHasCoin(), false);
    }
    _mPlayingData->Stage = _mStageCreator->Create(_mPlayingData->StageNo);
    if (auto* progress = _mProgressController.Get())
        progress->Setup(_mPlayingData->Stage.CustomerCount());

    // The object set as horizontal becomes the visible swipe guide and the vertical one the
    // silent one-second timer; then the references change places.
    if (auto* v = _mGuideVerticalController.Get()) v->Setup(false);
    if (auto* h = _mGuideHorizontalController.Get()) {
        h->Setup(true);
        h->HiddenChild();
    }
    std::swap(_mGuideVerticalController, _mGuideHorizontalController);

    if (engine::Application::IsDevelopmentBuild()) WireDebugButtons();

    if (auto* b = _mBtnBreakObject.Get()) b->SetActive(false);
    if (auto* g = _mGuideVerticalController.Get()) g->Hide();
    if (auto* g = _mGuideHorizontalController.Get()) g->Hide();
    if (auto* o = _mOrderPopupTextController.Get()) o->Hide();

    auto* cameraPlaces =
        _mCamera ? _mCamera->GetComponent<PaxLib::CameraPositionController>() : nullptr;
    if (_mCamera) _mStartCameraPosition = _mFinishCameraPosition = _mCamera->GetNode().Position();
    if (pdm.NeedShowLogo()) {
        if (cameraPlaces) cameraPlaces->MoveImmediately(static_cast<int>(kCameraPostion::Title));
        SetStatus(kPlayStatus::Title);
    } else {
        if (cameraPlaces) cameraPlaces->MoveImmediately(static_cast<int>(kCameraPostion::Play));
        if (auto* side = _mSideCameraController.Get()) side->Hide(false);
        BehaviourExtensions::CallAfter(*this, kNoTitleDelay,
                                       [this] { SetStatus(kPlayStatus::WillPlay); });
    }
}

void PlayShopSceneDirector::OnChangeStatusToTitle() {
    if (auto* h = _mPlayHeaderController.Get()) h->Owner().SetActive(false);
    if (auto* f = _mPlayFooterController.Get()) f->Owner().SetActive(false);
    if (auto* side = _mSideCameraController.Get()) side->Hide(false);
    engine::SceneObject* modal =
        _mModalTemplateManager->Create(AppData::kModalType::Title, _mContainerModalFieldObj.Get());
    TitleModal* title = modal != nullptr ? modal->GetComponent<TitleModal>() : nullptr;
    if (title == nullptr) return;
    _mTitleModal = title;
    title->OnStart += [this] { OnTitleStart(); };
    title->OnSkin += [this] { ShowSkinModal([this] { ReenableTitle(); }); };
    title->Show();
    PlayingDataManager& pdm = PlayingDataManager::Instance();
    if (pdm.NeedShowSkinModal) {
        pdm.NeedShowSkinModal = false;
        ShowSkinModal([this] { ReenableTitle(); });
    }
}

// After the skin screen closes: the title takes taps again and redraws its badge.
void PlayShopSceneDirector::ReenableTitle() {
    if (auto* t = _mTitleModal.Get()) {
        t->CanUserInteractionEnabled();
        t->RedrawBatch();
    }
}

void PlayShopSceneDirector::ShowSkinModal(std::function<void()> callback) {
    // The skin screen arrives with its own issue; until then it closes at once.
    if (callback) callback();
}

void PlayShopSceneDirector::OnTitleStart() {
    if (auto* t = _mTitleModal.Get()) t->Hide(nullptr);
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
    if (auto* k = _mKeyController.Get()) GetEngine().Destroy(k->Owner());
    if (auto* l = _mLockController.Get()) GetEngine().Destroy(l->Owner());
    _mPlayingData->Start();
    if (auto* h = _mPlayHeaderController.Get()) h->Owner().SetActive(true);
    if (auto* f = _mPlayFooterController.Get()) f->Owner().SetActive(true);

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

    if (engine::SceneObject* customer = _mHumanCreator->Create())
        _mShopController->AddCustomer(*customer);
    _mShopController->EnterCustomer([this] {
        engine::SceneObject& box = _mBoxCreator->Create();
        _mDoorController = box.GetComponent<DoorController>();
        PrepareKeyAndLock();
        if (auto* o = _mOrderPopupTextController.Get()) o->Show();
        _mShopController->PutBox(box, [this] {
            _mOwnerController->UnlockAnimation([this] {
                BehaviourExtensions::CallAfter(*this, kOwnerToSideCamera, [this] {
                    _mSideCameraController->Show(true, [this] {
                        if (auto* o = _mOrderPopupTextController.Get()) o->Hide();
                        SetStatus(kPlayStatus::Playing);
                    });
                });
            });
        });
    });
}

void PlayShopSceneDirector::OnChangeStatusToPlaying() {
    if (auto* h = _mPlayHeaderController.Get()) h->Owner().SetActive(true);
    if (auto* f = _mPlayFooterController.Get()) f->Owner().SetActive(true);
    if (auto* ui = _mPlayUiContainer.Get()) ui->SetActive(true);
}

void PlayShopSceneDirector::PrepareKeyAndLock() {
    const SubStageData sub = _mPlayingData->Stage.GetSubStage(_mSubStageIndex);

    engine::SceneObject& keyObject = _mKeyCreator->Create();
    keyObject.SetParent(_mKeyPositionTransform.Get(), false);
    _mKeyController = keyObject.GetComponent<KeyController>();

    engine::SceneObject& lockObject = _mLockCreator->Create();
    lockObject.SetParent(_mLockPositionTransform.Get(), false);
    _mLockController = lockObject.GetComponent<LockController>();

    LockController& lock = *_mLockController;
    KeyController& key = *_mKeyController;
    SetLookControllerDelegate(lock);
    lock.Setup(sub.PinCount);
    DoorController* door = _mDoorController.Get();
    key.Setup(sub.KeyPartCount, lock, door != nullptr ? door->HoleObject() : nullptr, false);
    if (door != nullptr && door->GetCylinderController() != nullptr)
        key.CreateVisualizeKey(*door->GetCylinderController());
    key.MoveCorrectPosition();
    lock.SetKeyController(key);
    key.MoveStartPosition();
}

void PlayShopSceneDirector::SetLookControllerDelegate(LockController& lock) {
    engine::Handle<LockController> handle(lock);
    lock.delegateWillOpen += [this] {
        SetStatus(kPlayStatus::PlayingCantTouch);
        SoundManager::PlaySe(kSoundEffect::Shot);
    };
    lock.delegateWillForceOpen += [this] {
        PaxLib::VibeHelper::Error();
        if (auto* s = _mSideCameraController.Get()) s->ShakeHeavy();
    };
    lock.delegateDidOpenHalf += [this] { WillUnlock(); };
    lock.delegateWillOpenLatterHalf += [this, handle] {
        if (auto* l = handle.Get()) WillOpenLatterHalf(*l);
    };
    lock.delegateDidOpen += [this, handle] {
        if (auto* l = handle.Get()) DidOpen(*l);
    };
    lock.delegateOnCorrectPin += [this] {
        PaxLib::VibeHelper::Midium();
        SoundManager::PlauSeHit();
        if (auto* s = _mSideCameraController.Get()) s->Shake();
    };
    lock.delegateOnCorrectAll += [this] { OnCorrectAll(); };
    lock.delegateOnIncorrect += [this, handle](bool near) {
        if (auto* l = handle.Get()) OnIncorrect(*l, near);
    };
}

void PlayShopSceneDirector::OnCorrectAll() {
    if (auto* b = _mBtnBreakObject.Get()) b->SetActive(false);
    _mKeyController->CanOpen(true);
    if (auto* g = _mGuideVerticalController.Get()) g->Hide();
    if (auto* g = _mGuideHorizontalController.Get())
        g->Show(kAutoOpenDelay, [this] {
            if (auto* k = _mKeyController.Get()) {
                k->FixPosition();
                k->AutoOpen();
            }
        });
    _mLockController->Correct();
}

void PlayShopSceneDirector::OnIncorrect(LockController& lock, bool near) {
    if (_mCurrentPlayStatus == kPlayStatus::Playing) {
        if (auto* b = _mBtnBreakObject.Get())
            b->SetActive(_mPlayingData->NeedShowBtnBreak() || near);
        if (auto* g = _mGuideVerticalController.Get()) g->Show();
    } else {
        if (auto* b = _mBtnBreakObject.Get()) b->SetActive(false);
        if (auto* g = _mGuideVerticalController.Get()) g->Hide();
    }
    if (auto* k = _mKeyController.Get()) k->CanOpen(false);
    if (auto* g = _mGuideHorizontalController.Get()) g->Hide();
    lock.Incorrect();
}

void PlayShopSceneDirector::WillUnlock() {
    if (auto* p = _mProgressController.Get()) p->On(_mSubStageIndex);
    if (auto* d = _mDoorController.Get()) d->Unlock();
}

void PlayShopSceneDirector::WillOpenLatterHalf(LockController&) {
    if (auto* s = _mSideCameraController.Get()) s->Hide(false);
}

void PlayShopSceneDirector::DidOpen(LockController&) {
    if (auto* o = _mOwnerController.Get()) o->UnlockedAnimation();
    if (auto* d = _mDoorController.Get(); d != nullptr && _mKeyController)
        _mKeyController->SetVisualizeKeyParent(d->CylinderObject()->Parent());
    OpenDoor();
}

void PlayShopSceneDirector::OpenDoor() {
    _mIsTouching = false;
    ++_mSubStageIndex;
    DoorController* door = _mDoorController.Get();
    auto afterOpen = [this] {
        const bool usedBreak = _mPlayingData->UseBreakNow;
        const int index = usedBreak ? ListExtensions::RandomOne(AppData::BadEmoji)
                                    : ListExtensions::RandomOne(AppData::GoodEmoji);
        const int add = usedBreak ? AppData::EarnCoinBreak : AppData::EarnCoin;
        UserDataHelper::AddHasCoin(add);
        _mPlayingData->Coin += add;
        SoundManager::PlaySe(kSoundEffect::Coins);
        if (auto* h = _mPlayHeaderController.Get())
            h->SetHasCoin(UserDataHelper::GetHasCoin(), true);
        _mShopController->LeaveCustomer("<sprite index=" + std::to_string(index) + ">", [] {});
        BehaviourExtensions::CallAfter(*this, kDoorToNext, [this] {
            if (_mSubStageIndex >= _mPlayingData->Stage.CustomerCount()) {
                for (auto& p : _mClearParticles)
                    if (auto* ps = p.Get()) ps->Play();
                SoundManager::PlaySe(kSoundEffect::Sousai);
                SetStatus(kPlayStatus::WillClear);
            } else {
                SetStatus(kPlayStatus::WillPlay);
            }
        });
        _mDoorController.Reset();
    };
    if (door != nullptr) {
        SoundManager::PlaySe(kSoundEffect::Door);
        door->Open(afterOpen);
    } else {
        afterOpen();
    }
}

void PlayShopSceneDirector::OnChangeStatusToWillClear() {
    SendPlayEvent(std::string(AnalyticsEventKey::LevelEnd));
    SetStatus(kPlayStatus::Clear);
}

void PlayShopSceneDirector::OnChangeStatusToWillGameOver() {
    SetStatus(kPlayStatus::GameOver);
}

void PlayShopSceneDirector::OnChangeStatusToClear() {
    if (auto* h = _mPlayHeaderController.Get()) h->Owner().SetActive(false);
    if (auto* f = _mPlayFooterController.Get()) f->Owner().SetActive(false);
    _mPlayingData->IsClear = true;
    UserDataHelper::SetIsClear(_mPlayingData->StageNo);
    const int gain =
        _mPlayingData->UseBreakCount == 0 ? AppData::EarnPercentage : AppData::EarnPercentageBreak;
    UserDataHelper::SetPresentBoxPercentage(
        std::min(_mPlayingData->BeforePresentBoxPercentage + gain, 100));
    ShowClearModal();
}

void PlayShopSceneDirector::OnClickForceClear() {
    _mPlayingData->UseBreakNow = true;
    _mPlayingData->UseBreakCount += 1;
    _mKeyController->CanOpen(true);
    if (auto* g = _mGuideVerticalController.Get()) g->Hide();
    if (auto* g = _mGuideHorizontalController.Get()) g->Hide();
    _mKeyController->FourceOpen();
    if (auto* b = _mBtnBreakObject.Get()) b->SetActive(false);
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

void PlayShopSceneDirector::TouchStart(engine::Vec3 pos, bool onUGUI) {
    if (_mCurrentPlayStatus != kPlayStatus::Playing || onUGUI) return;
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
    if (auto* k = _mKeyController.Get()) k->TouchEnd(pos);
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
    engine::SceneObject* modal =
        _mModalTemplateManager->Create(AppData::kModalType::Clear, _mContainerModalFieldObj.Get());
    ClearModal* clear = modal != nullptr ? modal->GetComponent<ClearModal>() : nullptr;
    if (clear == nullptr) return;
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
        // The offers after a clear arrive with their own issue; the next stage starts now.
        PlayNextStage();
    };
    clear->OnRewarded += [this] {
        PaxLib::TrapManager::Instance().CancelMeasurement();
        _mPlayingData->IsWatchedReward = true;
        if (auto* h = _mPlayHeaderController.Get())
            h->SetHasCoin(UserDataHelper::GetHasCoin(), true);
        std::vector<std::string> keys = _mDefaultAnalyticsKeys;
        std::vector<AnalyticsValue> values = _mDefaultAnalyticeValues;
        keys.emplace_back(AnalyticsParamKey::Type);
        values.emplace_back(
            AnalyticsParamValue::RawardTypeName(AnalyticsParamValue::RawardType::Coin));
        PaxLib::AnalyticsManager::Instance().SendEvent(std::string(AnalyticsEventKey::WatchReward),
                                                       keys, values);
    };
    clear->SetEarnCoin(_mPlayingData->Coin);
    clear->Show();
}

void PlayShopSceneDirector::ShowTrap(int location) {
    if (!PaxLib::AdManager::NeedRectangle()) return;
    StopShowTrap();
    if (auto* trap = _mTrapModal.Get())
        _mTrapTimer.Start(*this, *trap,
                          PaxLib::TrapManager::Instance().GetDelayMillSecond(
                              static_cast<PaxLib::TrapManager::Location>(location)));
}

void PlayShopSceneDirector::StopShowTrap() {
    _mTrapTimer.Stop();
}
