#pragma once
// Makes one lock part glow once when all pins are correct: after a delay the part's own material
// turns its emission on and the intensity rises from 0 to 0.7 over 0.4 s and falls back over
// 0.4 s, then the emission goes off. The flash stays held after it ends, so a second Flash does
// nothing until Cancel has run; Cancel stops a flash where it stands and puts the emission off.

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

class EmissionAnimationController : public engine::Component {
public:
    static constexpr float kPeakIntensity = 0.7f;
    static constexpr float kRiseSeconds = 0.4f;
    static constexpr float kFallSeconds = 0.4f;

    void Flash(float delay);
    void Cancel();

    // The emission intensity the flash has reached (0 when none runs).
    float Intensity() const { return _mIntensity; }
    bool HoldsSequence() const { return static_cast<bool>(_mSequence); }

    void VisitHandles(engine::HandleVisitor& v) override { v(_mRenderer); }

protected:
    void OnCreate() override;

private:
    void SetIntensity(float intensity);

    engine::Handle<engine::Renderer> _mRenderer;
    engine::Sequence _mSequence;
    float _mIntensity = 0;
};
