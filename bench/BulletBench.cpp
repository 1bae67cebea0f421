// The Bullet peer of the physics benchmarks: the same two scenes (PhysicsScenes.h) in Bullet's
// collision and dynamics worlds, measured the same way, so that `make bench` can put our
// figures beside a well-known engine's. Each Bullet shape is made from the collider our world
// holds (its shape, its world placement, its body's centre of mass and inertia), so the scenes
// are the same by construction, and the set-up checks that both sides hit the same things.
//
// Bullet is linked into the benchmark program only; the game never uses it.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "LockWorld.h"
#include "PhysicsScenes.h"
#include "base/Tags.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vec3;

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}

// Bullet's convex shapes carry a collision margin around them; a thin one keeps GJK sound
// without rounding the pins' edges away. Boxes and hulls also carry their faces (Bullet's
// polyhedral features), so that Bullet makes contacts as ours does: the outline of one shape's
// face clipped against the other's, a full manifold from the first touch, where GJK alone
// finds one point a step (and now and then lets a fast part sink through the floor).
constexpr float kMargin = 0.005f;

// The friction Bullet multiplies over a contact's two sides gives the average our world uses
// when both sides share one value.
const float kFriction = std::sqrt(engine::PhysicsMaterial{}.friction);

// One of our colliders as a Bullet shape in world space. For a body, the shape is placed about
// the body's centre of mass, as Bullet's bodies turn about their origin.
struct MirroredShape {
    std::unique_ptr<btCollisionShape> shape;
    btTransform placement;
};

MirroredShape Mirror(const engine::Collider& c, const Vec3* centerOfMass = nullptr) {
    const engine::Node& node = c.GetNode();
    const Vec3 scale = node.LossyScale();
    const engine::Quat r = node.Rotation();
    MirroredShape out;
    out.placement.setRotation(btQuaternion(r.x, r.y, r.z, r.w));
    if (const auto* box = c.GetComponent<engine::BoxCollider>();
        box != nullptr && static_cast<const engine::Collider*>(box) == &c) {
        const Vec3 half = Vec3::Scale(box->Size(), scale) * 0.5f;
        auto shape = std::make_unique<btBoxShape>(Bt(half));
        shape->initializePolyhedralFeatures();
        out.shape = std::move(shape);
        out.placement.setOrigin(Bt(node.TransformPoint(box->Center())));
    } else if (const auto* sphere = c.GetComponent<engine::SphereCollider>();
               sphere != nullptr && static_cast<const engine::Collider*>(sphere) == &c) {
        const float largest =
            std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        out.shape = std::make_unique<btSphereShape>(sphere->Radius() * largest);
        out.placement.setOrigin(Bt(node.TransformPoint(sphere->Center())));
    } else {
        const auto& mesh = static_cast<const engine::MeshCollider&>(c);
        const Vec3 origin = centerOfMass != nullptr ? *centerOfMass : node.Position();
        // The body's origin in the shape's scaled local frame.
        const Vec3 shift = r.Inverse() * (origin - node.Position());
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& p : mesh.Hull().Vertices())
            hull->addPoint(Bt(Vec3::Scale(p, scale) - shift), false);
        hull->recalcLocalAabb();
        hull->initializePolyhedralFeatures();
        out.shape = std::move(hull);
        out.placement.setOrigin(Bt(origin));
    }
    out.shape->setMargin(kMargin);
    return out;
}

// Bullet's collision world: broadphase, dispatcher and the objects it owns.
struct BulletCollision {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

// The static colliders of our world, each in the collision filter group of its layer.
void MirrorStatics(engine::Engine& e, btCollisionWorld& world, BulletCollision& owner) {
    for (engine::SceneObject* o : e.AllObjects()) {
        o->ForEachComponent<engine::Collider>([&](engine::Collider& c) {
            if (!c.IsActiveAndEnabled() || c.AttachedRigidbody() != nullptr) return;
            MirroredShape m = Mirror(c);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(m.shape.get());
            object->setWorldTransform(m.placement);
            object->setFriction(kFriction);
            world.addCollisionObject(object.get(), static_cast<int>(engine::LayerBit(o->Layer())),
                                     -1);
            owner.shapes.push_back(std::move(m.shape));
            owner.objects.push_back(std::move(object));
        });
    }
}

// What the pin rays find: how many hit, and the sum of the hit heights.
struct RayTally {
    int hits = 0;
    double heightSum = 0;
};

// Casts every pin's ray straight down through Bullet's world, as its default ray test does.
void CastBulletRays(btCollisionWorld& world, const std::vector<Vec3>& origins, float length,
                    uint32_t mask, RayTally& tally) {
    for (const Vec3& origin : origins) {
        const btVector3 from = Bt(origin);
        const btVector3 to = Bt(origin + Vec3{0, -length, 0});
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        hit.m_collisionFilterMask = static_cast<int>(mask);
        world.rayTest(from, to, hit);
        if (hit.hasHit()) {
            ++tally.hits;
            tally.heightSum += hit.m_hitPointWorld.y();
        }
        benchmark::DoNotOptimize(hit);
    }
}

// The same rays through our world, once, to check that both find the same cuts.
RayTally CastOurRays(engine::PhysicsWorld& ours, const std::vector<Vec3>& origins, float length,
                     uint32_t mask) {
    RayTally tally;
    for (const Vec3& origin : origins) {
        engine::RaycastHit hit;
        if (ours.Raycast(origin, {0, -1, 0}, length, mask, hit)) {
            ++tally.hits;
            tally.heightSum += hit.point.y;
        }
    }
    return tally;
}

void BM_BulletPinRaysOneFrame(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    bench::BuildLock(e);
    host.RunFrame();
    engine::PhysicsWorld& ours = e.GetService<engine::PhysicsWorld>();

    BulletCollision bullet;
    btCollisionWorld world(&bullet.dispatcher, &bullet.broadphase, &bullet.configuration);
    MirrorStatics(e, world, bullet);
    world.updateAabbs();
    if (world.getNumCollisionObjects() != 30)
        state.SkipWithError("the scene should hold 30 colliders");

    const std::vector<Vec3> origins = bench::PinRayOrigins();
    const uint32_t mask = engine::LayerBit(bench::kSideKeyLayer);
    auto castAll = [&](RayTally& tally) {
        CastBulletRays(world, origins, bench::kPinRayLength, mask, tally);
    };

    // Both worlds must find the same cuts at the same heights.
    RayTally theirs;
    castAll(theirs);
    const RayTally mine = CastOurRays(ours, origins, bench::kPinRayLength, mask);
    if (theirs.hits != bench::kPins || mine.hits != bench::kPins ||
        std::abs(theirs.heightSum - mine.heightSum) > 2 * kMargin * bench::kPins)
        state.SkipWithError("Bullet and our world should hit the same cuts at the same heights");

    RayTally tally;
    for (auto _ : state) castAll(tally);
    state.counters["time_per_ray"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * bench::kPins,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits_per_frame"] =
        static_cast<double>(tally.hits) / static_cast<double>(state.iterations());
    state.counters["mean_hit_height"] = mine.heightSum / mine.hits;
}
BENCHMARK(BM_BulletPinRaysOneFrame);

// The game's lock and key (LockWorld.h) in Bullet's collision world, every static collider of
// the scene mirrored, the pins' rays cast with Bullet's default ray test (its closest-hit
// callback, no flags). Both worlds must find the same cuts at the same heights.
void BM_BulletPinRaysMeshCuts(benchmark::State& state) {
    bench::LockWorld w;
    if (!w.SolveAndRest()) state.SkipWithError("the lock is not solved");
    engine::PhysicsWorld& ours = w.e.GetService<engine::PhysicsWorld>();

    BulletCollision bullet;
    btCollisionWorld world(&bullet.dispatcher, &bullet.broadphase, &bullet.configuration);
    MirrorStatics(w.e, world, bullet);
    world.updateAabbs();

    const std::vector<Vec3> origins = bench::PinRayOriginsOf(*w.lock);
    const uint32_t mask = Layer::BitSideKey();
    auto castAll = [&](RayTally& tally) {
        CastBulletRays(world, origins, bench::kGamePinRayLength, mask, tally);
    };

    RayTally theirs;
    castAll(theirs);
    const RayTally mine = CastOurRays(ours, origins, bench::kGamePinRayLength, mask);
    const int rays = static_cast<int>(origins.size());
    // Bullet's hull carries its margin, a few thousandths above the cut.
    if (rays != 3 * bench::kPins || theirs.hits != rays || mine.hits != rays ||
        std::abs(theirs.heightSum - mine.heightSum) > 2 * kMargin * rays)
        state.SkipWithError("Bullet and our world should hit the same cuts at the same heights");

    RayTally tally;
    for (auto _ : state) castAll(tally);
    state.counters["time_per_ray"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rays,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rays_per_frame"] = rays;
    state.counters["mean_hit_height"] = mine.heightSum / mine.hits;
}
BENCHMARK(BM_BulletPinRaysMeshCuts);

// Bullet's dynamics world over the blown-pin scene, set to our world's settings: gravity, solver
// iterations, friction, damping, no bounce, and our sleeping rule (a body slower than 0.05 m/s
// and 0.1 rad/s for half a second falls asleep; Bullet's own defaults are 0.8, 1.0 and 2 s).
struct BulletDynamics : BulletCollision {
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<btRigidBody*> bodies;
    const btScalar deactivationTime = gDeactivationTime;

    BulletDynamics() {
        const engine::PhysicsSettings settings;
        world.getSolverInfo().m_numIterations = settings.velocityIterations;
        world.setGravity({0, -9.81f, 0});
        gDeactivationTime = settings.sleepTime;
    }
    ~BulletDynamics() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
        gDeactivationTime = deactivationTime;
    }
};

// Bullet's hull contacts let a prism lying on its side roll on: with the settings above, a
// dozen of the 50 parts still roll at 0.2-1 rad/s after 20 seconds. Ours come to rest on a
// side face, whose clipped outline holds two to four points against the floor; Bullet's rolling
// and spinning resistance stands in for that. 0.01 is the least of those tried (0.002, 0.005,
// 0.01) with which all 50 parts fall asleep within the five seconds.
constexpr float kRollingFriction = 0.01f;

// Builds our blown-pin scene (the explosion taken as each part's impulse and its point) and
// Bullet's copy of it.
void MirrorBlownPins(engine::Engine& e, BulletDynamics& bullet) {
    const std::vector<engine::Rigidbody*> parts = bench::BuildBlownPins(e);
    MirrorStatics(e, bullet.world, bullet);
    for (engine::Rigidbody* part : parts) {
        const auto& collider = *part->GetComponent<engine::Collider>();
        const Vec3 com = part->WorldCenterOfMass();
        MirroredShape m = Mirror(collider, &com);
        const engine::Mat3 inverseInertia = part->InverseInertiaWorld();
        const btVector3 inertia(1 / inverseInertia.m[0][0], 1 / inverseInertia.m[1][1],
                                1 / inverseInertia.m[2][2]);
        bullet.motions.push_back(std::make_unique<btDefaultMotionState>(m.placement));
        btRigidBody::btRigidBodyConstructionInfo info(part->Mass(), bullet.motions.back().get(),
                                                      m.shape.get(), inertia);
        info.m_friction = kFriction;
        info.m_restitution = 0;
        info.m_linearDamping = part->Drag();
        info.m_angularDamping = part->AngularDrag();
        auto body = std::make_unique<btRigidBody>(info);
        const engine::PhysicsSettings settings;
        body->setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
        body->setRollingFriction(kRollingFriction);
        body->setSpinningFriction(kRollingFriction);
        bullet.world.addRigidBody(body.get());
        bullet.bodies.push_back(body.get());

        // The explosion as our world applies it: from the nearest point of the part, falling off
        // with the distance.
        const Vec3 point = collider.ClosestPoint(bench::kBlastCenter);
        const float distance = (point - bench::kBlastCenter).Length();
        const Vec3 impulse = (point - bench::kBlastCenter).Normalized() * bench::kBlastForce *
                             (1 - distance / bench::kBlastRadius);
        body->applyImpulse(Bt(impulse), Bt(point - com));
        bullet.shapes.push_back(std::move(m.shape));
        bullet.objects.push_back(std::move(body));
    }
}

// The tally of Bullet's parts as the rule reads it.
bench::SettledTally TallyBullet(const BulletDynamics& bullet) {
    bench::SettledTally tally;
    for (const btRigidBody* b : bullet.bodies) {
        const btVector3 p = b->getCenterOfMassPosition();
        tally.Add({p.x(), p.y(), p.z()}, !b->isActive());
    }
    return tally;
}

// The same five seconds in Bullet's world, under the same rule: the steps are reported only if
// every part ends asleep on the floor.
void BM_BulletBlownPinsSettle(benchmark::State& state) {
    bench::SettledTally ending;
    int restStep = -1;  // the first step after which every part is asleep
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<engine::HeadlessHost>();
        auto bullet = std::make_unique<BulletDynamics>();
        MirrorBlownPins(host->GetEngine(), *bullet);
        state.ResumeTiming();
        for (int step = 0; step < bench::kSettleSteps; ++step)
            bullet->world.stepSimulation(bench::kSettleStep, 0);
        state.PauseTiming();
        ending = TallyBullet(*bullet);
        bullet.reset();
        host.reset();
        state.ResumeTiming();
    }
    {  // Once more, untimed, to see when the pile comes to rest.
        auto host = std::make_unique<engine::HeadlessHost>();
        auto bullet = std::make_unique<BulletDynamics>();
        MirrorBlownPins(host->GetEngine(), *bullet);
        for (int step = 0; step < bench::kSettleSteps && restStep < 0; ++step) {
            bullet->world.stepSimulation(bench::kSettleStep, 0);
            if (TallyBullet(*bullet).asleep == bench::kBlownParts) restStep = step + 1;
        }
        bullet.reset();
    }
    state.counters["time_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * bench::kSettleSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["asleep_at_end"] = ending.asleep;
    state.counters["on_floor"] = ending.onFloor;
    state.counters["fell_through"] = ending.fellThrough;
    state.counters["all_asleep_at_step"] = restStep;
    if (!bench::AllAtRest(ending)) state.SkipWithError(bench::kNotAtRest);
}
BENCHMARK(BM_BulletBlownPinsSettle)->Unit(benchmark::kMillisecond);

}  // namespace
