/*
 * Tweens a gauge's fill down to zero, then switches the owning object off.
 */
#include "play/BtnContinueController.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"

namespace PaxLib {

void BtnContinueController::StartCountDown() {
    engine::Image* gauge = _mGaugeImage.Get();
    if (gauge == nullptr) return;
    // Captured instead of this, so the callback can check that the controller still exists before
    // using it.
    engine::Handle<BtnContinueController> self(this);
    engine::TweenSystem::Of(*this)
        .To<float>(
            *gauge, [gauge] { return gauge->fillAmount; },
            [gauge](float v) { gauge->fillAmount = v; }, 0.0f, kCountDownSeconds)
        .OnComplete([self] {
            if (self) self->Owner().SetActive(false);
        });
}

}  // namespace PaxLib
