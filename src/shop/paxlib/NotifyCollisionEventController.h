#pragma once
// Passes its object's physics contacts on to handlers bound in the scene: the collision
// handlers when a collision begins, the trigger handlers when another collider enters its
// trigger volume, and the plain handlers whenever Notify is called (from an animation, say).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEvents.h"

namespace PaxLib {

class NotifyCollisionEventController : public engine::Component, public engine::PhysicsListener {
public:
    using NotifyEvent = engine::Event<>;
    using NotifyCollisionEvent = engine::Event<const engine::Collision&>;
    using NotifyTriggerEvent = engine::Event<engine::Collider&>;

    NotifyEvent _mNotifyEventListeners;
    NotifyCollisionEvent _mCollisionEventListeners;
    NotifyTriggerEvent _mTriggerEventListeners;

    void Notify() { _mNotifyEventListeners.Invoke(); }

    void OnCollisionEnter(const engine::Collision& collision) override {
        _mCollisionEventListeners.Invoke(collision);
    }
    void OnTriggerEnter(engine::Collider& other) override { _mTriggerEventListeners.Invoke(other); }
};

}  // namespace PaxLib
