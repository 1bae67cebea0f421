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
    if (!st.configured || st.configuredFor != (b != nullptr ? b->InstanceId() : 0)) {
        Configure(*a, b);
        st.pointImpulse = {};
    }
    st.bodyA = a;
    st.bodyB = b;
    BodyState* pa = Simulated(a, a->state_);
    BodyState* pb = b != nullptr ? Simulated(b, b->state_) : nullptr;
    if (pa == nullptr && pb == nullptr) {
        st.pointImpulse = {};
        return false;
    }

    const BodyState& sa = *a->state_;
    const Vec3 worldA = a->GetNode().TransformPoint(anchor_);
    const Vec3 worldB =
        b != nullptr ? b->GetNode().TransformPoint(connectedAnchor_) : connectedAnchor_;
    st.rA = worldA - sa.position;
    st.rB = b != nullptr ? worldB - b->state_->position : Vec3{};
    st.error = worldB - worldA;
    st.localAnchorA = sa.rotation.Inverse() * st.rA;
    st.localAnchorB = b != nullptr ? b->state_->rotation.Inverse() * st.rB : worldB;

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
    st.lowerImpulse = st.upperImpulse = 0;
    if (useLimits_) {
        st.lowerError = st.angle - limits_.min * kDeg2Rad;
        st.upperError = st.angle - limits_.max * kDeg2Rad;
        st.limitMass = inverseOf(axisA);
    }

    // Warm start of the anchors' rows. (The two rows that keep the axes parallel start from
    // nothing: carried over, their impulse, about axes that turn with the bodies, feeds a swing
    // instead of damping it.)
    solver::ApplyImpulse(pb, st.pointImpulse, st.rB);
    solver::ApplyImpulse(pa, -st.pointImpulse, st.rA);
    return true;
}

void HingeJoint::SolveVelocity(float dt) {
    State& st = *state_;
    BodyState* pa = Simulated(st.bodyA, st.bodyA->state_);
    BodyState* pb = st.bodyB != nullptr ? Simulated(st.bodyB, st.bodyB->state_) : nullptr;
    const float bias = kJointCorrection / dt;

    // Keep the two axes parallel: two rows, each turning about an axis across the hinge. They
    // only stop the relative turn; the drift between the axes is taken out by SolvePosition,
    // after the step. Steered out here as well, the correction would stay behind as a real
    // turn that carried the axes past each other, to be steered back the next step: on a
    // chain of light links with a heavy end that seesaw feeds a twist which never dies out.
    auto angularRow = [&](Vec3 u, float mass) {
        const Vec3 relative =
            (pa ? pa->angularVelocity : Vec3{}) - (pb ? pb->angularVelocity : Vec3{});
        const float lambda = -Vec3::Dot(relative, u) * mass;
        solver::ApplyAngularImpulse(pa, u * lambda);
        solver::ApplyAngularImpulse(pb, u * -lambda);
    };
    angularRow(st.perp1, st.angularMass1);
    angularRow(st.perp2, st.angularMass2);

    // The anchors stay together; with limits, the anchor rows and the nearer limit's row are
    // solved as one block. Solved apart, the limit would act on the body's spin alone while
    // its swing, carried by the anchor rows, is far heavier; the two would never agree.
    const Vec3 cdot = solver::VelocityAt(pb, st.rB) - solver::VelocityAt(pa, st.rA);
    const Vec3 rhsPoint = -(st.error * bias) - cdot;
    Vec3 impulse = st.pointMass * rhsPoint;
    float limitLambda = 0;
    const Vec3 u = st.axisWorldA;
    if (useLimits_) {
        const bool lower = st.lowerError <= -st.upperError;
        const float error = lower ? st.lowerError : st.upperError;
        float& accumulated = lower ? st.lowerImpulse : st.upperImpulse;
        // Like contacts, a limit acts before it is reached: the turn may close the gap to it
        // within the step but not pass it.
        const bool clear = lower ? error > 0 : error < 0;
        const float target = clear ? -error / dt : -bias * error;
        const Vec3 relative =
            (pa ? pa->angularVelocity : Vec3{}) - (pb ? pb->angularVelocity : Vec3{});
        const float rhsLimit = target - Vec3::Dot(relative, u);
        // Coupling of the limit row with the anchor rows.
        const Vec3 ia = pa ? pa->invInertiaWorld * u : Vec3{};
        const Vec3 ib = pb ? pb->invInertiaWorld * u : Vec3{};
        const Vec3 c = Vec3::Cross(st.rA, ia) + Vec3::Cross(st.rB, ib);
        const float kl = Vec3::Dot(u, ia) + Vec3::Dot(u, ib);
        const Vec3 kc = st.pointMass * c;
        const float schur = kl - Vec3::Dot(c, kc);
        if (schur > 1e-12f) limitLambda = (rhsLimit - Vec3::Dot(c, impulse)) / schur;
        const float old = accumulated;
        accumulated =
            lower ? std::fmax(old + limitLambda, 0.0f) : std::fmin(old + limitLambda, 0.0f);
        limitLambda = accumulated - old;
        impulse = st.pointMass * (rhsPoint - c * limitLambda);
    }
    solver::ApplyImpulse(pb, impulse, st.rB);
    solver::ApplyImpulse(pa, -impulse, st.rA);
    st.pointImpulse += impulse;
    solver::ApplyAngularImpulse(pa, u * limitLambda);
    solver::ApplyAngularImpulse(pb, u * -limitLambda);
}

void HingeJoint::SolvePosition() {
    State& st = *state_;
    BodyState& sa = *st.bodyA->state_;
    BodyState* pa = Simulated(st.bodyA, st.bodyA->state_);
    BodyState* sb = st.bodyB != nullptr ? &*st.bodyB->state_ : nullptr;
    BodyState* pb = st.bodyB != nullptr ? Simulated(st.bodyB, st.bodyB->state_) : nullptr;
    auto turn = [](BodyState* body, Vec3 rotation) {
        if (body == nullptr) return;
        body->rotation = IntegrateRotation(body->rotation, rotation, 1.0f);
        const Mat3 r = Mat3::FromQuat(body->rotation);
        body->invInertiaWorld = r * body->invInertiaLocal * r.Transposed();
    };

    // The axes: turn both bodies, by their inverse inertia, until the axes are parallel.
    const Quat qb = sb != nullptr ? sb->rotation : Quat::Identity();
    const Vec3 axisA = sa.rotation * UnitAxis(axis_);
    const Vec3 axisB = (qb * st.axisB).Normalized();
    const Vec3 misalignment = Vec3::Cross(axisA, axisB);
    if (misalignment.SqrLength() > 1e-12f) {
        Mat3 k = Mat3::Zero();
        if (pa) k = k + pa->invInertiaWorld;
        if (pb) k = k + pb->invInertiaWorld;
        const Vec3 w = k.Inverse() * misalignment;
        if (pa) turn(pa, pa->invInertiaWorld * w);
        if (pb) turn(pb, pb->invInertiaWorld * -w);
    }

    // The anchors: move and turn both bodies so that the anchors meet.
    const Vec3 rA = sa.rotation * st.localAnchorA;
    const Vec3 rB = sb != nullptr ? sb->rotation * st.localAnchorB : Vec3{};
    const Vec3 worldA = sa.position + rA;
    const Vec3 worldB = sb != nullptr ? sb->position + rB : st.localAnchorB;
    const Vec3 error = worldB - worldA;
    Mat3 k = Mat3::Identity() * ((pa ? pa->invMass : 0) + (pb ? pb->invMass : 0));
    if (pa) {
        const Mat3 s = solver::Skew(rA);
        k = k - s * pa->invInertiaWorld * s;
    }
    if (pb) {
        const Mat3 s = solver::Skew(rB);
        k = k - s * pb->invInertiaWorld * s;
    }
    const Vec3 push = k.Inverse() * -error;
    if (pa) {
        pa->position -= push * pa->invMass;
        turn(pa, pa->invInertiaWorld * Vec3::Cross(rA, -push));
    }
    if (pb) {
        pb->position += push * pb->invMass;
        turn(pb, pb->invInertiaWorld * Vec3::Cross(rB, push));
    }
}

}  // namespace engine
