#pragma once
// The simulation state of a rigid body, and the impulse arithmetic that the contact and joint
// solvers share. Internal to the physics module. A null BodyState* stands for an immovable
// body (static, kinematic or asleep for this step).

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsMath.h"

namespace engine {

struct BodyState {
    Vec3 position;  // world centre of mass
    Quat rotation;
    Vec3 velocity, angularVelocity;
    Vec3 startVelocity, startAngularVelocity;    // before this step's forces
    Vec3 pseudoVelocity, pseudoAngularVelocity;  // position correction, one step only
    Vec3 force, acceleration, torque, angularAcceleration;
    float invMass = 1;
    Mat3 invInertiaLocal;
    Mat3 invInertiaWorld;
    Vec3 localCenter;   // centre of mass from the object's position, in its rotated frame
    Vec3 massScale;     // the object's scale when the mass was computed
    Vec3 nodePosition;  // the object's placement as the body last knew it
    Quat nodeRotation;
    Vec3 previousNodePosition;  // the object's placement when the last step began
    Quat previousNodeRotation;
    // Set while the object shows a placement between the last two steps (drawnPosition, ...)
    // instead of the body's own; put back before the next frame's steps.
    bool drawn = false;
    Vec3 drawnPosition;
    Quat drawnRotation;
    // A placement given from code between steps, and the frame's step fraction then: until the
    // next step the body is drawn going on from there at its velocity.
    bool codeMoveKnown = false;
    Vec3 codeMovePosition;
    Quat codeMoveRotation;
    float codeMoveFraction = 0;
    bool placementKnown = false;
    bool massValid = false;
    bool sleeping = false;
    bool simulated = false;    // moves in the current step
    bool movedByCode = false;  // teleported since the last step ended
    float restTime = 0;
};

namespace solver {

inline Vec3 VelocityAt(const BodyState* b, Vec3 r) {
    return b ? b->velocity + Vec3::Cross(b->angularVelocity, r) : Vec3{};
}
inline Vec3 StartVelocityAt(const BodyState* b, Vec3 r) {
    return b ? b->startVelocity + Vec3::Cross(b->startAngularVelocity, r) : Vec3{};
}
inline Vec3 PseudoVelocityAt(const BodyState* b, Vec3 r) {
    return b ? b->pseudoVelocity + Vec3::Cross(b->pseudoAngularVelocity, r) : Vec3{};
}
inline void ApplyImpulse(BodyState* b, Vec3 impulse, Vec3 r) {
    if (!b) return;
    b->velocity += impulse * b->invMass;
    b->angularVelocity += b->invInertiaWorld * Vec3::Cross(r, impulse);
}
inline void ApplyPseudoImpulse(BodyState* b, Vec3 impulse, Vec3 r) {
    if (!b) return;
    b->pseudoVelocity += impulse * b->invMass;
    b->pseudoAngularVelocity += b->invInertiaWorld * Vec3::Cross(r, impulse);
}
inline void ApplyAngularImpulse(BodyState* b, Vec3 impulse) {
    if (b) b->angularVelocity += b->invInertiaWorld * impulse;
}
// The inverse of the effective mass along `n` at arm `r`, this body's share.
inline float InverseMassAlong(const BodyState* b, Vec3 r, Vec3 n) {
    if (!b) return 0;
    const Vec3 rn = Vec3::Cross(r, n);
    return b->invMass + Vec3::Dot(rn, b->invInertiaWorld * rn);
}
inline float InverseAngularMassAbout(const BodyState* b, Vec3 axis) {
    return b ? Vec3::Dot(axis, b->invInertiaWorld * axis) : 0;
}
inline Mat3 Skew(Vec3 v) {
    Mat3 m = Mat3::Zero();
    m.m[0][1] = -v.z;
    m.m[0][2] = v.y;
    m.m[1][0] = v.z;
    m.m[1][2] = -v.x;
    m.m[2][0] = -v.y;
    m.m[2][1] = v.x;
    return m;
}

}  // namespace solver
}  // namespace engine
