// The key chain's physics: the chain template with its charm, hanging from a handle that slides
// back and forth as a key under a finger does, stepped for ten seconds. The links' hinges, the
// wake of a resting chain and the undoing of the key's moves are all in it; heap allocations
// per step are counted once the world's buffers have grown.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocationCounter.h"
#include "content/shop/Treasures.h"
#include "engine/core/Engine.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/PhysicsWorld.h"
#include "lockkey/KeyChainController.h"

namespace {

void BM_KeyChainSwinging(benchmark::State& state) {
    constexpr int kFrames = 600;
    constexpr int kSettledFrom = 60;
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<engine::HeadlessHost>();
        engine::Engine& e = host->GetEngine();
        content::RegisterTreasureTemplates(e);
        engine::SceneObject& handle = e.CreateObject("handle");
        handle.GetNode().SetLocalScale(engine::Vec3::One() * 0.0125f);
        auto& chain = *e.Instantiate(*e.LoadTemplate(content::kKeyChainPath))
                           .GetComponent<KeyChainController>();
        chain.SetHandle(handle);
        chain.SetHead(*e.LoadTemplate(content::KeyChainHeadPath(AppData::kTreasure::Cat)));
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) {
            // Half a unit to and fro every two seconds, resting every other second.
            const float t = static_cast<float>(frame) / 60.0f;
            const float slide = std::fmod(t, 2.0f) < 1.0f ? 0.25f * std::sin(t * engine::kPi) : 0;
            handle.GetNode().SetPosition({slide, 0, 0});
            const long long start = static_cast<long long>(bench::AllocationCount());
            host->RunFrame();
            if (frame >= kSettledFrom)
                allocations += static_cast<long long>(bench::AllocationCount()) - start;
        }
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["time_per_frame"] = benchmark::Counter(
        iterations * kFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / (iterations * (kFrames - kSettledFrom));
}
BENCHMARK(BM_KeyChainSwinging)->Unit(benchmark::kMillisecond);

}  // namespace
