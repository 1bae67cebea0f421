#include "ui/skin/UISkinIconController.h"

#include "engine/canvas/Button.h"
#include "engine/core/Engine.h"
#include "progress/UserDataHelper.h"
#include "ui/SpriteResources.h"

void UISkinIconController::OnStart() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Bind(*this, &UISkinIconController::Clicked);
}

void UISkinIconController::Clicked() {
    OnClick.Invoke(*this, UISkinArgs(_mSkinData));
}

std::shared_ptr<const engine::Sprite> UISkinIconController::LoadSprite(const std::string& path) {
    return PaxLib::SpriteResources::Of(GetEngine()).Load(path);
}

void UISkinIconController::SetText(engine::Label* label, int value) {
    if (label != nullptr) label->SetText(std::to_string(value));
}

void UISkinIconController::Setup(const SkinData& data) {
    _mSkinData = data;
    if (auto* bg = _mBgImage.Get()) {
        if (!_mDefaultBgKept) {
            _mDefaultBgSprite = bg->sprite;
            _mDefaultBgKept = true;
        }
        bg->color = _mSkinData.BgColor;
    }
    DrawIcon();
    Reload();
}

void UISkinIconController::Reload() {
    ChangeStatus(UserDataHelper::SkinStatus(_mSkinData.Type, _mSkinData.Id));
    Selected(UserDataHelper::SelectedSkinId(_mSkinData.Type) == _mSkinData.Id);
}

void UISkinIconController::ChangeStatus(kSkinStatus status) {
    if (auto* o = _mLockFrameObject.Get()) o->SetActive(false);
    if (auto* o = _mFrameCoinObject.Get()) o->SetActive(false);
    if (auto* o = _mFrameRewardObject.Get()) o->SetActive(false);
    const kSkinStatus old = _mSkinData.Status;
    _mSkinData.Status = status;
    if (status == kSkinStatus::Lock) {
        switch (_mSkinData.UnlockType) {
            case kSkinUnlockType::Reward:
                if (auto* o = _mLockFrameObject.Get()) o->SetActive(true);
                if (auto* o = _mFrameRewardObject.Get()) o->SetActive(true);
                SetText(_mRewardCountText.Get(),
                        _mSkinData.Price - UserDataHelper::GetWatchedSkinRewardCount(
                                               _mSkinData.Type, _mSkinData.Id));
                break;
            case kSkinUnlockType::Coin:
                if (auto* o = _mLockFrameObject.Get()) o->SetActive(true);
                if (auto* o = _mFrameCoinObject.Get()) o->SetActive(true);
                SetText(_mCoinPriceText.Get(), _mSkinData.Price);
                break;
            case kSkinUnlockType::Present_Box:
                break;
        }
    }
    if (status != old) DrawIcon();
}

void UISkinIconController::Selected(bool flg) {
    if (auto* o = _mCheckObject.Get()) o->SetActive(flg);
    _mSkinData.Selected = flg;
}

void UISkinIconController::DrawIcon() {
    engine::Image* bg = _mBgImage.Get();
    engine::Image* icon = _mIconImage.Get();
    const bool locked = _mSkinData.Status == kSkinStatus::Lock;
    auto showIcon = [&](const std::string& path) {
        if (icon == nullptr) return;
        icon->sprite = LoadSprite(path);
        icon->color = engine::Color::White();
        icon->Owner().SetActive(true);
    };
    auto restoreBg = [&] {
        if (bg != nullptr && _mDefaultBgKept) bg->sprite = _mDefaultBgSprite;
    };
    if (_mSkinData.UnlockType == kSkinUnlockType::Present_Box && locked) {
        if (bg != nullptr) {
            bg->sprite = LoadSprite(kLockSpritePath);
            bg->color = engine::Color::White();
        }
        if (icon != nullptr) icon->Owner().SetActive(false);
    } else if (_mSkinData.UnlockType == kSkinUnlockType::Reward) {
        restoreBg();
        if (bg != nullptr) bg->color = locked ? _mSkinData.Color : _mSkinData.BgColor;
        showIcon(locked ? std::string(kMovieSpritePath) : _mSkinData.GetIconPath());
    } else if (_mSkinData.UseColor) {
        restoreBg();
        if (bg != nullptr) bg->color = _mSkinData.Color;
        if (icon != nullptr) icon->Owner().SetActive(false);
    } else {
        restoreBg();
        showIcon(_mSkinData.GetIconPath());
    }
    if (icon != nullptr) icon->SetNativeSize();
}
