#include "play/ClearModal.h"

#include "ads/AdManager.h"

#include "base/LocalizeManager.h"
#include "engine/tween/TweenSystem.h"
#include "progress/UserDataHelper.h"
#include "ui/SoundManager.h"
#include "ui/TextExtentions.h"
#include "ui/VibeHelper.h"
#include "util/BehaviourExtensions.h"

namespace {
using PaxLib::AdManager;
}

void ClearModal::OnStart() {
    if (_mEarnCoinText) _mEarnCoinText->SetText("0");
    if (_mRewardCoinText) _mRewardCoinText->SetText("0");
    if (_mBtnReward) _mBtnReward->Owner().SetActive(false);
    if (_mBtnNoThanks) _mBtnNoThanks->SetActive(false);
}

void ClearModal::DidShow_FrameEvent() {
    AbstractModalController::DidShow_FrameEvent();
    if (AdManager* ads = AdManager::Instance())
        ads->ShowRectangle(AdManager::kRectangleLocation::Result);
    if (_mEarnCoinText) TextExtentions::NumberAnimation(*_mEarnCoinText, kCountSeconds, _mEarnCoin);
    // The buzzes belong to no object: they run out even if the modal goes first.
    engine::Sequence buzz = engine::TweenSystem::Of(*this).NewSequence();
    for (int i = 0; i < kBuzzCount; ++i)
        buzz.InsertCallback(static_cast<float>(i) * kBuzzInterval,
                            [] { PaxLib::VibeHelper::Light(); });
    if (_mRewardCoinText) _mRewardCoinText->SetText(std::to_string(_mEarnCoin * kRewardMultiplier));
    BehaviourExtensions::CallAfter(*this, kArrangeDelay, [this] { ArrangeButtons(); });
}

void ClearModal::ArrangeButtons() {
    AdManager* ads = AdManager::Instance();
    if (ads != nullptr && ads->CanShowRewarded() && _mBtnReward) {
        _mBtnReward->Owner().SetActive(true);
        if (auto* animation = _mBtnReward->GetComponent<engine::Animation>()) animation->Play();
        BehaviourExtensions::CallAfter(*this, 0, [this] {
            if (_mBtnNoThanks) _mBtnNoThanks->SetActive(true);
        });
    } else {
        DidReward();
    }
    OnDidShow.Invoke();
}

void ClearModal::DidReward() {
    if (_mBtnReward) _mBtnReward->Owner().SetActive(false);
    engine::SceneObject* next = _mBtnNoThanks.Get();
    if (next == nullptr) return;
    if (_mBtnReward) {
        engine::Vec3 p = next->GetNode().Position();
        p.y = _mBtnReward->GetNode().Position().y;
        next->GetNode().SetPosition(p);
    }
    if (auto* label = next->GetComponentInChildren<engine::Label>(true))
        label->SetText(PaxLib::Localized("clear_next"));
    next->SetActive(true);
}

void ClearModal::OnClickNext() {
    if (!_mUserInteractionEnabled) return;
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    OnNext.Invoke();
}

void ClearModal::OnClickReward() {
    if (!_mUserInteractionEnabled) return;
    SoundManager::PlaySeClick();
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->CanShowRewarded()) return;
    _mUserInteractionEnabled = false;
    engine::Handle<ClearModal> self(this);
    ads->ShowRewarded([self](bool rewarded) {
        if (self) self->OnRewardAnswer(rewarded);
    });
}

void ClearModal::OnRewardAnswer(bool rewarded) {
    if (rewarded) {
        UserDataHelper::AddHasCoin(_mEarnCoin * (kRewardMultiplier - 1));
        if (_mEarnCoinText)
            TextExtentions::NumberAnimation(*_mEarnCoinText, kRewardCountSeconds,
                                            _mEarnCoin * kRewardMultiplier);
        OnRewarded.Invoke();
        DidReward();
    }
    _mUserInteractionEnabled = true;
}

void ClearModal::Hide(std::function<void()> callback) {
    if (AdManager* ads = AdManager::Instance()) ads->HideRectangle();
    AbstractModalController::Hide(std::move(callback));
}
