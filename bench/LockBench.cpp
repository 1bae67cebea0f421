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
#include "content/kit/Layers.h"
#include "content/lockkey/SideView.h"
#include "content/lockkey/Templates.h"
#include "engine/core/Random.h"
#include "engine/host/headless/HeadlessHost.h"
#include "lockkey/DoorController.h"
#include "lockkey/KeyController.h"
#include "lockkey/KeyLockPairing.h"
#include "lockkey/LockController.h"

namespace {

struct LockWorld {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    KeyController* key = nullptr;
    LockController* lock = nullptr;
    int allCorrect = 0;
    int incorrect = 0;

    LockWorld() {
        engine::Random::InitState(2024);
        content::DefineLayers(e);
        content::RegisterLockKeyTemplates(e);
        const auto anchors = content::side_view::AddAnchors(e, nullptr, {});
        engine::SceneObject& box = e.Instantiate(*e.LoadTemplate("Boxes/box1"));
        box.GetNode().SetPosition({-6, 0, 0});
        auto& door = *box.GetComponent<DoorController>();
        engine::SceneObject& k = e.Instantiate(*e.LoadTemplate(content::kKeyTemplatePaths[0]));
        k.SetParent(anchors.key, false);
        key = k.GetComponent<KeyController>();
        engine::SceneObject& l = e.Instantiate(*e.LoadTemplate(content::kFixedLockPath));
        l.SetParent(anchors.lock, false);
        lock = l.GetComponent<LockController>();
        // The play flow's answers: the key may open while all pins are correct, the lock shows
        // its correct feedback and takes it back.
        lock->delegateOnCorrectAll += [this] {
            ++allCorrect;
            key->CanOpen(true);
            lock->Correct();
        };
        lock->delegateOnIncorrect += [this](bool) {
            ++incorrect;
            key->CanOpen(false);
            lock->Incorrect();
        };
        PairKeyAndLock(*key, *lock, {.pinCount = 10, .keyPartCount = 15, .door = &door});
        host.RunFrames(3);
    }

    void Report(benchmark::State& state, uint64_t allocationsBefore) const {
        state.counters["allocs_per_frame"] =
            static_cast<double>(bench::AllocationCount() - allocationsBefore) /
            static_cast<double>(state.iterations());
    }
};

void BM_Lock10PinsAtRest(benchmark::State& state) {
    LockWorld w;
    w.key->TouchStart({0, 0, 0});
    w.key->TouchMove({(w.key->CorrectPositionX() - w.key->MinMove()) / 0.003f, 0, 0});
    w.host.RunFrames(120);  // the flashes and the correct effect have run out
    if (w.lock->CorrectPinCount() != 10) state.SkipWithError("the lock is not solved");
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
