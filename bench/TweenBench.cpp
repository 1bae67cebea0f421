// Tween update cost: 200 running tweens advanced by whole headless frames, reported as time per
// tween per frame, with the heap allocations made per frame counted by a replaced global
// operator new (the goal in steady state is none); the same count for animators and particles.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <deque>
#include <new>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/FrameEvents.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/tween/TweenSystem.h"

namespace {

constexpr int kTweens = 200;

struct Gauge : engine::Component {
    float fill = 1;
};

// 200 endless tweens of four kinds: local moves, world rotations, scales and a custom float.
void MakeTweens(engine::Engine& e, engine::TweenSystem& tweens) {
    for (int i = 0; i < kTweens; ++i) {
        engine::SceneObject& o = e.CreateObject("o");
        engine::Node& n = o.GetNode();
        const float d = 0.5f + 0.001f * static_cast<float>(i);
        switch (i % 4) {
            case 0:
                tweens.LocalMove(n, {1, 2, 3}, d).SetLoops(-1, engine::LoopType::Yoyo);
                break;
            case 1:
                tweens.Rotate(n, {0, 270, 0}, d).SetLoops(-1, engine::LoopType::Yoyo);
                break;
            case 2:
                tweens.Scale(n, 2.0f, d).SetLoops(-1, engine::LoopType::Restart);
                break;
            default: {
                Gauge& g = o.AddComponent<Gauge>();
                tweens
                    .To<float>(
                        g, [&g] { return g.fill; }, [&g](float v) { g.fill = v; }, 0.0f, d)
                    .SetLoops(-1, engine::LoopType::Yoyo);
                break;
            }
        }
    }
}

void ReportPerTween(benchmark::State& state, long long allocations) {
    state.counters["per_tween_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_Tween200Update(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    engine::TweenSystem& tweens = e.GetService<engine::TweenSystem>();
    MakeTweens(e, tweens);
    host.RunFrames(3);  // every tween started
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) host.RunFrame();
    ReportPerTween(state, static_cast<long long>(bench::AllocationCount()) - before);
}
BENCHMARK(BM_Tween200Update)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frames without tweens: the engine's own share of the figure above.
void BM_Tween200Baseline(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    e.GetService<engine::TweenSystem>();
    for (int i = 0; i < kTweens; ++i) e.CreateObject("o");
    host.RunFrames(3);
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) host.RunFrame();
    ReportPerTween(state, static_cast<long long>(bench::AllocationCount()) - before);
}
BENCHMARK(BM_Tween200Baseline)->Repetitions(5)->ReportAggregatesOnly(true);

// Churn: every frame one tween with a completion callback is made and an older one completes,
// so pooled records are reused.
void BM_TweenChurn(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    engine::TweenSystem& tweens = e.GetService<engine::TweenSystem>();
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < kTweens; ++i) nodes.push_back(&e.CreateObject("o").GetNode());
    int completed = 0;
    size_t next = 0;
    auto spawn = [&] {
        engine::Node& n = *nodes[next++ % nodes.size()];
        tweens.LocalMoveX(n, 1.0f, 0.5f).OnComplete([&completed] { ++completed; });
    };
    for (int i = 0; i < 60; ++i) {  // fill the pool to its steady size
        spawn();
        host.RunFrame();
    }
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) {
        spawn();
        host.RunFrame();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) /
        static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenChurn)->Repetitions(5)->ReportAggregatesOnly(true);

// Animators and particle systems in steady state: 50 objects looping a clip with two tracks and
// a frame event each pass, and 10 looping particle systems; the frame should allocate nothing.
struct Beat : engine::Component, engine::FrameEventReceiver {
    int beats = 0;
    void OnCreate() override {
        RegisterFrameEvent("Beat_FrameEvent", [this] { ++beats; });
    }
};

void BM_AnimationFrame(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    auto clip = std::make_shared<engine::AnimationClip>("Pulse", engine::WrapMode::Loop);
    clip->AnimateLocalScale("", {{0, {1, 1, 1}}, {0.25f, {1.2f, 1.2f, 1.2f}}, {0.5f, {1, 1, 1}}},
                            engine::Interpolation::Smooth)
        .AnimateLocalEulerAngles("Child", {{0, {0, 0, 0}}, {0.5f, {0, 0, 360}}})
        .AddEvent(0.25f, "Beat_FrameEvent");
    auto controller = std::make_shared<engine::AnimatorController>("Pulse");
    controller->AddState("Pulse", clip);
    std::vector<Beat*> beats;
    for (int i = 0; i < 50; ++i) {
        engine::SceneObject& o = e.CreateObject("o");
        e.CreateObject("Child", &o);
        beats.push_back(&o.AddComponent<Beat>());
        o.AddComponent<engine::Animator>(controller);
    }
    for (int i = 0; i < 10; ++i) {
        engine::SceneObject& o = e.CreateObject("p");
        o.SetActive(false);
        auto& p = o.AddComponent<engine::ParticleSystem>();
        p.main.startLifetime = 1.0f;
        p.main.gravityModifier = 1.0f;
        p.emission.rateOverTime = 60.0f;
        p.colorOverLifetime.enabled = true;
        p.colorOverLifetime.color = engine::Gradient({}, {{0, 1}, {1, 0}});
        o.SetActive(true);
    }
    host.RunFrames(120);  // pools and particle lists at their steady size
    const long long before = static_cast<long long>(bench::AllocationCount());
    int beatsBefore = 0;
    for (const Beat* b : beats) beatsBefore += b->beats;
    for (auto _ : state) host.RunFrame();
    int beatsAfter = 0;
    for (const Beat* b : beats) beatsAfter += b->beats;
    state.counters["allocs_per_frame"] =
        static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) /
        static_cast<double>(state.iterations());
    state.counters["events_per_frame"] =
        static_cast<double>(beatsAfter - beatsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimationFrame)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
