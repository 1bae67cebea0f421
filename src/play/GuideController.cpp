#include "play/GuideController.h"

#include "engine/canvas/Image.h"
#include "engine/tween/TweenSystem.h"

void GuideController::HiddenChild() {
    for (auto& o : _mNeedHiddenObjects)
        if (o) o->SetActive(false);
}

void GuideController::SetAlpha(float alpha) {
    _mAlpha = alpha;
    ApplyAlpha();
}

void GuideController::SetFingerDown(bool down) {
    if (_mFingerDown == down) return;
    _mFingerDown = down;
    ApplyAlpha();
}

void GuideController::ApplyAlpha() {
    const float alpha = _mFingerDown ? 0.0f : _mAlpha;
    Owner().ForEachComponentInChildren<engine::Image>(
        [alpha](engine::Image& image) { image.color = image.color.WithAlpha(alpha); });
}

void GuideController::Show() {
    if (_mNeedShow) SetAlpha(1);
}

void GuideController::Show(float delay, std::function<void()> didShowCallback) {
    if (_mSequence) return;
    engine::Handle<GuideController> self(this);
    _mSequence = engine::TweenSystem::Of(*this).NewSequence();
    _mSequence.SetTarget(*this).AppendInterval(delay).AppendCallback(
        [self, callback = std::move(didShowCallback)] {
            if (!self) return;
            if (self->_mNeedShow) self->SetAlpha(1);
            if (callback) callback();
        });
}

void GuideController::Hide() {
    if (_mSequence) {
        _mSequence.Kill();
        _mSequence.Reset();
    }
    SetAlpha(0);
}
