/*
 * Shows one step of gauge progress from two percentages held in the modal. SetPercentage draws the
 * starting state at once and stores both ends; OnStart then reads _mNeedOpen to choose the button,
 * so the percentages have to be set before it runs. When the show animation ends, DidShowTitle
 * waits and then moves cover and text over the same time. Both buttons share one interaction flag,
 * so a single tap decides the outcome.
 */
#include "ui/present/PresentBoxGaugeModal.h"

#include "engine/tween/TweenSystem.h"
#include "ui/SoundManager.h"
#include "ui/TextExtentions.h"
#include "ui/VibeHelper.h"
#include "util/BehaviourExtensions.h"

void PresentBoxGaugeModal::SetPercentage(int from, int to) {
    _mPercentageFrom = from;
    _mPercentageTo = to;
    // The cover is the inverse of the gauge: from = 30 leaves 0.7 of it in place.
    if (auto* cover = _mImageBoxCover.Get())
        cover->fillAmount = 1 - static_cast<float>(from) / 100.0f;
    if (auto* text = _mTextPercentage.Get()) text->SetText(std::to_string(from) + "%");
    _mNeedOpen = to >= 100;
}

void PresentBoxGaugeModal::OnStart() {
    if (auto* o = _mBtnNextObject.Get()) o->SetActive(!_mNeedOpen);
    if (auto* o = _mBtnOpenObject.Get()) o->SetActive(_mNeedOpen);
}

void PresentBoxGaugeModal::DidShow_FrameEvent() {
    AbstractModalController::DidShow_FrameEvent();
    DidShowTitle();
}

void PresentBoxGaugeModal::DidShowTitle() {
    // The wait grows with the number of bound objects: eight entries give 0.8 s, and an empty list
    // gives no wait.
    const float delay = static_cast<float>(_mBoundAnimationObjects.size()) * kLetterDelay;
    BehaviourExtensions::CallAfter(*this, delay, [this] {
        PaxLib::VibeHelper::Warning();
        if (engine::Image* cover = _mImageBoxCover.Get()) {
            engine::Handle<engine::Image> handle(cover);
            // The getter and setter go through a handle because the image may be gone while the
            // tween still runs. With _mPercentageTo = 55 the cover ends at 0.45.
            engine::TweenSystem::Of(*this).To<float>(
                *cover, [handle] { return handle ? handle->fillAmount : 0.0f; },
                [handle](float f) {
                    if (auto* c = handle.Get()) c->fillAmount = f;
                },
                1 - static_cast<float>(_mPercentageTo) / 100.0f, kFillSeconds);
        }
        if (auto* text = _mTextPercentage.Get())
            TextExtentions::NumberAnimation(*text, kFillSeconds, _mPercentageFrom, _mPercentageTo,
                                            "%");
    });
}

void PresentBoxGaugeModal::OnClickNext() {
    if (!_mUserInteractionEnabled) return;
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    OnNext.Invoke();
}

void PresentBoxGaugeModal::OnClickOpen() {
    if (!_mUserInteractionEnabled) return;
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    OnOpen.Invoke();
}
