#pragma once
// An effect that cleans up after itself: its object is destroyed twice the particle system's
// duration after it starts, as soon as it exists when the system plays by itself, or from Play.

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace PaxLib {

class ParticleSuicideController : public engine::Component {
public:
    void Play() { Suicide(); }

protected:
    void OnCreate() override;

private:
    void Suicide();

    engine::Handle<engine::ParticleSystem> _mParticleSystem;
};

}  // namespace PaxLib
