/*
 * Schedules one push when the component starts; a box without a Rigidbody is left alone when the
 * delay ends.
 */
#include "shop/BoxAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "util/BehaviourExtensions.h"

void BoxAnimation::OnStart() {
    BehaviourExtensions::CallAfter(*this, kDelaySeconds, [this] { setForce(); });
}

void BoxAnimation::setForce() {
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->AddForce(kForce, engine::ForceMode::Force);
}
