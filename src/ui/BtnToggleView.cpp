#include "ui/BtnToggleView.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "progress/paxlib/UserDataHelper.h"
#include "ui/SoundManager.h"

namespace PaxLib {

void BtnToggleView::OnCreate() {
    auto& button = Owner().AddComponent<engine::Button>();
    engine::Handle<BtnToggleView> self(this);
    button.onClick.AddListener([self] {
        if (self) self->Click();
    });
}

void BtnToggleView::Click() {
    _mIsOn = !_mIsOn;
    Redraw();
    SoundManager::PlaySeClick();
    OnClick.Invoke();
}

void BtnToggleView::Redraw() {
    if (auto* image = GetComponent<engine::Image>())
        image->sprite = _mIsOn ? _mSpriteOn : _mSpriteOff;
}

void BtnSoundView::OnCreate() {
    BtnToggleView::OnCreate();
    _mIsOn = UserDataHelper::Sound();
}

void BtnSoundView::Click() {
    UserDataHelper::SetSound(!UserDataHelper::Sound());
    if (UserDataHelper::Sound())
        SoundManager::PlayBgm();
    else
        SoundManager::StopBgm();
    BtnToggleView::Click();
}

void BtnVibeView::OnCreate() {
    BtnToggleView::OnCreate();
    _mIsOn = UserDataHelper::Vibe();
}

void BtnVibeView::Click() {
    UserDataHelper::SetVibe(!UserDataHelper::Vibe());
    BtnToggleView::Click();
}

}  // namespace PaxLib
