#include "shop/paxlib/ParticleSuicideController.h"

#include "engine/core/Engine.h"
#include "util/BehaviourExtensions.h"

namespace PaxLib {

void ParticleSuicideController::OnCreate() {
    _mParticleSystem = GetComponent<engine::ParticleSystem>();
    if (_mParticleSystem && _mParticleSystem->main.playOnCreate) Suicide();
}

void ParticleSuicideController::Suicide() {
    if (!_mParticleSystem) _mParticleSystem = GetComponent<engine::ParticleSystem>();
    if (!_mParticleSystem) return;
    BehaviourExtensions::CallAfter(*this, _mParticleSystem->main.duration * 2,
                                   [this] { GetEngine().Destroy(Owner()); });
}

}  // namespace PaxLib
