/*
 * Ties a simulated body to its scene object: reads the object's placement and colliders into a
 * shared BodyState, applies forces to that state, and writes placements back. Sync is the way in;
 * it refreshes mass properties and takes up moves made from code, so methods that need the centre
 * of mass or inertia call it first. Around a step the order is Sync, RememberPlacementBeforeStep,
 * then WriteNode. Between steps DrawBetweenSteps shows an in-between placement, and
 * RestoreAfterDrawing must undo it before the next drawing. Placements are read back from the node
 * after writing, so that round-off is not mistaken for a move.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Within this, the object's placement is the one the body wrote (round-off of the Node's
// local/world conversions); beyond it, code has moved the object.
bool Moved(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    // The tolerance grows with distance from the origin, as float round-off does: about 0.01 mm
    // near the origin, about 1 mm at 100 m.
    const float tolerance = 1e-5f * (1.0f + a.Length());
    return d.SqrLength() > tolerance * tolerance;
}

bool Turned(Quat a, Quat b) {
    // A quaternion and its negative are the same rotation, so b is flipped to a's side before the
    // components are compared.
    const float s = Quat::Dot(a, b) < 0 ? -1.0f : 1.0f;
    return std::fabs(a.x - s * b.x) > 1e-5f || std::fabs(a.y - s * b.y) > 1e-5f ||
           std::fabs(a.z - s * b.z) > 1e-5f || std::fabs(a.w - s * b.w) > 1e-5f;
}

// Volume integrals of a solid: volume, first moment and second moment (the covariance
// integral of x x^T) about the body frame's origin.
struct MassIntegrals {
    float volume = 0;
    Vec3 moment;
    Mat3 covariance = Mat3::Zero();

    // The volume is signed by the winding of the corners, so tetrahedra fanned from one reference
    // point add up correctly. The first moment is the volume times the corners' mean. For the
    // corner tetrahedron with unit edges at the origin, v is 1/6, the x moment 1/24 and the xx
    // covariance (1 + 1) / 120 = 1/60.
    void AddTetrahedron(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
        const float v = Vec3::Dot(p1 - p0, Vec3::Cross(p2 - p0, p3 - p0)) / 6.0f;
        const Vec3 sum = p0 + p1 + p2 + p3;
        volume += v;
        moment += sum * (v * 0.25f);
        const Mat3 c = Mat3::Outer(p0, p0) + Mat3::Outer(p1, p1) + Mat3::Outer(p2, p2) +
                       Mat3::Outer(p3, p3) + Mat3::Outer(sum, sum);
        covariance = covariance + c * (v / 20.0f);
    }
    // The covariance of a ball about its own centre is v * r * r / 5 on each axis; the outer
    // product of c moves it to the frame's origin.
    void AddSphere(Vec3 c, float r) {
        const float v = 4.0f / 3.0f * kPi * r * r * r;
        volume += v;
        moment += c * v;
        covariance = covariance + (Mat3::Identity() * (r * r / 5.0f) + Mat3::Outer(c, c)) * v;
    }
};

}  // namespace

// Triggers are passed to the callback too, so callers that want only solid shapes must skip them.
// An inactive object ends the walk for its whole subtree.
template <class F>
void Rigidbody::ForEachCollider(F&& f) const {
    // Depth first over the object and its descendants; a collider belongs to this body when
    // this is the nearest body above it.
    struct Walker {
        const Rigidbody* self;
        F& fn;
        void Walk(const SceneObject& o) {
            if (!o.ActiveInHierarchy()) return;
            for (const auto& c : o.Components())
                if (auto* col = ComponentCast<Collider>(c.get()))
                    if (col->IsActiveAndEnabled() && col->AttachedRigidbody() == self) fn(*col);
            for (const Node* child : o.GetNode().Children()) Walk(child->Owner());
        }
    } walker{this, f};
    walker.Walk(Owner());
}

void Rigidbody::OnEnable() {
    PhysicsWorld& world = GetEngine().GetService<PhysicsWorld>();
    *world_ = &world;
    // Forgetting the placement makes the next Sync adopt wherever the object now stands as a first
    // placement, not as a move made from code.
    state_->placementKnown = false;
    state_->massValid = false;
    world.Register(*this);
}

void Rigidbody::OnDisable() {
    if (*world_ != nullptr) (*world_)->Unregister(*this);
    *world_ = nullptr;
}

void Rigidbody::SetMass(float mass) {
    // The lower limit keeps 1 / mass_ finite; zero and negative masses end up at 1e-7.
    mass_ = mass > 1e-7f ? mass : 1e-7f;
    state_->massValid = false;
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same value again returns here, so it does not wipe the velocities.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    state_->velocity = {};
    state_->angularVelocity = {};
    WakeUp();
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    state_->velocity = velocity;
    WakeUp();
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    state_->angularVelocity = velocity;
    WakeUp();
}

// Syncing first makes the answer follow an object moved since the last step; it can therefore also
// wake the body.
Vec3 Rigidbody::WorldCenterOfMass() {
    Sync();
    return state_->position;
}

Vec3 Rigidbody::CenterOfMass() {
    Sync();
    return state_->rotation * state_->localCenter;
}

Mat3 Rigidbody::InverseInertiaWorld() {
    Sync();
    const Mat3 r = Mat3::FromQuat(state_->rotation);
    // Rotates the body-frame tensor into world axes: the transpose takes a world vector into the
    // body frame, r brings the result back.
    return r * state_->invInertiaLocal * r.Transposed();
}

void Rigidbody::Sleep() {
    state_->sleeping = true;
    state_->velocity = {};
    state_->angularVelocity = {};
}

void Rigidbody::WakeUp() {
    state_->sleeping = false;
    state_->restTime = 0;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic_ || !IsActiveAndEnabled()) return;
    // The impulse case needs invMass, which Sync computes. Impulses change the velocity at once
    // (10 on a mass of 2 adds 5 m/s), while the two continuous modes only accumulate.
    Sync();
    BodyState& s = *state_;
    switch (mode) {
        case ForceMode::Force:
            s.force += force;
            break;
        case ForceMode::Acceleration:
            s.acceleration += force;
            break;
        case ForceMode::Impulse:
            s.velocity += force * s.invMass;
            break;
        case ForceMode::VelocityChange:
            s.velocity += force;
            break;
    }
    WakeUp();
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic_ || !IsActiveAndEnabled()) return;
    Sync();
    BodyState& s = *state_;
    switch (mode) {
        case ForceMode::Force:
            s.torque += torque;
            break;
        case ForceMode::Acceleration:
            s.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            s.angularVelocity += InverseInertiaWorld() * torque;
            break;
        case ForceMode::VelocityChange:
            s.angularVelocity += torque;
            break;
    }
    WakeUp();
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (isKinematic_ || !IsActiveAndEnabled()) return;
    // The arm is taken from the centre of mass, so a force through it gives no torque. An arm of
    // (1, 0, 0) with force (0, 10, 0) gives torque (0, 0, 10).
    const Vec3 arm = position - WorldCenterOfMass();
    AddForce(force, mode);
    AddTorque(Vec3::Cross(arm, force), mode);
}

void Rigidbody::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic_ || !IsActiveAndEnabled()) return;
    const Vec3 com = WorldCenterOfMass();
    Vec3 point = com;
    float nearest = std::numeric_limits<float>::infinity();
    bool inside = false;
    ForEachCollider([&](const Collider& c) {
        if (c.IsTrigger()) return;
        const Vec3 q = c.ClosestPoint(center);
        // A closest point equal to the centre means the centre lies within that collider; the
        // loop's nearest point would then give no direction, so the centre of mass replaces it.
        if (q == center) inside = true;
        const float d = (q - center).SqrLength();
        if (d < nearest) nearest = d, point = q;
    });
    if (inside) point = com;
    const float distance = (point - center).Length();
    if (radius > 0 && distance > radius) return;
    // With radius 10 and distance 4 the falloff is 0.6, so a force of 500 acts as 300. The
    // distance is measured to the true centre; upwardsModifier affects only the direction.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vec3 direction = (point - (center - Vec3::Up() * upwardsModifier)).Normalized();
    // A point coinciding with the lowered centre has no direction to be pushed in, so the push
    // goes straight up.
    if (direction.SqrLength() == 0) direction = Vec3::Up();
    AddForceAtPosition(direction * (force * falloff), point, mode);
}

void Rigidbody::Sync() {
    BodyState& s = *state_;
    const Node& node = GetNode();
    const Vec3 scale = node.LossyScale();
    bool massChanged = false;
    // Mass properties come before the placement because s.position below depends on localCenter.
    // Scale is checked since it changes the colliders' volume.
    if (!s.massValid || Moved(scale, s.massScale)) {
        ComputeMassProperties();
        massChanged = true;
    }
    Vec3 p = node.Position();
    Quat q = node.Rotation();
    // An object drawn between steps still stands, for the body, where the last step left it.
    if (s.drawn && !Moved(p, s.drawnPosition) && !Turned(q, s.drawnRotation)) {
        p = s.codeMoveKnown ? s.codeMovePosition : s.nodePosition;
        q = s.codeMoveKnown ? s.codeMoveRotation : s.nodeRotation;
    }
    const bool moved = !s.placementKnown || Moved(p, s.nodePosition) || Turned(q, s.nodeRotation);
    if (!moved && !massChanged) return;
    // Only a change from a known placement counts as a teleport. A first placement, or new mass
    // properties alone, refresh the derived values without waking the body.
    if (moved && s.placementKnown) {
        WakeUp();
        s.movedByCode = true;
    }
    s.nodePosition = p;
    s.nodeRotation = q;
    s.placementKnown = true;
    s.position = p + q * s.localCenter;
    s.rotation = q;
    const Mat3 r = Mat3::FromQuat(q);
    s.invInertiaWorld = r * s.invInertiaLocal * r.Transposed();
}

void Rigidbody::ComputeMassProperties() {
    BodyState& s = *state_;
    const Node& node = GetNode();
    const Vec3 origin = node.Position();
    const Quat toBody = node.Rotation().Inverse();
    MassIntegrals m;
    ForEachCollider([&](const Collider& c) {
        if (c.IsTrigger()) return;
        if (c.GetShape() == Collider::Shape::Sphere) {
            const auto& p = c.Placement();
            m.AddSphere(toBody * (p.sphereCenter - origin), p.sphereRadius);
            return;
        }
        const auto& p = c.PolytopePlacement();
        const ConvexHull* hull = c.LocalHull();
        if (hull == nullptr) return;
        // Each face is split into a fan of triangles, and each triangle forms a tetrahedron with
        // this interior point; a four-sided face gives two.
        const Vec3 ref = toBody * (p.interior - origin);
        const auto& loops = hull->FaceVertices();
        for (const auto& f : hull->Faces()) {
            const Vec3 a = toBody * (p.vertices[loops[f.first]] - origin);
            for (uint32_t k = 1; k + 1 < f.count; ++k)
                m.AddTetrahedron(ref, a, toBody * (p.vertices[loops[f.first + k]] - origin),
                                 toBody * (p.vertices[loops[f.first + k + 1]] - origin));
        }
    });
    if (m.volume < 0) {
        // Mirrored placements wind the faces the other way round.
        m.volume = -m.volume;
        m.moment = -m.moment;
        m.covariance = m.covariance * -1.0f;
    }

    s.invMass = 1.0f / mass_;
    // Without solid colliders, or with almost no volume, there is nothing to divide by; the
    // fallback puts the centre of mass at the object's position.
    if (m.volume > 1e-12f) {
        const float density = mass_ / m.volume;
        s.localCenter = m.moment / m.volume;
        // Subtracting the centre's outer product moves the covariance from the object's origin to
        // the centre of mass. Inertia is then trace minus covariance: a unit cube of mass 6 has
        // 0.5 on each diagonal entry, trace 1.5, and so inertia 1.
        const Mat3 central =
            (m.covariance - Mat3::Outer(s.localCenter, s.localCenter) * m.volume) * density;
        Mat3 inertia = Mat3::Identity() * central.Trace() - central;
        // A sliver of a hull still needs a little inertia about its thin axis.
        const float floor = 1e-6f * inertia.Trace() + 1e-12f;
        for (int i = 0; i < 3; ++i) inertia.m[i][i] = std::fmax(inertia.m[i][i], floor);
        s.invInertiaLocal = inertia.Inverse();
    } else {
        s.localCenter = {};
        s.invInertiaLocal = Mat3::Identity() * (6.0f / mass_);  // a unit cube's inertia
    }
    s.massScale = node.LossyScale();
    s.massValid = true;
}

void Rigidbody::WriteNode() {
    BodyState& s = *state_;
    Node& node = GetNode();
    // The body is simulated at its centre of mass, so the offset Sync added is taken off again to
    // get the object's position.
    node.SetPositionAndRotation(s.position - s.rotation * s.localCenter, s.rotation);
    s.nodePosition = node.Position();
    s.nodeRotation = node.Rotation();
}

void Rigidbody::CorrectPlacement(Vec3 position, Quat rotation) {
    BodyState& s = *state_;
    Node& node = GetNode();
    node.SetPositionAndRotation(position, rotation);
    if (!s.placementKnown) return;  // the next step takes it up as its first placement
    // Updating the node placement along with the body keeps the next Sync from seeing a teleport.
    // The previous placement is left alone, so drawing still interpolates from where the step
    // began.
    s.nodePosition = node.Position();
    s.nodeRotation = node.Rotation();
    s.position = s.nodePosition + s.nodeRotation * s.localCenter;
    s.rotation = s.nodeRotation;
    const Mat3 r = Mat3::FromQuat(s.rotation);
    s.invInertiaWorld = r * s.invInertiaLocal * r.Transposed();
}

void Rigidbody::RememberPlacementBeforeStep() {
    BodyState& s = *state_;
    // Taken after Sync, this already includes a teleport, so drawing does not sweep the object
    // across the jump. Clearing codeMoveKnown before Sync would lose a move whose object still
    // shows a drawn placement.
    s.previousNodePosition = s.nodePosition;
    s.previousNodeRotation = s.nodeRotation;
    s.codeMoveKnown = false;
}

void Rigidbody::DrawBetweenSteps(float fraction, float stepSeconds) {
    BodyState& s = *state_;
    if (isKinematic_ || !s.placementKnown || s.sleeping) return;
    Node& node = GetNode();
    Vec3 p;
    Quat q;
    // This test relies on RestoreAfterDrawing having run since the last drawing; otherwise the
    // drawn placement itself would look like a move from code.
    if (Moved(node.Position(), s.nodePosition) || Turned(node.Rotation(), s.nodeRotation)) {
        // Moved from code since the step: drawn there now, and going on from there later.
        if (!s.codeMoveKnown || Moved(node.Position(), s.codeMovePosition) ||
            Turned(node.Rotation(), s.codeMoveRotation)) {
            s.codeMoveKnown = true;
            s.codeMovePosition = node.Position();
            s.codeMoveRotation = node.Rotation();
            s.codeMoveFraction = fraction;
            return;
        }
        // Time since the move was first seen: at fraction 0.25 then, 0.75 now and a 0.02 s step, t
        // is 0.01 s, so a body at 3 m/s is drawn 0.03 m further on.
        const float t = (fraction - s.codeMoveFraction) * stepSeconds;
        if (!(t > 0)) return;
        p = s.codeMovePosition + s.velocity * t;
        const float turn = s.angularVelocity.Length() * t;
        // The threshold also avoids dividing by a zero angular speed.
        q = turn > 1e-7f
                ? Quat::AngleAxis(turn * kRad2Deg, s.angularVelocity / s.angularVelocity.Length()) *
                      s.codeMoveRotation
                : s.codeMoveRotation;
    } else {
        if (!Moved(s.previousNodePosition, s.nodePosition) &&
            !Turned(s.previousNodeRotation, s.nodeRotation))
            return;
        // Drawing trails the simulation: moving from x = 1 to x = 1.2, the object is shown at 1.1
        // when the fraction is 0.5.
        p = Vec3::Lerp(s.previousNodePosition, s.nodePosition, fraction);
        q = Quat::Slerp(s.previousNodeRotation, s.nodeRotation, fraction);
    }
    node.SetPositionAndRotation(p, q);
    s.drawn = true;
    s.drawnPosition = node.Position();
    s.drawnRotation = node.Rotation();
}

void Rigidbody::RestoreAfterDrawing() {
    BodyState& s = *state_;
    if (!s.drawn) return;
    s.drawn = false;
    Node& node = GetNode();
    // Code moved the object while it showed the drawn placement; that move stands, and is left for
    // Sync or the next drawing to pick up.
    if (Moved(node.Position(), s.drawnPosition) || Turned(node.Rotation(), s.drawnRotation)) return;
    if (s.codeMoveKnown) {
        node.SetPositionAndRotation(s.codeMovePosition, s.codeMoveRotation);
        // Read back so that the next DrawBetweenSteps recognises the same move and keeps its
        // starting fraction, rather than beginning a new one.
        s.codeMovePosition = node.Position();
        s.codeMoveRotation = node.Rotation();
        return;
    }
    node.SetPositionAndRotation(s.nodePosition, s.nodeRotation);
    s.nodePosition = node.Position();
    s.nodeRotation = node.Rotation();
}

}  // namespace engine
