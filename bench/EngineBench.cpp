// Frame-loop overhead: one frame of 1,000 active components that each do trivial work.

#include <benchmark/benchmark.h>

#include "engine/host/headless/HeadlessHost.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0;

protected:
    void OnUpdate() override { angle += 1.0f; }
    void OnLateUpdate() override { angle *= 0.5f; }
};

void BM_FrameLoop1000Components(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    constexpr int kCount = 1000;
    for (int i = 0; i < kCount; ++i) e.CreateObject("spinner").AddComponent<Spinner>();
    host.RunFrame();
    for (auto _ : state) host.RunFrame();
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(kCount),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop1000Components);

}  // namespace
