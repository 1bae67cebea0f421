#include "engine/physics/HingeJoint.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// The share of a joint's drift removed per second, as a fraction per step.
constexpr float kJointCorrection = 0.2f;

Vec3 UnitAxis(Vec3 axis) {
    const Vec3 n = axis.Normalized();
    return n.SqrLength() > 0 ? n : Vec3::Right();
}

BodyState* Simulated(Rigidbody* body, Transient<BodyState>& state) {
    return body != nullptr && state->simulated ? &*state : nullptr;
}

}  // namespace

void HingeJoint::OnEnable() {
    PhysicsWorld& world = GetEngine().GetService<PhysicsWorld>();
    *world_ = &world;
    world.Register(*this);
}

void HingeJoint::OnDisable() {
    if (*world_ != nullptr) (*world_)->Unregister(*this);
    *world_ = nullptr;
}

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    state_->configured = false;
}

void HingeJoint::SetAnchor(Vec3 anchor) {
    anchor_ = anchor;
    state_->configured = false;
}

void HingeJoint::SetAxis(Vec3 axis) {
    axis_ = axis;
    state_->configured = false;
}

void HingeJoint::SetConnectedAnchor(Vec3 anchor) {
    // An anchor given by hand is kept, not recomputed.
    connectedAnchor_ = anchor;
    autoConfigure_ = false;
    state_->configured = false;
}

void HingeJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigure_ = automatic;
    state_->configured = false;
}

void HingeJoint::Configure(Rigidbody& a, Rigidbody* b) {
    State& st = *state_;
    const Node& na = a.GetNode();
    const Quat qa = na.Rotation();
    const Quat qb = b != nullptr ? b->GetNode().Rotation() : Quat::Identity();
    if (autoConfigure_) {
        const Vec3 worldAnchor = na.TransformPoint(anchor_);
        connectedAnchor_ =
            b != nullptr ? b->GetNode().InverseTransformPoint(worldAnchor) : worldAnchor;
    }
    const Vec3 axis = UnitAxis(axis_);
    st.axisB = qb.Inverse() * (qa * axis);
    Vec3 t1, t2;
    OrthonormalBasis(axis, t1, t2);
    st.referenceA = t1;
    st.referenceB = qb.Inverse() * (qa * t1);
    st.configured = true;
    st.configuredFor = b != nullptr ? b->InstanceId() : 0;
}

float HingeJoint::MeasureAngle(Quat rotationA, Quat rotationB) const {
    const State& st = *state_;
    const Vec3 axis = rotationA * UnitAxis(axis_);
    const Vec3 refA = rotationA * st.referenceA;
    Vec3 refB = rotationB * st.referenceB;
    refB = refB - axis * Vec3::Dot(axis, refB);
    return std::atan2(Vec3::Dot(axis, Vec3::Cross(refB, refA)), Vec3::Dot(refA, refB));
}

float HingeJoint::Angle() const {
    if (!state_->configured) return 0;
    const Rigidbody* b = connectedBody_.Get();
    const Quat qb = b != nullptr ? b->GetNode().Rotation() : Quat::Identity();
    return MeasureAngle(GetNode().Rotation(), qb) * kRad2Deg;
}

bool HingeJoint::Prepare() {
    State& st = *state_;
    Rigidbody* a = GetComponent<Rigidbody>();
    if (a == nullptr || !a->IsActiveAndEnabled()) return false;
    Rigidbody* b = connectedBody_.Get();
    if (b != nullptr && !b->IsActiveAndEnabled()) b = nullptr;
    if (!st.configured || st.configuredFor != (b != nullptr ? b->InstanceId() : 0))
        Configure(*a, b);
    st.bodyA = a;
    st.bodyB = b;
    BodyState* pa = Simulated(a, a->state_);
    BodyState* pb = b != nullptr ? Simulated(b, b->state_) : nullptr;
    if (pa == nullptr && pb == nullptr) return false;

    const BodyState& sa = *a->state_;
    const Vec3 worldA = a->GetNode().TransformPoint(anchor_);
    const Vec3 worldB =
        b != nullptr ? b->GetNode().TransformPoint(connectedAnchor_) : connectedAnchor_;
    st.rA = worldA - sa.position;
    st.rB = b != nullptr ? worldB - b->state_->position : Vec3{};
    st.error = worldB - worldA;

    const float invMass = (pa ? pa->invMass : 0) + (pb ? pb->invMass : 0);
    Mat3 k = Mat3::Identity() * invMass;
    if (pa) {
        const Mat3 s = solver::Skew(st.rA);
        k = k - s * pa->invInertiaWorld * s;
    }
    if (pb) {
        const Mat3 s = solver::Skew(st.rB);
        k = k - s * pb->invInertiaWorld * s;
    }
    st.pointMass = k.Inverse();

    const Quat qb = b != nullptr ? b->state_->rotation : Quat::Identity();
    const Vec3 axisA = sa.rotation * UnitAxis(axis_);
    const Vec3 axisB = qb * st.axisB;
    Vec3 p1, p2;
    OrthonormalBasis(axisB.Normalized(), p1, p2);
    st.axisWorldA = axisA;
    st.angleError1 = Vec3::Dot(axisA, p1);
    st.angleError2 = Vec3::Dot(axisA, p2);
    st.perp1 = Vec3::Cross(axisA, p1);
    st.perp2 = Vec3::Cross(axisA, p2);
    auto inverseOf = [&](Vec3 u) {
        const float m =
            solver::InverseAngularMassAbout(pa, u) + solver::InverseAngularMassAbout(pb, u);
        return m > 1e-12f ? 1.0f / m : 0.0f;
    };
    st.angularMass1 = inverseOf(st.perp1);
    st.angularMass2 = inverseOf(st.perp2);

    st.angle = MeasureAngle(sa.rotation, qb);
    st.limitSide = 0;
    st.limitImpulse = 0;
    if (useLimits_) {
        const float lo = limits_.min * kDeg2Rad, hi = limits_.max * kDeg2Rad;
        if (st.angle <= lo) {
            st.limitSide = -1;
            st.limitError = st.angle - lo;
        } else if (st.angle >= hi) {
            st.limitSide = 1;
            st.limitError = st.angle - hi;
        }
        st.limitMass = inverseOf(axisA);
    }
    return true;
}

void HingeJoint::SolveVelocity(float dt) {
    State& st = *state_;
    BodyState* pa = Simulated(st.bodyA, st.bodyA->state_);
    BodyState* pb = st.bodyB != nullptr ? Simulated(st.bodyB, st.bodyB->state_) : nullptr;
    const float bias = kJointCorrection / dt;

    // Keep the two axes parallel: two rows, each turning about an axis across the hinge.
    auto angularRow = [&](Vec3 u, float error, float mass) {
        const Vec3 relative =
            (pa ? pa->angularVelocity : Vec3{}) - (pb ? pb->angularVelocity : Vec3{});
        const float lambda = -(Vec3::Dot(relative, u) + bias * error) * mass;
        solver::ApplyAngularImpulse(pa, u * lambda);
        solver::ApplyAngularImpulse(pb, u * -lambda);
    };
    angularRow(st.perp1, st.angleError1, st.angularMass1);
    angularRow(st.perp2, st.angleError2, st.angularMass2);

    if (st.limitSide != 0) {
        const Vec3 u = st.axisWorldA;
        const Vec3 relative =
            (pa ? pa->angularVelocity : Vec3{}) - (pb ? pb->angularVelocity : Vec3{});
        float lambda = -(Vec3::Dot(relative, u) + bias * st.limitError) * st.limitMass;
        const float old = st.limitImpulse;
        st.limitImpulse =
            st.limitSide < 0 ? std::fmax(old + lambda, 0.0f) : std::fmin(old + lambda, 0.0f);
        lambda = st.limitImpulse - old;
        solver::ApplyAngularImpulse(pa, u * lambda);
        solver::ApplyAngularImpulse(pb, u * -lambda);
    }

    // The anchors stay together.
    const Vec3 cdot = solver::VelocityAt(pb, st.rB) - solver::VelocityAt(pa, st.rA);
    const Vec3 impulse = st.pointMass * (-(st.error * bias) - cdot);
    solver::ApplyImpulse(pb, impulse, st.rB);
    solver::ApplyImpulse(pa, -impulse, st.rA);
}

}  // namespace engine
