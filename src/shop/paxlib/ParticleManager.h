#pragma once
// Puts a copy of a particle effect into the scene: at a world position, under a parent, and,
// when asked, destroyed again once its main system has run its duration.

#include <string_view>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec.h"

namespace PaxLib {

class ParticleManager {
public:
    ParticleManager() = delete;

    // The effect template at a resource path; nullptr when there is none.
    static engine::ParticleSystem* Show(std::string_view path, engine::Vec3 pos,
                                        engine::SceneObject* parentObj, bool worldPositionStay,
                                        bool needDestory);
    // A copy of `templateParticle` at world position `pos`, made a child of `parentObj` (the
    // scene root when null) keeping that world placement when `worldPositionStay`, with its
    // local placement reset otherwise. Returns the copy's particle system (nullptr when it has
    // none, in which case there is nothing to time a destruction by either).
    static engine::ParticleSystem* Show(const engine::SceneObject& templateParticle,
                                        engine::Vec3 pos, engine::SceneObject* parentObj,
                                        bool worldPositionStay, bool needDestory);
};

}  // namespace PaxLib
