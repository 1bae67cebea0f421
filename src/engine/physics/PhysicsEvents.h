#pragma once
// Contact and trigger notifications. A component that wants them also derives from
// PhysicsListener; after each physics step the world finds the listeners by their class
// among the components of the collider's object (and of its body's object, when the collider
// sits on a child of the body) and calls the active and enabled ones, in component order.
//
//   OnCollisionEnter  two solid colliders start touching (at least one on a dynamic body)
//   OnCollisionExit   they stop touching, or one of them leaves the world (disabled)
//   OnTriggerEnter    a collider starts overlapping a trigger (at least one of the two on a
//                     body, kinematic ones included); both sides are told
//   OnTriggerExit     the overlap ends, or one of them leaves the world
//
// Each event fires once per pair of colliders and transition. Pairs whose other collider has
// been destroyed by the time the overlap ends get no exit. Callbacks may create, move, disable
// and destroy objects; changes take effect in the next step.

#include "engine/math/Vec.h"
#include "engine/physics/Narrowphase.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;       // unit, from the other collider towards this one
    float separation;  // negative while overlapping
};

// One touching pair seen from one side. Pointers are valid during the callback.
struct Collision {
    Collider* thisCollider = nullptr;
    Collider* collider = nullptr;    // the other one
    Rigidbody* rigidbody = nullptr;  // the other one's body, or nullptr when it is static
    Vec3 relativeVelocity;           // this side's velocity minus the other's, at first touch
    Vec3 impulse;                    // total contact impulse on this side during the step
    int contactCount = 0;
    ContactPoint contacts[ContactManifold::kMaxPoints];
};

class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
