/*
 * Builds one tween sequence per flash, whose tweens read and write a stored intensity, and passes
 * each value on to the renderer's material. The held sequence doubles as the guard: Flash needs it
 * empty and Cancel needs it set.
 */
#include "lockkey/EmissionAnimationController.h"

#include "engine/render/Material.h"
#include "engine/tween/TweenSystem.h"

void EmissionAnimationController::OnCreate() {
    _mRenderer = GetComponent<engine::Renderer>();
}

void EmissionAnimationController::SetIntensity(float intensity) {
    // Stored even without a renderer, since the tweens read their value back from here.
    _mIntensity = intensity;
    if (_mRenderer)
        _mRenderer->GetMaterial()->SetColor(engine::Material::kEmissionColorProperty,
                                            engine::Color::White() * intensity);
}

void EmissionAnimationController::Flash(float delay) {
    if (!_mRenderer || _mSequence) return;
    auto& tweens = engine::TweenSystem::Of(*this);
    auto intensity = [this] { return _mIntensity; };
    auto setIntensity = [this](float i) { SetIntensity(i); };
    _mSequence = tweens.NewSequence();
    _mSequence.SetTarget(*this)
        .AppendInterval(delay)
        .AppendCallback([this] {
            // Checked again because the renderer may have gone during the delay.
            if (!_mRenderer) return;
            _mRenderer->GetMaterial()->EnableKeyword(engine::Material::kEmissionKeyword);
            SetIntensity(0);
        })
        .Append(tweens.To<float>(*this, intensity, setIntensity, kPeakIntensity, kRiseSeconds))
        .Append(tweens.To<float>(*this, intensity, setIntensity, 0.0f, kFallSeconds))
        .AppendCallback([this] {
            if (_mRenderer)
                _mRenderer->GetMaterial()->DisableKeyword(engine::Material::kEmissionKeyword);
        });
}

void EmissionAnimationController::Cancel() {
    if (!_mRenderer || !_mSequence) return;
    _mSequence.Kill(false);
    // Emptying the handle is what lets the next Flash past its guard.
    _mSequence.Reset();
    _mRenderer->GetMaterial()->DisableKeyword(engine::Material::kEmissionKeyword);
    SetIntensity(0);
}
