#pragma once
// A rigid body: makes its object move under gravity, forces and contacts. The physics world
// integrates it on the 50 Hz fixed step and writes the object's world position and rotation;
// moving the object from code teleports the body (its velocity is kept).
//
// Between steps a dynamic body is drawn where it was that share of the way from its placement
// before the last step to the one after it (FrameTime::fixedStepFraction), so that it moves in
// every drawn frame, not only in the 50 of 60 that hold a step; the object shows that placement
// from the end of the frame's late updates until the next frame begins, when it gets the body's
// own back. Game code in the frame (updates, late updates, tweens) sees the body's placement
// of the last step, so drawing changes nothing that plays. An object moved from code is drawn
// where code put it in that frame, and in the frames after, until the next step, going on from
// there at the body's velocity.
//
// Its shape is the union of the non-trigger colliders on its object and on descendants that
// have no body of their own; their volume gives the centre of mass and the inertia tensor for
// the body's mass (uniform density). A body without colliders is a point mass at its object's
// position. A kinematic body is moved only by code: forces do not affect it, dynamic bodies
// collide with it as with an immovable one. Bodies fall asleep after resting for a while and
// wake when a force, an impulse, a teleport or an awake body reaches them.

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/Transient.h"

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // continuous, in newtons: acts over the next step, scaled by 1 / mass
    Acceleration,    // continuous, ignores mass
    Impulse,         // immediate change of momentum
    VelocityChange,  // immediate, ignores mass
};

class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    // A copy takes the settings; it starts at rest.
    Rigidbody(const Rigidbody&) = default;

    // --- Settings -------------------------------------------------------------------------------
    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular damping per second.
    float Drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);

    // --- Motion ---------------------------------------------------------------------------------
    Vec3 Velocity() const { return state_->velocity; }
    void SetVelocity(Vec3 velocity);
    // Radians per second about world axes.
    Vec3 AngularVelocity() const { return state_->angularVelocity; }
    void SetAngularVelocity(Vec3 velocity);
    // The world position of the centre of mass.
    Vec3 WorldCenterOfMass();
    // The centre of mass relative to the object's position, along the object's world axes.
    Vec3 CenterOfMass();
    // The inverse inertia tensor about the centre of mass in world axes.
    Mat3 InverseInertiaWorld();

    // Forces and torques are ignored by kinematic and inactive bodies.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // The force acts at a world point, so it also turns the body.
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // An explosion centred at `center`: the force acts at the point of the body's colliders
    // nearest the centre (the centre of mass when the centre is inside the body or the body has
    // no collider), along the line from the centre lowered by `upwardsModifier` to that point,
    // scaled by 1 - distance / radius from that point to the centre. Nothing happens beyond the
    // radius; a radius of 0 applies the full force at any distance.
    void AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Part of a step's own solution, from a physics-step hook after the world's step: the body
    // (and its object) now stands at this world placement of its object, as if the step had
    // put it there. Unlike a move of the object it is no teleport: the body is drawn on its
    // way from where the step began, and its velocity is its own.
    void CorrectPlacement(Vec3 position, Quat rotation);

    bool IsSleeping() const { return state_->sleeping; }
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class HingeJoint;

    // Brings the body in line with its object: mass properties, and a teleport when the object
    // was moved from outside.
    void Sync();
    void ComputeMassProperties();
    void WriteNode();
    // The start of a step: the placement the step moves the body from.
    void RememberPlacementBeforeStep();
    // Puts the object where the body was `fraction` of the way through the last step.
    void DrawBetweenSteps(float fraction, float stepSeconds);
    // Gives the object the body's own placement back if it still shows the drawn one.
    void RestoreAfterDrawing();
    template <class F>
    void ForEachCollider(F&& f) const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Transient<BodyState> state_;
    Transient<PhysicsWorld*> world_;
};

}  // namespace engine
