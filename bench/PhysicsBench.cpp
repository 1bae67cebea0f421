// Physics benchmarks: the ray casts a 10-pin lock makes in one frame, and the steps after a
// forced opening has blown the pins out of the cylinder. Heap allocations are counted by
// the benchmark program's allocation counter.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "LockWorld.h"
#include "PhysicsScenes.h"

#include <vector>

#include "base/Tags.h"
#include "engine/core/Engine.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vec3;

using bench::kPins;

void BM_PinRaysOneFrame(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    bench::BuildLock(e);
    engine::PhysicsWorld& world = e.GetService<engine::PhysicsWorld>();
    if (world.ColliderCount() != 30) state.SkipWithError("the scene should hold 30 colliders");
    host.RunFrame();

    const std::vector<Vec3> origins = bench::PinRayOrigins();
    const uint32_t mask = engine::LayerBit(bench::kSideKeyLayer);

    int hits = 0;
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) {
        for (const Vec3& origin : origins) {
            engine::RaycastHit hit;
            hits += world.Raycast(origin, {0, -1, 0}, bench::kPinRayLength, mask, hit) ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
    }
    const long long allocations = static_cast<long long>(bench::AllocationCount()) - before;
    if (hits != kPins * static_cast<int>(state.iterations()))
        state.SkipWithError("every pin ray should find the key");
    state.counters["time_per_ray"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPins,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PinRaysOneFrame);

// The pin rays of the game's own 10-pin lock and 15-part key (LockWorld.h), cast as the pins
// cast them: three rays per pin, straight down onto the key's cuts, the convex meshes of its
// teeth, on the side key's layer. Every ray must find a cut; reported per ray.
void BM_PinRaysMeshCuts(benchmark::State& state) {
    bench::LockWorld w;
    if (!w.SolveAndRest()) state.SkipWithError("the lock is not solved");
    engine::PhysicsWorld& world = w.e.GetService<engine::PhysicsWorld>();
    const std::vector<Vec3> origins = bench::PinRayOriginsOf(*w.lock);
    const uint32_t mask = Layer::BitSideKey();
    if (origins.size() != 3 * kPins) state.SkipWithError("each pin should cast three rays");

    long long hits = 0;
    double heightSum = 0;
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) {
        for (const Vec3& origin : origins) {
            engine::RaycastHit hit;
            if (world.Raycast(origin, {0, -1, 0}, bench::kGamePinRayLength, mask, hit)) {
                ++hits;
                heightSum += hit.point.y;
            }
            benchmark::DoNotOptimize(hit);
        }
    }
    const long long allocations = static_cast<long long>(bench::AllocationCount()) - before;
    const double rays =
        static_cast<double>(state.iterations()) * static_cast<double>(origins.size());
    if (static_cast<double>(hits) != rays) state.SkipWithError("every pin ray should find a cut");
    state.counters["time_per_ray"] =
        benchmark::Counter(rays, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rays_per_frame"] = static_cast<double>(origins.size());
    state.counters["mean_hit_height"] = heightSum / static_cast<double>(std::max(hits, 1LL));
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PinRaysMeshCuts);

// Five seconds of physics after a forced opening of a 10-pin lock: 50 pin parts with convex
// mesh colliders thrown by an explosion impulse, falling, tumbling and coming to rest on the
// floor. The steps are reported only if every part ends asleep on the floor (the rule the
// Bullet peer meets too). Allocations are the growth of the world's buffers while the pile
// forms, and none once it rests.
void BM_BlownPinsSettle(benchmark::State& state) {
    constexpr int kSteps = bench::kSettleSteps;
    constexpr int kRestingFrom = 200;
    long long allocations = 0;
    long long restingAllocations = 0;
    bench::SettledTally ending;
    int restStep = -1;  // the first step after which every part is asleep
    auto build = [](engine::Engine& e) {
        std::vector<engine::Rigidbody*> parts = bench::BuildBlownPins(e);
        for (engine::Rigidbody* body : parts)
            body->AddExplosionForce(bench::kBlastForce, bench::kBlastCenter, bench::kBlastRadius, 0,
                                    engine::ForceMode::Impulse);
        return parts;
    };
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<engine::HeadlessHost>();
        engine::Engine& e = host->GetEngine();
        engine::PhysicsWorld& world = e.GetService<engine::PhysicsWorld>();
        const std::vector<engine::Rigidbody*> parts = build(e);
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step) {
            const long long start = static_cast<long long>(bench::AllocationCount());
            world.Step(bench::kSettleStep);
            allocations += static_cast<long long>(bench::AllocationCount()) - start;
            if (step >= kRestingFrom)
                restingAllocations += static_cast<long long>(bench::AllocationCount()) - start;
        }
        state.PauseTiming();
        ending = bench::TallySettled(parts);
        host.reset();
        state.ResumeTiming();
    }
    {  // Once more, untimed, to see when the pile comes to rest.
        auto host = std::make_unique<engine::HeadlessHost>();
        engine::PhysicsWorld& world = host->GetEngine().GetService<engine::PhysicsWorld>();
        const std::vector<engine::Rigidbody*> parts = build(host->GetEngine());
        for (int step = 0; step < kSteps && restStep < 0; ++step) {
            world.Step(bench::kSettleStep);
            if (bench::TallySettled(parts).asleep == bench::kBlownParts) restStep = step + 1;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["time_per_step"] = benchmark::Counter(
        iterations * kSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_scenario"] = static_cast<double>(allocations) / iterations;
    state.counters["allocs_per_step_at_rest"] =
        static_cast<double>(restingAllocations) / (iterations * (kSteps - kRestingFrom));
    state.counters["asleep_at_end"] = ending.asleep;
    state.counters["on_floor"] = ending.onFloor;
    state.counters["fell_through"] = ending.fellThrough;
    state.counters["all_asleep_at_step"] = restStep;
    if (!bench::AllAtRest(ending)) state.SkipWithError(bench::kNotAtRest);
}
BENCHMARK(BM_BlownPinsSettle)->Unit(benchmark::kMillisecond);

}  // namespace
