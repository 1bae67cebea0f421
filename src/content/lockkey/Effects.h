#pragma once
// Small animated marks shared by the lock, pin and box templates: pulsing circles, expanding
// rings and blinking frames. Each is an object with an Animation whose default clip plays it.

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"

namespace content {

// A clip that swells the object from scale `from` to `to` and back, looping every `period`.
std::shared_ptr<engine::AnimationClip> PulseClip(float from, float to, float period);
// A clip that grows the object from `from` to `to` over `seconds` once and then hides it.
std::shared_ptr<engine::AnimationClip> BurstClip(float from, float to, float seconds);
// A clip that switches the object's child "Mark" on and off every `half` seconds, looping.
std::shared_ptr<engine::AnimationClip> BlinkClip(float half);

// A thin ring facing the side camera (about z), `radius` wide, with a pulse; hidden.
engine::SceneObject& AddPulsingCircle(engine::SceneObject& parent, std::string name,
                                      engine::Vec3 localPosition, float radius,
                                      engine::Color color);

}  // namespace content
