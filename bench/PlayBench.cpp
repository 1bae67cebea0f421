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
    for (int i = 0; i < 120; ++i) {  // warm up: every buffer at its size
        play.Drag();
        host.RunFrame();
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        play.Drag();
        host.RunFrame();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayFrame10PinsDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
