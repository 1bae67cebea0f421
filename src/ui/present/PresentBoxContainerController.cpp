/*
 * Stages a coin reward: OnStart hides the parts, Show opens the box at once and schedules the coin
 * count and the continue label as two delayed calls, both timed from Show. The label's active
 * state doubles as the permission to continue.
 */
#include "ui/present/PresentBoxContainerController.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "ui/TextExtentions.h"
#include "util/BehaviourExtensions.h"

void PresentBoxContainerController::SetShown(engine::Component* c, bool shown) {
    // Null is accepted so that the result of a handle's Get() can be passed straight in.
    if (c != nullptr) c->Owner().SetActive(shown);
}

void PresentBoxContainerController::OnStart() {
    if (auto* bg = _mBgRenderer.Get()) bg->SetEnabled(false);
    SetShown(_mCanvas.Get(), false);
    if (auto* o = _mPresentBoxContainerObject.Get()) o->SetActive(false);
    if (auto* o = _mEarnCoinObjectContainer.Get()) o->SetActive(false);
    SetShown(_mTextContinue.Get(), false);
}

void PresentBoxContainerController::Show(int earnCoin, int hasCoin) {
    if (auto* bg = _mBgRenderer.Get()) bg->SetEnabled(true);
    if (auto* p = _mParticleSystem.Get()) p->Play();
    SetShown(_mCanvas.Get(), true);
    if (auto* o = _mPresentBoxContainerObject.Get()) o->SetActive(true);
    // hasCoin already includes the reward: with 50 earned and 200 held, the label starts at 150,
    // never below 0.
    if (auto* t = _mTextHasCoin.Get()) t->SetText(std::to_string(std::max(0, hasCoin - earnCoin)));
    if (auto* box = _mPresentBoxObject.Get())
        if (auto* animation = box->GetComponent<engine::Animation>()) animation->Play(kOpenClip);
    BehaviourExtensions::CallAfter(*this, kSecondBurst, [this, earnCoin, hasCoin] {
        if (auto* p = _mParticleSystem.Get()) p->Play();
        if (auto* o = _mEarnCoinObjectContainer.Get()) o->SetActive(true);
        if (auto* t = _mTextEarnCoin.Get())
            TextExtentions::NumberAnimation(*t, kCountSeconds, 0, earnCoin);
        // This overload starts from the label's text, so it relies on the number written above.
        if (auto* t = _mTextHasCoin.Get())
            TextExtentions::NumberAnimation(*t, kCountSeconds, hasCoin);
    });
    BehaviourExtensions::CallAfter(*this, kContinueDelay,
                                   [this] { SetShown(_mTextContinue.Get(), true); });
}

void PresentBoxContainerController::OnClickContinue() {
    engine::Label* text = _mTextContinue.Get();
    // A hidden label means that it is too early or the click was already taken, so repeated clicks
    // do not invoke the delegate again.
    if (text == nullptr || !text->Owner().ActiveSelf()) return;
    delegateOnContinue.Invoke();
    text->Owner().SetActive(false);
}
