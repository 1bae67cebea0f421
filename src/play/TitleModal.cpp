#include "play/TitleModal.h"

#include "engine/device/Application.h"
#include "play/PublisherSettings.h"
#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "ui/SoundManager.h"
#include "ui/VibeHelper.h"

void TitleModal::FirstFrame() {
    RedrawBatch();
    if (_mTextTapToStart)
        if (auto* animator = _mTextTapToStart->GetComponent<engine::Animator>())
            animator->SetTrigger("Blink");
}

void TitleModal::RedrawBatch() {
    const bool can = SkinDataReader::CanBuy(UserDataHelper::GetHasCoin(), true);
    if (_mBatchSkinObj) _mBatchSkinObj->SetActive(can);
    if (_mAnimationBtnSkin) {
        if (can)
            _mAnimationBtnSkin->Play();
        else
            _mAnimationBtnSkin->Stop();
    }
}

void TitleModal::OnClickStart() {
    if (!_mUserInteractionEnabled) return;
    PaxLib::VibeHelper::Selection();
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    OnStart.Invoke();
}

void TitleModal::OnClickSkin() {
    if (!_mUserInteractionEnabled) return;
    PaxLib::VibeHelper::Selection();
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    OnSkin.Invoke();
}

void TitleModal::OnClickPrivacy() {
    PaxLib::VibeHelper::Selection();
    SoundManager::PlaySeClick();
    engine::Application::OpenUrl(kPrivacyPolicyUrl);
}

void TitleModal::DidShow_FrameEvent() {
    PaxLib::AbstractModalController::DidShow_FrameEvent();
    if (RookHouseAdController* houseAd = _mRookHouseAdController.Get();
        houseAd != nullptr && !houseAd->VideoClips.empty())
        houseAd->PlayRandom();
}
