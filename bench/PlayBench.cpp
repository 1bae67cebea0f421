// One frame of the play scene with a 10-pin lock while the key is dragged: director, shop,
// customer, key, lock and UI, without a GPU.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "PlaySceneSetup.h"
#include "engine/host/headless/HeadlessHost.h"

namespace {

void BM_PlayFrame10PinsDragging(benchmark::State& state) {
    engine::HeadlessHost host;
    bench::PlaySceneSetup play(host);
    auto frame = [&] {
        play.Drag();
        host.RunFrame();
    };
    // Warm up: every buffer at its size, and past the stage's one-time events (the break button
    // comes in after ten seconds of play).
    for (int i = 0; i < 1200; ++i) frame();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) frame();
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
    state.counters["allocs_total"] = static_cast<double>(bench::SteadyAllocations(frame));
}
BENCHMARK(BM_PlayFrame10PinsDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
