#pragma once
// A hinge joint: holds the Rigidbody on its object to a connected body (or to the world when
// there is none) at an anchor point, free to turn only about one axis, optionally within
// angle limits. Solved with the contacts in every physics step.
//
// The anchor and the axis are in the object's local space. The connected anchor is in the
// connected body's local space (world space without one); by default it is taken from the
// anchor's world position when the joint first acts or its connected body changes, so the
// joint holds the bodies as they stand at that moment. The angle is measured about the axis
// from that same moment.
//
// The two bodies a joint holds together do not collide with each other unless collision is
// switched on for the joint: their shapes may overlap where they meet, as the links of a chain
// do. A sleeping body wakes when the body at the other end of one of its joints moves (an awake
// body that is not at rest, or a kinematic one moved from code), so a resting chain follows
// what it hangs from.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/Transient.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

struct JointLimits {
    float min = 0;  // degrees
    float max = 0;
};

class HingeJoint final : public Component {
public:
    HingeJoint() = default;
    HingeJoint(const HingeJoint&) = default;

    Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    Vec3 Anchor() const { return anchor_; }
    void SetAnchor(Vec3 anchor);
    Vec3 Axis() const { return axis_; }
    void SetAxis(Vec3 axis);
    Vec3 ConnectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec3 anchor);
    bool AutoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool use) { useLimits_ = use; }
    JointLimits Limits() const { return limits_; }
    void SetLimits(JointLimits limits) { limits_ = limits; }
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable) { enableCollision_ = enable; }

    // Whether the joint has taken its frame (and, by default, its connected anchor) yet.
    bool Configured() const { return state_->configured; }
    // The turn of this body relative to the connected one about the axis, in degrees
    // (-180, 180], since the joint was configured; 0 before it has acted.
    float Angle() const;

    void VisitHandles(HandleVisitor& visitor) override { visitor(connectedBody_); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    struct State {
        bool configured = false;
        uint64_t configuredFor = 0;   // instance id of the connected body then, 0 for the world
        Vec3 axisB;                   // the axis in the connected body's frame (or the world)
        Vec3 referenceA, referenceB;  // perpendicular to the axis, for the angle
        // Per step.
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        Vec3 rA, rB;
        Vec3 error;
        Mat3 pointMass;
        Vec3 axisWorldA;
        Vec3 perp1, perp2;
        float angularMass1 = 0, angularMass2 = 0;
        float angle = 0;  // radians
        float limitMass = 0;
        float lowerError = 0, upperError = 0;  // angle minus each limit, radians
        float lowerImpulse = 0, upperImpulse = 0;
        // What held the anchors together in the last step, on the connected body (world axes):
        // the next step starts from it, so that a hanging weight is carried from the first
        // iteration on and a resting chain really rests.
        Vec3 pointImpulse;
        Vec3 localAnchorA;  // from A's centre of mass in A's frame
        Vec3 localAnchorB;  // from B's centre of mass in B's frame, or the world point
    };

    // Per step: false when the joint has nothing to hold (no dynamic body of its own).
    bool Prepare();
    void SolveVelocity(float dt);
    // After the bodies moved: removes the drift of the anchors and the axes directly from the
    // positions, which keeps long chains together without the spring-back of a velocity bias.
    void SolvePosition();
    void Configure(Rigidbody& a, Rigidbody* b);
    float MeasureAngle(Quat rotationA, Quat rotationB) const;

    Handle<Rigidbody> connectedBody_;
    Vec3 anchor_;
    Vec3 axis_ = Vec3::Right();
    Vec3 connectedAnchor_;
    bool autoConfigure_ = true;
    bool useLimits_ = false;
    bool enableCollision_ = false;
    JointLimits limits_;
    Transient<State> state_;
    Transient<PhysicsWorld*> world_;
};

}  // namespace engine
