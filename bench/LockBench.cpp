// One frame of a 10-pin lock with its 15-part key, as the side view runs it: every pin casts its
// three rays onto the key and stacks its parts, the lock counts its correct pins and raises its
// event, and the key mirrors itself in the box door. Reported per frame, with the heap
// allocations made per frame (the goal is none).
//
//   AtRest    the key stands at its correct position: every pin correct, all-correct each frame
//   Sliding   a finger drags the key to and fro over its whole range: pins ride up and down the
//             cuts, become correct and leave their line, the lock flashes and cancels

#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"
#include "LockWorld.h"
#include "engine/host/headless/HeadlessHost.h"
#include "lockkey/KeyController.h"
#include "lockkey/LockController.h"

namespace {

using bench::LockWorld;

void BM_Lock10PinsAtRest(benchmark::State& state) {
    LockWorld w;
    if (!w.SolveAndRest()) state.SkipWithError("the lock is not solved");
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) w.host.RunFrame();
    w.Report(state, before);
    benchmark::DoNotOptimize(w.allCorrect);
}
BENCHMARK(BM_Lock10PinsAtRest)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_Lock10PinsSliding(benchmark::State& state) {
    LockWorld w;
    const float range = (w.key->MaxMove() - w.key->MinMove()) / KeyController::kMovePerPixel;
    float x = 0, step = 7;
    w.key->TouchStart({x, 0, 0});
    auto slide = [&] {
        if (x + step > range || x + step < 0) step = -step;
        x += step;
        w.key->TouchMove({x, 0, 0});
        w.host.RunFrame();
    };
    // Once over the whole range and back, so that every list has grown to its size.
    for (int i = 0; i < static_cast<int>(2 * range / std::fabs(step)) + 2; ++i) slide();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) slide();
    w.Report(state, before);
    benchmark::DoNotOptimize(w.incorrect);
}
BENCHMARK(BM_Lock10PinsSliding)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
