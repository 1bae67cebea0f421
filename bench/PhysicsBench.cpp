// Physics benchmarks: the ray casts a 10-pin lock makes in one frame, and the steps after a
// forced opening has blown the pins out of the cylinder. Heap allocations are counted by
// the benchmark program's allocation counter.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::BoxCollider;
using engine::MeshCollider;
using engine::SceneObject;
using engine::Vec3;

constexpr int kPins = 10;
constexpr int kSideKeyLayer = 8;

// A pin part: a 16-sided prism standing on its lower end.
std::vector<Vec3> PinPoints(float radius, float height) {
    std::vector<Vec3> points;
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * engine::kPi * static_cast<float>(i) / 16.0f;
        points.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
        points.push_back({radius * std::cos(a), height, radius * std::sin(a)});
    }
    return points;
}

// The side view of a 10-pin lock: 30 colliders. The key's cuts (10 boxes, turned a little, as
// the cut depths tilt them) and its tip (a convex mesh) on the key's layer; the lock body, a
// pin part per pin and a few shop props on the default layer.
void BuildLock(engine::Engine& e) {
    SceneObject& key = e.CreateObject("key");
    key.GetNode().SetPosition({0, -0.2f, 0});
    for (int i = 0; i < kPins; ++i) {
        SceneObject& cut = e.CreateObject("cut", &key);
        cut.SetLayer(kSideKeyLayer);
        cut.GetNode().SetLocalPosition({0.58f - 0.1709062f * static_cast<float>(i), 0, 0});
        cut.GetNode().SetLocalEulerAngles({0, 0, static_cast<float>(i % 3) * 5.0f});
        cut.GetNode().SetLocalScale({1, 1 + 0.1f * static_cast<float>(i % 4), 1});
        cut.AddComponent<BoxCollider>(Vec3{0, 0.05f, 0}, Vec3{0.17f, 0.1f, 0.1f});
    }
    SceneObject& tip = e.CreateObject("tip", &key);
    tip.SetLayer(kSideKeyLayer);
    tip.GetNode().SetLocalPosition({-1.2f, 0, 0});
    tip.AddComponent<MeshCollider>(PinPoints(0.05f, 0.1f));

    SceneObject& body = e.CreateObject("lock body");
    body.AddComponent<BoxCollider>(Vec3{0, 0.3f, 0}, Vec3{2.0f, 1.2f, 0.3f});
    for (int i = 0; i < kPins; ++i) {
        SceneObject& part = e.CreateObject("pin part");
        part.GetNode().SetPosition({0.58f - 0.1709062f * static_cast<float>(i), 0.1f, 0.4f});
        part.AddComponent<MeshCollider>(PinPoints(0.03f, 0.2f));
    }
    for (int i = 0; i < 30 - 2 * kPins - 2; ++i) {
        SceneObject& prop = e.CreateObject("prop");
        prop.GetNode().SetPosition({static_cast<float>(i) - 4, -1, 2});
        prop.AddComponent<BoxCollider>();
    }
}

void BM_PinRaysOneFrame(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    BuildLock(e);
    engine::PhysicsWorld& world = e.GetService<engine::PhysicsWorld>();
    if (world.ColliderCount() != 30) state.SkipWithError("the scene should hold 30 colliders");
    host.RunFrame();

    Vec3 origins[kPins];
    for (int i = 0; i < kPins; ++i)
        origins[i] = {0.58f - 0.1709062f * static_cast<float>(i), 1.0f, 0};
    const uint32_t mask = engine::LayerBit(kSideKeyLayer);

    int hits = 0;
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) {
        for (const Vec3& origin : origins) {
            engine::RaycastHit hit;
            hits += world.Raycast(origin, {0, -1, 0}, 20, mask, hit) ? 1 : 0;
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

// Five seconds of physics after a forced opening of a 10-pin lock: 50 pin parts with convex
// mesh colliders thrown by an explosion impulse, falling, tumbling and coming to rest on the
// floor (all asleep by the fourth second). Allocations are the growth of the world's buffers
// while the pile forms, and none once it rests.
void BM_BlownPinsSettle(benchmark::State& state) {
    constexpr int kSteps = 250;
    constexpr int kRestingFrom = 200;
    long long allocations = 0;
    long long restingAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<engine::HeadlessHost>();
        engine::Engine& e = host->GetEngine();
        engine::PhysicsWorld& world = e.GetService<engine::PhysicsWorld>();
        SceneObject& floor = e.CreateObject("floor");
        floor.GetNode().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>(Vec3{}, Vec3{20, 1, 20});
        for (int i = 0; i < kPins; ++i)
            for (int part = 0; part < 5; ++part) {
                SceneObject& o = e.CreateObject("part");
                o.GetNode().SetPosition({0.58f - 0.17f * static_cast<float>(i),
                                         1 + 0.25f * static_cast<float>(part), 0});
                o.AddComponent<MeshCollider>(PinPoints(0.04f, 0.2f));
                o.AddComponent<engine::Rigidbody>().AddExplosionForce(5, {-0.2f, 0.8f, 0}, 20, 0,
                                                                      engine::ForceMode::Impulse);
            }
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step) {
            const long long start = static_cast<long long>(bench::AllocationCount());
            world.Step(0.02f);
            allocations += static_cast<long long>(bench::AllocationCount()) - start;
            if (step >= kRestingFrom)
                restingAllocations += static_cast<long long>(bench::AllocationCount()) - start;
        }
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["time_per_step"] = benchmark::Counter(
        iterations * kSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_scenario"] = static_cast<double>(allocations) / iterations;
    state.counters["allocs_per_step_at_rest"] =
        static_cast<double>(restingAllocations) / (iterations * (kSteps - kRestingFrom));
}
BENCHMARK(BM_BlownPinsSettle)->Unit(benchmark::kMillisecond);

}  // namespace
