// The CPU side of a frame in the GPU layer: batching a screenful of UI quads and ordering a
// pass's meshes.

#include <benchmark/benchmark.h>

#include "engine/host/gl/DrawList.h"
#include "engine/host/gl/QuadBatch.h"
#include "engine/math/Quat.h"

namespace {

using namespace engine;
using namespace engine::gl;

// A busy UI: 2000 quads over 8 textures in runs of 25, as glyph runs and icons come.
void BM_QuadBatchUiFrame(benchmark::State& state) {
    QuadBatch batch;
    for (auto _ : state) {
        batch.Clear();
        for (int i = 0; i < 2000; ++i)
            batch.Add(
                Quad::FromRect({float(i % 40) * 10, float(i / 40) * 10, 9, 9}, Color::White()),
                static_cast<TextureId>(1 + (i / 25) % 8));
        benchmark::DoNotOptimize(batch.Batches().data());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_QuadBatchUiFrame);

// 400 meshes, a quarter of them transparent, ordered for one camera.
void BM_DrawListOrder(benchmark::State& state) {
    DrawList list;
    MaterialParams opaque, glass;
    glass.transparent = true;
    for (int i = 0; i < 400; ++i)
        list.Add(static_cast<MeshId>(i), Mat4::Translate({float(i % 20), 0, float(i / 20)}),
                 i % 4 == 0 ? glass : opaque);
    const Mat4 vp = Mat4::Perspective(60, 0.5625f, 0.3f, 100) *
                    Mat4::LookTo({0, 5, -10}, Quat::Euler(20, 0, 0));
    for (auto _ : state) benchmark::DoNotOptimize(list.Order(vp));
}
BENCHMARK(BM_DrawListOrder);

}  // namespace
