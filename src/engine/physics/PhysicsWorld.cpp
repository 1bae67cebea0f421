#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Narrowphase.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// A collider as one step sees it.
struct Proxy {
    Collider* collider;
    Rigidbody* body;  // attached body, null when static
    Bounds bounds;    // world box, grown by the contact margin and the step's motion
    uint64_t id;
    bool trigger;
};

struct ContactConstraint {
    BodyState* a;  // null: immovable this step
    BodyState* b;
    Vec3 normal;  // from a to b
    Vec3 rA, rB;
    Vec3 tangent1, tangent2;
    float separation;
    float normalMass, tangentMass1, tangentMass2;
    float friction, restitution;
    float approachSpeed;  // normal speed at the start of the step, negative when closing
    float normalImpulse = 0, tangentImpulse1 = 0, tangentImpulse2 = 0, pseudoImpulse = 0;
    size_t pair;
    int slot;        // the point's index in its pair's manifold
    bool canonical;  // a is the pair's first collider

    // Adds `lambda` to the accumulated normal impulse, which may push but never pull, and applies
    // the change to both bodies.
    void AddNormalImpulse(float lambda) {
        const float next = std::fmax(normalImpulse + lambda, 0.0f);
        const Vec3 impulse = normal * (next - normalImpulse);
        normalImpulse = next;
        solver::ApplyImpulse(b, impulse, rB);
        solver::ApplyImpulse(a, -impulse, rA);
    }
};

// What a contact point carries from one step to the next: where it was and the impulses that
// held it, so that the next step starts from them (warm starting) and resting stacks stay still.
struct CachedContact {
    Vec3 point;
    float normalImpulse = 0;
    Vec3 tangentImpulse;  // on the pair's second collider
};

// A pair of colliders found close this step, keyed by their instance ids (idA < idB).
struct PairRecord {
    uint64_t idA, idB;
    Handle<Collider> a, b;
    bool trigger;
    bool touching;  // solid pairs: in contact (speculative near-misses are recorded, not touching)
    ContactManifold manifold;  // normal from a to b
    Vec3 relativeVelocity;     // a's minus b's
    Vec3 impulse;              // on b
    CachedContact cache[ContactManifold::kMaxPoints];
    int cacheCount = 0;

    bool operator<(const PairRecord& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
};

struct PendingEvent {
    enum class Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit } kind;
    const PairRecord* pair;
};

bool Overlap(const Bounds& a, const Bounds& b) {
    const Vec3 d = a.center - b.center;
    return std::fabs(d.x) <= a.extents.x + b.extents.x &&
           std::fabs(d.y) <= a.extents.y + b.extents.y &&
           std::fabs(d.z) <= a.extents.z + b.extents.z;
}

// Whether the ray meets the box before `maxDistance`; `inverse` holds 1 / direction per axis
// (infinite for a zero component). Comparisons rather than fmin/fmax: a NaN from 0 * infinity
// (an origin exactly on a slab's face) then leaves the interval as it is, which is right for
// a closed slab.
inline bool RayMeetsBox(Vec3 lo, Vec3 hi, Vec3 origin, Vec3 inverse, float maxDistance) {
    float enter = 0, exit = maxDistance;
    auto slab = [&](float o, float inv, float l, float h) {
        float t0 = (l - o) * inv, t1 = (h - o) * inv;
        if (t0 > t1) std::swap(t0, t1);
        enter = t0 > enter ? t0 : enter;
        exit = t1 < exit ? t1 : exit;
    };
    // Most boxes are missed on the first axis or two: stop as soon as the span is empty.
    slab(origin.x, inverse.x, lo.x, hi.x);
    if (enter > exit) return false;
    slab(origin.z, inverse.z, lo.z, hi.z);
    if (enter > exit) return false;
    slab(origin.y, inverse.y, lo.y, hi.y);
    return enter <= exit;
}

bool RayMeetsBounds(const Bounds& box, Vec3 origin, Vec3 inverse, float maxDistance) {
    return RayMeetsBox(box.Min(), box.Max(), origin, inverse, maxDistance);
}

Vec3 InverseDirection(Vec3 d) {
    return {1.0f / d.x, 1.0f / d.y, 1.0f / d.z};
}

struct ShapeRef {
    bool sphere;
    SphereView s;
    PolytopeView p;
};

bool Collide(Narrowphase& np, const ShapeRef& a, const ShapeRef& b, float margin,
             ContactManifold& m) {
    if (a.sphere && b.sphere) return np.SphereSphere(a.s, b.s, margin, m);
    if (!a.sphere && !b.sphere)
        return a.p.hull != nullptr && b.p.hull != nullptr &&
               np.PolytopePolytope(a.p, b.p, margin, m);
    if (a.sphere) {
        if (b.p.hull == nullptr || !np.PolytopeSphere(b.p, a.s, margin, m)) return false;
        m.normal = -m.normal;
        return true;
    }
    return a.p.hull != nullptr && np.PolytopeSphere(a.p, b.s, margin, m);
}

BodyState* Simulated(Rigidbody* body, BodyState* state) {
    return body != nullptr && state->simulated ? state : nullptr;
}

// Contact points this close to one of last step's, across the normal, count as the same point
// (along the normal they move as a gap closes).
constexpr float kMatchDistance = 0.02f;

const CachedContact* MatchCached(const PairRecord* before, Vec3 point, Vec3 normal) {
    if (before == nullptr) return nullptr;
    const CachedContact* best = nullptr;
    float bestDistance = kMatchDistance * kMatchDistance;
    for (int i = 0; i < before->cacheCount; ++i) {
        const Vec3 d = before->cache[i].point - point;
        const float across = (d - normal * Vec3::Dot(d, normal)).SqrLength();
        if (across <= bestDistance) bestDistance = across, best = &before->cache[i];
    }
    return best;
}

template <class F>
void TellListeners(SceneObject& object, F&& call) {
    // By index: a listener may add components to its object.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        if (auto* listener = ComponentCast<PhysicsListener>(c)) call(*listener);
    }
}

}  // namespace

struct PhysicsWorld::Data {
    Vec3 gravity{0, -9.81f, 0};
    PhysicsSettings settings;

    std::vector<Handle<Collider>> colliders;
    std::vector<Handle<Rigidbody>> bodies;
    std::vector<Handle<HingeJoint>> joints;
    bool needsCompaction = false;

    // The registered colliders as ray casts read them: a flat array with each one's layer bit,
    // trigger flag and world box, rebuilt when the set of colliders, a shape or a layer changes;
    // a box is refreshed when its node has moved.
    struct RayEntry {
        uint32_t layerBit;
        bool trigger;
        Vec3 lo, hi;  // the world box's corners
        const Collider* collider;
        const Node* node;
        uint32_t nodeVersion;
    };
    // Sorted by layer, each layer's entries side by side in the order the colliders came: a
    // ray on one layer (the usual mask) reads only its own stretch, [layerStart[l],
    // layerStart[l + 1]). A ray on several layers reads them in the colliders' own order.
    std::vector<RayEntry> rayEntries;
    std::array<uint32_t, 33> layerStart{};
    std::vector<uint32_t> colliderOrder;
    uint32_t presentLayers = 0;
    uint64_t shapesVersion = 0;
    uint64_t rayShapesVersion = ~uint64_t{0};
    uint64_t rayLayerChanges = ~uint64_t{0};
    uint64_t rayDirtyMarks = ~uint64_t{0};  // Node::DirtyMarks when every box was last checked

    void RefreshRayEntries() {
        if (rayShapesVersion == shapesVersion && rayLayerChanges == SceneObject::LayerChanges())
            return;
        rayShapesVersion = shapesVersion;
        rayLayerChanges = SceneObject::LayerChanges();
        rayEntries.clear();
        colliderOrder.clear();
        layerStart.fill(0);
        presentLayers = 0;
        rayDirtyMarks = Node::DirtyMarks();
        auto layerOf = [](const Collider& c) {
            return static_cast<unsigned>(c.Owner().Layer()) & 31u;
        };
        // Counted first, then each entry put at its layer's next place.
        for (const auto& h : colliders)
            if (const Collider* c = h.Get(); c != nullptr && c->IsActiveAndEnabled())
                ++layerStart[layerOf(*c) + 1];
        for (size_t l = 1; l < layerStart.size(); ++l) layerStart[l] += layerStart[l - 1];
        rayEntries.resize(layerStart.back());
        std::array<uint32_t, 32> next;
        std::copy(layerStart.begin(), layerStart.end() - 1, next.begin());
        for (const auto& h : colliders) {
            const Collider* c = h.Get();
            if (c == nullptr || !c->IsActiveAndEnabled()) continue;
            const Node& node = c->GetNode();
            const Bounds bounds = c->Placement().bounds;
            const unsigned layer = layerOf(*c);
            const uint32_t at = next[layer]++;
            rayEntries[at] = {1u << layer, c->IsTrigger(), bounds.Min(),       bounds.Max(),
                              c,           &node,          node.WorldVersion()};
            colliderOrder.push_back(at);
            presentLayers |= 1u << layer;
        }
    }
    // Brings every box up to date with its node, unless no node has moved since the last time.
    void RefreshMovedBoxes() {
        if (rayDirtyMarks == Node::DirtyMarks()) return;
        for (RayEntry& e : rayEntries)
            if (e.node->WorldDirty() || e.node->WorldVersion() != e.nodeVersion) {
                const Bounds& bounds = e.collider->Placement().bounds;
                e.lo = bounds.Min();
                e.hi = bounds.Max();
                e.nodeVersion = e.node->WorldVersion();
            }
        rayDirtyMarks = Node::DirtyMarks();
    }

    // Per step; kept so that steady-state steps allocate nothing.
    std::vector<Proxy> proxies;  // those on bodies first
    size_t bodiedProxies = 0;
    std::vector<ContactConstraint> contacts;
    std::vector<PairRecord> pairs;
    std::vector<PairRecord> previous;  // last step's pairs, sorted
    std::vector<HingeJoint*> activeJoints;
    // The bodies held together by a joint without collision, as sorted instance-id pairs.
    std::vector<std::pair<uint64_t, uint64_t>> jointedPairs;
    std::vector<PendingEvent> events;
    Narrowphase narrowphase;

    BodyState* StateOf(Rigidbody* body) { return body != nullptr ? &*body->state_ : nullptr; }
    const PairRecord* FindPrevious(uint64_t idA, uint64_t idB) const {
        PairRecord key;
        key.idA = idA;
        key.idB = idB;
        auto it = std::lower_bound(previous.begin(), previous.end(), key);
        return it != previous.end() && it->idA == idA && it->idB == idB ? &*it : nullptr;
    }
    // Leaving empties a member's slot rather than erasing it, so that a list being walked keeps
    // its shape; the next Compact() drops the empty slots.
    template <class T>
    void Release(std::vector<Handle<T>>& list, const T& member) {
        for (auto& h : list)
            if (h.Get() == &member) h.Reset();
        needsCompaction = true;
    }
    void Compact() {
        if (!needsCompaction) return;
        needsCompaction = false;
        std::erase_if(colliders, [](const Handle<Collider>& h) { return !h; });
        std::erase_if(bodies, [](const Handle<Rigidbody>& h) { return !h; });
        std::erase_if(joints, [](const Handle<HingeJoint>& h) { return !h; });
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), data_(std::make_unique<Data>()) {
    hook_ = engine_.AddPhaseHook(FramePhase::FixedStep, [this](float dt) { Step(dt); });
    restoreHook_ = engine_.AddPhaseHook(FramePhase::BeginFrame, [this](float) {
        for (auto& h : data_->bodies)
            if (Rigidbody* b = h.Get()) b->RestoreAfterDrawing();
    });
    drawHook_ = engine_.AddPhaseHook(FramePhase::LateUpdate, [this](float) {
        const FrameTime& time = engine_.Time();
        for (auto& h : data_->bodies)
            if (Rigidbody* b = h.Get(); b != nullptr && b->IsActiveAndEnabled())
                b->DrawBetweenSteps(time.fixedStepFraction, time.fixedDeltaTime);
    });
}

PhysicsWorld::~PhysicsWorld() {
    engine_.RemovePhaseHook(FramePhase::FixedStep, hook_);
    engine_.RemovePhaseHook(FramePhase::BeginFrame, restoreHook_);
    engine_.RemovePhaseHook(FramePhase::LateUpdate, drawHook_);
    // Normally every member has left already (objects go before services); make sure none
    // keeps a pointer to this world.
    for (auto& h : data_->colliders)
        if (Collider* c = h.Get()) *c->world_ = nullptr;
    for (auto& h : data_->bodies)
        if (Rigidbody* b = h.Get()) *b->world_ = nullptr;
    for (auto& h : data_->joints)
        if (HingeJoint* j = h.Get()) *j->world_ = nullptr;
}

Vec3 PhysicsWorld::Gravity() const {
    return data_->gravity;
}
void PhysicsWorld::SetGravity(Vec3 gravity) {
    data_->gravity = gravity;
    for (auto& h : data_->bodies)
        if (Rigidbody* b = h.Get()) b->WakeUp();
}
PhysicsSettings& PhysicsWorld::Settings() {
    return data_->settings;
}

size_t PhysicsWorld::ColliderCount() const {
    return static_cast<size_t>(std::count_if(data_->colliders.begin(), data_->colliders.end(),
                                             [](const Handle<Collider>& h) { return bool(h); }));
}
size_t PhysicsWorld::BodyCount() const {
    return static_cast<size_t>(std::count_if(data_->bodies.begin(), data_->bodies.end(),
                                             [](const Handle<Rigidbody>& h) { return bool(h); }));
}

// --- Membership ---------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
    data_->colliders.emplace_back(&collider);
    ShapesChanged();
}

void PhysicsWorld::Unregister(Collider& collider) {
    data_->Release(data_->colliders, collider);
    ShapesChanged();
}

void PhysicsWorld::Register(Rigidbody& body) {
    data_->bodies.emplace_back(&body);
    ShapesChanged();
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    data_->Release(data_->bodies, body);
    ShapesChanged();
}

void PhysicsWorld::Register(HingeJoint& joint) {
    data_->joints.emplace_back(&joint);
}

void PhysicsWorld::Unregister(HingeJoint& joint) {
    data_->Release(data_->joints, joint);
}

void PhysicsWorld::ShapesChanged() {
    ++data_->shapesVersion;
    for (auto& h : data_->bodies)
        if (Rigidbody* b = h.Get()) b->state_->massValid = false;
}

// --- Queries ------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, bool hitTriggers) const {
    const float length = direction.Length();
    if (!(length > 0) || !(maxDistance >= 0)) return false;
    const Vec3 dir = direction / length;
    const Vec3 inverse = InverseDirection(dir);
    bool found = false;
    float best = maxDistance;
    data_->RefreshRayEntries();
    data_->RefreshMovedBoxes();
    auto test = [&](const Data::RayEntry& e) {
        if (e.trigger && !hitTriggers) return;
        if (!RayMeetsBox(e.lo, e.hi, origin, inverse, best)) return;
        const Collider* c = e.collider;
        float t = 0;
        Vec3 normal;
        if (!c->RayTest(origin, dir, best, t, normal)) return;
        if (found && t >= best) return;
        found = true;
        best = t;
        hit = {origin + dir * t, normal, t, const_cast<Collider*>(c)};
    };
    const uint32_t layers = layerMask & data_->presentLayers;
    if (layers != 0 && (layers & (layers - 1)) == 0) {
        // One layer: its entries in the same order as the whole list.
        const auto layer = static_cast<size_t>(std::countr_zero(layers));
        const Data::RayEntry* e = data_->rayEntries.data();
        for (uint32_t i = data_->layerStart[layer], end = data_->layerStart[layer + 1]; i < end;
             ++i)
            test(e[i]);
        return found;
    }
    for (const uint32_t i : data_->colliderOrder) {
        const Data::RayEntry& e = data_->rayEntries[i];
        if ((layerMask & e.layerBit) != 0) test(e);
    }
    return found;
}

size_t PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                std::span<RaycastHit> hits, bool hitTriggers) const {
    const float length = direction.Length();
    if (!(length > 0) || !(maxDistance >= 0) || hits.empty()) return 0;
    const Vec3 dir = direction / length;
    const Vec3 inverse = InverseDirection(dir);
    size_t count = 0;
    for (const auto& h : data_->colliders) {
        const Collider* c = h.Get();
        if (c == nullptr) continue;
        if (((layerMask >> (static_cast<unsigned>(c->Owner().Layer()) & 31u)) & 1u) == 0) continue;
        if (c->IsTrigger() && !hitTriggers) continue;
        if (!c->IsActiveAndEnabled()) continue;
        const float reach = count == hits.size() ? hits[count - 1].distance : maxDistance;
        if (!RayMeetsBounds(c->Placement().bounds, origin, inverse, reach)) continue;
        float t = 0;
        Vec3 normal;
        if (!c->RayTest(origin, dir, reach, t, normal)) continue;
        if (count == hits.size() && t >= hits[count - 1].distance) continue;
        // Insertion into the sorted buffer; the farthest drops out when it is full.
        size_t i = count < hits.size() ? count++ : count - 1;
        while (i > 0 && hits[i - 1].distance > t) {
            hits[i] = hits[i - 1];
            --i;
        }
        hits[i] = {origin + dir * t, normal, t, const_cast<Collider*>(c)};
    }
    return count;
}

// --- Simulation ---------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0)) return;
    Data& d = *data_;
    d.Compact();

    for (auto& h : d.bodies)
        if (Rigidbody* b = h.Get(); b != nullptr && b->IsActiveAndEnabled()) {
            b->Sync();
            b->RememberPlacementBeforeStep();
        }
    WakeJointedBodies();

    for (auto& h : d.bodies) {
        Rigidbody* b = h.Get();
        if (b == nullptr || !b->IsActiveAndEnabled()) continue;
        BodyState& s = *b->state_;
        if (b->isKinematic_) {
            s.velocity = {};
            s.angularVelocity = {};
        }
        s.simulated = !b->isKinematic_ && !s.sleeping;
        s.startVelocity = s.velocity;
        s.startAngularVelocity = s.angularVelocity;
        if (s.simulated) {
            const Vec3 gravity = b->useGravity_ ? d.gravity : Vec3{};
            s.velocity += (s.force * s.invMass + s.acceleration + gravity) * dt;
            s.angularVelocity += (s.invInertiaWorld * s.torque + s.angularAcceleration) * dt;
            s.velocity *= 1.0f / (1.0f + dt * b->drag_);
            s.angularVelocity *= 1.0f / (1.0f + dt * b->angularDrag_);
        }
        s.force = s.acceleration = s.torque = s.angularAcceleration = {};
        s.pseudoVelocity = s.pseudoAngularVelocity = {};
    }

    FindJointedPairs();
    FindContacts(dt);
    SolveAndIntegrate(dt);
    ReportEvents();
    for (auto& h : d.bodies)
        if (Rigidbody* b = h.Get()) b->state_->movedByCode = false;
}

void PhysicsWorld::WakeJointedBodies() {
    Data& d = *data_;
    if (d.joints.empty()) return;
    auto moving = [](const Rigidbody& r) {
        const BodyState& s = *r.state_;
        return r.isKinematic_ ? s.movedByCode : !s.sleeping && s.restTime == 0;
    };
    auto asleep = [](const Rigidbody& r) { return !r.isKinematic_ && r.state_->sleeping; };
    // A woken body is moving (its rest starts again), so one pass per link carries the wake
    // along a chain, whatever order its joints were made in.
    for (size_t pass = 0; pass <= d.joints.size(); ++pass) {
        bool woke = false;
        for (auto& h : d.joints) {
            HingeJoint* j = h.Get();
            if (j == nullptr || !j->IsActiveAndEnabled()) continue;
            Rigidbody* a = j->GetComponent<Rigidbody>();
            Rigidbody* b = j->ConnectedBody();
            if (a == nullptr || b == nullptr || !a->IsActiveAndEnabled() ||
                !b->IsActiveAndEnabled())
                continue;
            for (auto [sleeper, other] : {std::pair{a, b}, std::pair{b, a}}) {
                if (asleep(*sleeper) && moving(*other)) {
                    sleeper->WakeUp();
                    woke = true;
                }
            }
        }
        if (!woke) break;
    }
}

void PhysicsWorld::FindJointedPairs() {
    Data& d = *data_;
    d.jointedPairs.clear();
    for (auto& h : d.joints) {
        HingeJoint* j = h.Get();
        if (j == nullptr || !j->IsActiveAndEnabled() || j->EnableCollision()) continue;
        Rigidbody* a = j->GetComponent<Rigidbody>();
        Rigidbody* b = j->ConnectedBody();
        if (a == nullptr || b == nullptr) continue;
        d.jointedPairs.emplace_back(std::min(a->InstanceId(), b->InstanceId()),
                                    std::max(a->InstanceId(), b->InstanceId()));
    }
    std::sort(d.jointedPairs.begin(), d.jointedPairs.end());
}

void PhysicsWorld::FindContacts(float dt) {
    Data& d = *data_;
    const PhysicsSettings& cfg = d.settings;

    d.proxies.clear();
    for (auto& h : d.colliders) {
        Collider* c = h.Get();
        if (c == nullptr || !c->IsActiveAndEnabled()) continue;
        Rigidbody* body = c->AttachedRigidbody();
        Bounds box = c->Placement().bounds;
        float grow = cfg.contactOffset;
        if (BodyState* s = d.StateOf(body); s != nullptr && s->simulated)
            grow += s->velocity.Length() * dt;
        box.extents += Vec3::One() * grow;
        d.proxies.push_back({c, body, box, c->InstanceId(), c->IsTrigger()});
    }
    // Colliders on bodies first: static colliders never meet each other, so the pair loop
    // below starts only from the first group. (In place and deterministic.)
    d.bodiedProxies =
        static_cast<size_t>(std::partition(d.proxies.begin(), d.proxies.end(),
                                           [](const Proxy& p) { return p.body != nullptr; }) -
                            d.proxies.begin());

    std::swap(d.previous, d.pairs);
    d.pairs.clear();
    d.contacts.clear();

    const float touchDistance = cfg.contactOffset * 0.1f;
    const size_t n = d.proxies.size();
    for (size_t i = 0; i < d.bodiedProxies; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const Proxy& A = d.proxies[i];
            const Proxy& B = d.proxies[j];
            if (A.body == nullptr && B.body == nullptr) continue;
            if (A.body == B.body) continue;
            if (!d.jointedPairs.empty() && A.body != nullptr && B.body != nullptr) {
                const uint64_t ia = A.body->InstanceId(), ib = B.body->InstanceId();
                if (std::binary_search(d.jointedPairs.begin(), d.jointedPairs.end(),
                                       std::pair{std::min(ia, ib), std::max(ia, ib)}))
                    continue;
            }
            const bool trigger = A.trigger || B.trigger;
            const bool dynamicA = A.body != nullptr && !A.body->isKinematic_;
            const bool dynamicB = B.body != nullptr && !B.body->isKinematic_;
            if (!trigger && !dynamicA && !dynamicB) continue;
            if (!Overlap(A.bounds, B.bounds)) continue;

            BodyState* sa = Simulated(A.body, d.StateOf(A.body));
            BodyState* sb = Simulated(B.body, d.StateOf(B.body));
            const bool canonical = A.id < B.id;
            const uint64_t idA = canonical ? A.id : B.id, idB = canonical ? B.id : A.id;
            const PairRecord* before = d.FindPrevious(idA, idB);
            const bool kinematicA = A.body != nullptr && A.body->isKinematic_;
            const bool kinematicB = B.body != nullptr && B.body->isKinematic_;
            if (!trigger && sa == nullptr && sb == nullptr && !kinematicA && !kinematicB) {
                // Both asleep (or asleep on something static): the contact stands as it was.
                if (before != nullptr) {
                    d.pairs.push_back(*before);
                    d.pairs.back().impulse = {};
                }
                continue;
            }

            const ShapeRef shapeA{A.collider->GetShape() == Collider::Shape::Sphere,
                                  A.collider->WorldSphere(), A.collider->WorldPolytope()};
            const ShapeRef shapeB{B.collider->GetShape() == Collider::Shape::Sphere,
                                  B.collider->WorldSphere(), B.collider->WorldPolytope()};
            const Vec3 va = sa ? sa->velocity : Vec3{}, vb = sb ? sb->velocity : Vec3{};
            const float margin = trigger ? 0 : cfg.contactOffset + (vb - va).Length() * dt;
            ContactManifold m;
            if (!Collide(d.narrowphase, shapeA, shapeB, margin, m)) continue;
            const float minSeparation = m.MinSeparation();
            if (trigger && minSeparation >= 0) continue;

            PairRecord rec;
            rec.idA = idA;
            rec.idB = idB;
            rec.a = canonical ? A.collider : B.collider;
            rec.b = canonical ? B.collider : A.collider;
            rec.trigger = trigger;
            rec.manifold = m;
            if (!canonical) rec.manifold.normal = -m.normal;
            // The velocity of the approach: from the step that first found the pair, since
            // a speculative contact slows the bodies before they touch.
            const Vec3 startA = sa ? sa->startVelocity : Vec3{};
            const Vec3 startB = sb ? sb->startVelocity : Vec3{};
            rec.relativeVelocity = before != nullptr && !before->touching
                                       ? before->relativeVelocity
                                       : (canonical ? startA - startB : startB - startA);
            rec.impulse = {};
            rec.cacheCount = 0;
            rec.touching = trigger || minSeparation <= touchDistance ||
                           (before != nullptr && before->touching);
            d.pairs.push_back(rec);
            if (trigger) continue;

            // A sleeping body wakes when something moving or pressing into it touches it. Speeds
            // are those before this step's forces: gravity alone would make a resting
            // neighbour look as if it moved, and the two would keep waking each other.
            const float wakeSpeed = cfg.sleepLinearSpeed;
            auto wakeIfPushed = [&](Rigidbody* sleeper, BodyState*& sleeperState,
                                    const BodyState* other, bool otherKinematic) {
                if (sleeper == nullptr || sleeper->isKinematic_ || sleeperState != nullptr) return;
                const bool pushed =
                    (other != nullptr && other->startVelocity.Length() >= wakeSpeed) ||
                    ((other != nullptr || otherKinematic) &&
                     minSeparation < -2 * cfg.allowedPenetration);
                if (!pushed) return;
                sleeper->WakeUp();
                sleeper->state_->simulated = true;
                sleeperState = &*sleeper->state_;
            };
            wakeIfPushed(A.body, sa, sb, kinematicB);
            wakeIfPushed(B.body, sb, sa, kinematicA);
            if (sa == nullptr && sb == nullptr) continue;

            const PhysicsMaterial& ma = A.collider->Material();
            const PhysicsMaterial& mb = B.collider->Material();
            for (int k = 0; k < m.count; ++k) {
                ContactConstraint c;
                c.a = sa;
                c.b = sb;
                c.normal = m.normal;
                c.rA = sa ? m.points[k] - sa->position : Vec3{};
                c.rB = sb ? m.points[k] - sb->position : Vec3{};
                c.separation = m.separations[k];
                c.friction = (ma.friction + mb.friction) * 0.5f;
                c.restitution = (ma.bounciness + mb.bounciness) * 0.5f;
                const Vec3 approach =
                    solver::StartVelocityAt(sb, c.rB) - solver::StartVelocityAt(sa, c.rA);
                c.approachSpeed = Vec3::Dot(approach, c.normal);
                // One tangent basis for the whole manifold, fixed by the normal: the points then
                // push consistently, and warm-started friction carries over between steps.
                OrthonormalBasis(c.normal, c.tangent1, c.tangent2);
                auto massAlong = [&](Vec3 dir) {
                    const float k2 = solver::InverseMassAlong(sa, c.rA, dir) +
                                     solver::InverseMassAlong(sb, c.rB, dir);
                    return k2 > 0 ? 1.0f / k2 : 0.0f;
                };
                c.normalMass = massAlong(c.normal);
                c.tangentMass1 = massAlong(c.tangent1);
                c.tangentMass2 = massAlong(c.tangent2);
                c.pair = d.pairs.size() - 1;
                c.slot = k;
                c.canonical = canonical;
                if (const CachedContact* old = MatchCached(before, m.points[k], m.normal)) {
                    const Vec3 tangent = canonical ? old->tangentImpulse : -old->tangentImpulse;
                    c.normalImpulse = old->normalImpulse;
                    c.tangentImpulse1 = Vec3::Dot(tangent, c.tangent1);
                    c.tangentImpulse2 = Vec3::Dot(tangent, c.tangent2);
                }
                d.contacts.push_back(c);
            }
        }
    }
}

void PhysicsWorld::SolveAndIntegrate(float dt) {
    Data& d = *data_;
    const PhysicsSettings& cfg = d.settings;

    d.activeJoints.clear();
    for (auto& h : d.joints)
        if (HingeJoint* j = h.Get(); j != nullptr && j->IsActiveAndEnabled() && j->Prepare())
            d.activeJoints.push_back(j);

    for (const ContactConstraint& c : d.contacts) {
        const Vec3 impulse = c.normal * c.normalImpulse + c.tangent1 * c.tangentImpulse1 +
                             c.tangent2 * c.tangentImpulse2;
        solver::ApplyImpulse(c.b, impulse, c.rB);
        solver::ApplyImpulse(c.a, -impulse, c.rA);
    }

    for (int iteration = 0; iteration < cfg.velocityIterations; ++iteration) {
        for (HingeJoint* j : d.activeJoints) j->SolveVelocity(dt);
        for (ContactConstraint& c : d.contacts) {
            Vec3 relative = solver::VelocityAt(c.b, c.rB) - solver::VelocityAt(c.a, c.rA);
            const float limit = c.friction * c.normalImpulse;
            auto friction = [&](Vec3 t, float mass, float& accumulated) {
                const float lambda = -Vec3::Dot(relative, t) * mass;
                const float next = mathf::Clamp(accumulated + lambda, -limit, limit);
                const Vec3 impulse = t * (next - accumulated);
                accumulated = next;
                solver::ApplyImpulse(c.b, impulse, c.rB);
                solver::ApplyImpulse(c.a, -impulse, c.rA);
                relative = solver::VelocityAt(c.b, c.rB) - solver::VelocityAt(c.a, c.rA);
            };
            friction(c.tangent1, c.tangentMass1, c.tangentImpulse1);
            friction(c.tangent2, c.tangentMass2, c.tangentImpulse2);

            // A gap may close within the step but not be overrun.
            const float target = c.separation > 0 ? -c.separation / dt : 0.0f;
            c.AddNormalImpulse((target - Vec3::Dot(relative, c.normal)) * c.normalMass);
        }
    }

    // Bounces: a contact that stopped a fast approach sends it back, scaled by the restitution.
    // The approach is measured before this step's forces and the bounce happens where the body
    // stands, even short of the surface: with this integrator that retraces the fall exactly,
    // where bouncing from the surface a step later would gain height.
    for (ContactConstraint& c : d.contacts) {
        if (c.restitution <= 0 || c.approachSpeed > -cfg.bounceThreshold || c.normalImpulse <= 0)
            continue;
        const Vec3 relative = solver::VelocityAt(c.b, c.rB) - solver::VelocityAt(c.a, c.rA);
        c.AddNormalImpulse((-c.restitution * c.approachSpeed - Vec3::Dot(relative, c.normal)) *
                           c.normalMass);
    }

    // Overlaps are removed by pseudo-velocities that move the bodies but leave their real
    // velocities alone, so resolving a penetration never launches a body.
    const float correction = cfg.penetrationCorrection / dt;
    for (int iteration = 0; iteration < cfg.positionIterations; ++iteration) {
        for (ContactConstraint& c : d.contacts) {
            const float depth = -c.separation - cfg.allowedPenetration;
            if (depth <= 0) continue;
            const Vec3 relative =
                solver::PseudoVelocityAt(c.b, c.rB) - solver::PseudoVelocityAt(c.a, c.rA);
            const float lambda =
                (correction * depth - Vec3::Dot(relative, c.normal)) * c.normalMass;
            const float next = std::fmax(c.pseudoImpulse + lambda, 0.0f);
            const Vec3 impulse = c.normal * (next - c.pseudoImpulse);
            c.pseudoImpulse = next;
            solver::ApplyPseudoImpulse(c.b, impulse, c.rB);
            solver::ApplyPseudoImpulse(c.a, -impulse, c.rA);
        }
    }

    for (auto& h : d.bodies) {
        Rigidbody* b = h.Get();
        if (b == nullptr || !b->IsActiveAndEnabled()) continue;
        BodyState& s = *b->state_;
        if (!s.simulated) continue;
        const float spin = s.angularVelocity.Length();
        if (spin > cfg.maxAngularSpeed) s.angularVelocity *= cfg.maxAngularSpeed / spin;
        s.position += (s.velocity + s.pseudoVelocity) * dt;
        s.rotation = IntegrateRotation(s.rotation, s.angularVelocity + s.pseudoAngularVelocity, dt);
        const Mat3 r = Mat3::FromQuat(s.rotation);
        s.invInertiaWorld = r * s.invInertiaLocal * r.Transposed();
    }

    for (int iteration = 0; iteration < cfg.positionIterations; ++iteration)
        for (HingeJoint* j : d.activeJoints) j->SolvePosition();

    for (auto& h : d.bodies) {
        Rigidbody* b = h.Get();
        if (b == nullptr || !b->IsActiveAndEnabled()) continue;
        BodyState& s = *b->state_;
        if (!s.simulated) continue;
        b->WriteNode();

        const bool resting = s.velocity.Length() < cfg.sleepLinearSpeed &&
                             s.angularVelocity.Length() < cfg.sleepAngularSpeed;
        s.restTime = resting ? s.restTime + dt : 0;
        if (s.restTime >= cfg.sleepTime) b->Sleep();
    }

    for (const ContactConstraint& c : d.contacts) {
        const Vec3 tangent = c.tangent1 * c.tangentImpulse1 + c.tangent2 * c.tangentImpulse2;
        const Vec3 impulse = c.normal * c.normalImpulse + tangent;
        PairRecord& rec = d.pairs[c.pair];
        rec.impulse += c.canonical ? impulse : -impulse;
        CachedContact& cached = rec.cache[c.slot];
        cached.point = rec.manifold.points[c.slot];
        cached.normalImpulse = c.normalImpulse;
        cached.tangentImpulse = c.canonical ? tangent : -tangent;
        rec.cacheCount = std::max(rec.cacheCount, c.slot + 1);
    }
}

void PhysicsWorld::ReportEvents() {
    Data& d = *data_;
    std::sort(d.pairs.begin(), d.pairs.end());
    d.events.clear();
    using Kind = PendingEvent::Kind;
    size_t i = 0, j = 0;
    while (i < d.previous.size() || j < d.pairs.size()) {
        const PairRecord* before = i < d.previous.size() ? &d.previous[i] : nullptr;
        const PairRecord* now = j < d.pairs.size() ? &d.pairs[j] : nullptr;
        if (before != nullptr && now != nullptr && !(*before < *now) && !(*now < *before)) {
            if (!now->trigger && now->touching && !before->touching)
                d.events.push_back({Kind::CollisionEnter, now});
            else if (!now->trigger && !now->touching && before->touching)
                d.events.push_back({Kind::CollisionExit, before});
            ++i;
            ++j;
        } else if (now != nullptr && (before == nullptr || *now < *before)) {
            if (now->trigger)
                d.events.push_back({Kind::TriggerEnter, now});
            else if (now->touching)
                d.events.push_back({Kind::CollisionEnter, now});
            ++j;
        } else {
            if (before->trigger) {
                d.events.push_back({Kind::TriggerExit, before});
            } else if (before->touching) {
                d.events.push_back({Kind::CollisionExit, before});
                // What rested on a collider that is gone must fall again.
                for (const Handle<Collider>* side : {&before->a, &before->b})
                    if (Collider* c = side->Get())
                        if (Rigidbody* body = c->AttachedRigidbody(); body && body->IsSleeping())
                            body->WakeUp();
            }
            ++i;
        }
    }

    for (const PendingEvent& e : d.events) {
        Collider* a = e.pair->a.Get();
        Collider* b = e.pair->b.Get();
        if (a == nullptr || b == nullptr) continue;
        const bool enter = e.kind == Kind::CollisionEnter || e.kind == Kind::TriggerEnter;
        for (int side = 0; side < 2; ++side) {
            Collider& self = side == 0 ? *a : *b;
            Collider& other = side == 0 ? *b : *a;
            const float sign = side == 0 ? -1.0f : 1.0f;  // the manifold normal points a to b
            auto call = [&](PhysicsListener& listener) {
                switch (e.kind) {
                    case Kind::TriggerEnter:
                        listener.OnTriggerEnter(other);
                        break;
                    case Kind::TriggerExit:
                        listener.OnTriggerExit(other);
                        break;
                    case Kind::CollisionEnter:
                    case Kind::CollisionExit: {
                        Collision collision;
                        collision.thisCollider = &self;
                        collision.collider = &other;
                        collision.rigidbody = other.AttachedRigidbody();
                        collision.relativeVelocity = e.pair->relativeVelocity * -sign;
                        collision.impulse = e.pair->impulse * sign;
                        if (enter) {
                            const ContactManifold& m = e.pair->manifold;
                            collision.contactCount = m.count;
                            for (int k = 0; k < m.count; ++k)
                                collision.contacts[k] = {m.points[k], m.normal * sign,
                                                         m.separations[k]};
                            listener.OnCollisionEnter(collision);
                        } else {
                            listener.OnCollisionExit(collision);
                        }
                        break;
                    }
                }
            };
            SceneObject& owner = self.Owner();
            TellListeners(owner, call);
            if (Rigidbody* body = self.AttachedRigidbody();
                body != nullptr && &body->Owner() != &owner)
                TellListeners(body->Owner(), call);
        }
    }
}

}  // namespace engine
