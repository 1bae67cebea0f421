#pragma once
// The physics world: the engine service (engine.GetService<PhysicsWorld>()) that holds every
// active collider, rigid body and hinge joint, answers ray casts, and advances the bodies on
// the 50 Hz fixed step of the frame loop.
//
// One step: bodies take up moves made from code, and wake the sleeping bodies jointed to them if
// they moved; forces and gravity change their velocities;
// contacts are found between the colliders of awake bodies and everything near them; joints
// and contacts are solved by sequential impulses, starting from the impulses of the step before
// (friction, restitution, speculative contacts that stop fast bodies before they pass through
// thin ones); overlaps are pushed apart by position-only impulses, which add no energy; bodies
// move, joints remove their remaining drift from the positions, and the bodies write their
// objects; resting bodies fall asleep; contact and trigger listeners are told of what began
// and ended. Bodies move only in these steps, 50 times a second; between them their objects are
// drawn interpolated (Rigidbody), and given the bodies' placements back when the next frame
// begins.
//
// Pairs are found by testing the world boxes of every collider on a body against every other
// collider, which suits the few dozen bodies a scene here holds.
//
// Ray casts test every collider exactly (oriented boxes, spheres, convex hulls by their
// planes), after a test against its world box; they allocate nothing.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"
#include "engine/physics/Collider.h"

namespace engine {

class HingeJoint;
class Rigidbody;

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerBit(int layer) {
    return 1u << (static_cast<unsigned>(layer) & 31u);
}

struct PhysicsSettings {
    int velocityIterations = 10;
    int positionIterations = 4;
    // Impacts slower than this (metres per second) do not bounce, so resting contacts stay.
    float bounceThreshold = 1.0f;
    // Shapes closer than this are already in contact, so that resting bodies keep their points.
    float contactOffset = 0.01f;
    // Overlap left alone by the position correction, and the share of the rest removed per step.
    float allowedPenetration = 0.002f;
    float penetrationCorrection = 0.3f;
    float maxAngularSpeed = 50.0f;  // radians per second
    // A body slower than these for `sleepTime` seconds falls asleep.
    float sleepLinearSpeed = 0.05f;
    float sleepAngularSpeed = 0.1f;
    float sleepTime = 0.5f;
};

class PhysicsWorld final : public Service {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);
    PhysicsSettings& Settings();

    // --- Queries --------------------------------------------------------------------------------
    // The nearest collider on a layer in `layerMask` that the ray meets within `maxDistance`
    // (a hit exactly at maxDistance counts). `direction` need not be unit. Colliders that the
    // ray starts inside are not hit (one whose surface it starts on, heading in, is hit at 0).
    // Triggers are skipped unless `hitTriggers`; inactive and disabled colliders always are.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, bool hitTriggers = false) const;
    bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                 bool hitTriggers = false) const {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, hitTriggers);
    }
    // Every collider the ray meets, nearest first, written into `hits`; returns how many were
    // written. When there are more hits than room, the nearest ones are kept.
    size_t RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                      std::span<RaycastHit> hits, bool hitTriggers = false) const;

    // --- Simulation -----------------------------------------------------------------------------
    // One step of `dt` seconds; the fixed-step hook of the frame loop calls it.
    void Step(float dt);

    size_t ColliderCount() const;
    size_t BodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class HingeJoint;

    struct Data;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(HingeJoint& joint);
    void Unregister(HingeJoint& joint);
    // Colliders changed shape or membership: bodies recompute their mass properties.
    void ShapesChanged();

    void WakeJointedBodies();
    void FindJointedPairs();
    void FindContacts(float dt);
    void SolveAndIntegrate(float dt);
    void ReportEvents();

    Engine& engine_;
    ListenerId hook_ = 0;
    ListenerId restoreHook_ = 0;
    ListenerId drawHook_ = 0;
    std::unique_ptr<Data> data_;
};

}  // namespace engine
