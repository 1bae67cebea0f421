#pragma once
// The treasure reveal: a container in the effect layer that takes a copy of a treasure template,
// fits it to 80 % of an orthographic camera's view and shows it over a darkened background.
//
// The show's timeline, from the call to Show():
//   0.0 s  the background appears and fades in to its authored alpha (0.6 s); the container
//          drops to y = -0.8 and rises to 0 over 1 s, makes six full turns about its own y axis
//          over 0.6 s and shrinks to half its scale
//   0.6 s  the particle burst plays and delegateDidShow fires; the container bounces back to
//          its scale (0.4 s)
//   1.0 s  the treasure starts its own slow spin

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

class TreasureContainerController : public engine::Component {
public:
    using Delegate = engine::Event<>;

    static constexpr float kFitShare = 0.8f;
    static constexpr float kDropY = -0.8f;
    static constexpr float kFadeSeconds = 0.6f;
    static constexpr float kShrinkSeconds = 0.6f;
    static constexpr float kBounceSeconds = 0.4f;
    static constexpr float kTurnDegrees = 2160;
    static constexpr float kTurnSeconds = 0.6f;
    static constexpr float kRiseSeconds = 1.0f;

    engine::Handle<engine::Renderer> _mBgRenderer;
    engine::Handle<engine::ParticleSystem> _mParticleSystem;
    engine::Handle<engine::SceneObject> _mTreasureContainerObject;

    Delegate delegateDidShow;

    // Copies the template into the container on the layer "Effect", takes away its physics and
    // scales it so that it fills 80 % of the camera's view in its tighter direction, its foot
    // half its height below the centre.
    void SetTreasure(const engine::SceneObject& templateTreasure, const engine::Camera& camera);
    void Show();

    engine::SceneObject* TreasureObject() const { return _mTreasureObject.Get(); }
    float BgOriginalAlpha() const { return _mBgOriginalAlpha; }

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mBgRenderer, _mParticleSystem, _mTreasureContainerObject, _mTreasureObject);
    }

protected:
    void OnStart() override;

private:
    engine::Handle<engine::SceneObject> _mTreasureObject;
    float _mBgOriginalAlpha = 1;
};
