// The scene renderer's side of a frame of the play scene (10-pin lock, key dragged): walking the
// views, merging meshes, building the UI's 2D geometry, against a device that only counts. The
// counters give the draw calls of a full play screen and the bytes sent to the GPU per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "AllocationCounter.h"
#include "PlaySceneSetup.h"
#include "content/scenes/PlayScene.h"
#include "content/scenes/StartupScenes.h"
#include "engine/core/Random.h"
#include "engine/host/gl/QuadBatch.h"
#include "engine/host/gl/RenderDevice.h"
#include "engine/host/gl/SceneRenderer.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/Prefs.h"
#include "play/Autoplay.h"
#include "play/PlayShopSceneDirector.h"
#include "play/PlayingDataManager.h"
#include "sdk/StartupDesc.h"

namespace {

using namespace engine::gl;

// Counts what a GPU would be asked to do: one call per mesh and per 2D batch.
class CountingDevice final : public RenderDevice {
public:
    bool HasMesh(MeshId, uint64_t) const override { return true; }
    void UploadMesh(MeshId, const MeshData& d, uint64_t) override {
        uploadBytes += d.vertices.size() * sizeof(GpuVertex) + d.indices.size() * 4;
    }
    void ReleaseMesh(MeshId) override {}
    bool HasTexture(TextureId, uint64_t) const override { return true; }
    void UploadTexture(TextureId, int w, int h, const uint8_t*, uint64_t,
                       const TextureOptions&) override {
        uploadBytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    }
    void UploadDistanceField(TextureId, int w, int h, const uint8_t*, uint64_t) override {
        uploadBytes += static_cast<size_t>(w) * static_cast<size_t>(h);
    }
    void ReleaseTexture(TextureId) override {}
    void CreateRenderTarget(TextureId, int, int) override {}
    void BeginFrame(engine::Color) override { current = {}; }
    void SetCamera(const CameraPass&) override {
        Flush();
        ++current.passes;
    }
    void SetLight(const LightParams&) override {}
    void DrawMesh(MeshId, const engine::Mat4&, const MaterialParams&, int) override {
        ++current.meshes;
        ++current.drawCalls;
    }
    void DrawQuads(std::span<const Quad> quads, const QuadStyle& style) override {
        batch.Add(quads, style);
    }
    void DrawTriangles(std::span<const QuadVertex> v, std::span<const uint32_t> i,
                       const QuadStyle& style) override {
        batch.AddTriangles(v, i, style);
    }
    void EndFrame() override {
        Flush();
        last = current;
    }
    std::vector<uint8_t> ReadRenderTarget(TextureId, int, int, int, int) override { return {}; }
    const FrameStats& LastFrameStats() const override { return last; }

    size_t uploadBytes = 0;

private:
    void Flush() {
        current.quadBatches += static_cast<int>(batch.Batches().size());
        current.drawCalls += static_cast<int>(batch.Batches().size());
        uploadBytes += batch.Vertices().size() * sizeof(QuadVertex);
        batch.Clear();
    }
    QuadBatch batch;
    FrameStats current, last;
};

void BM_SceneRendererPlayFrame(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    bench::PlaySceneSetup play(host);
    CountingDevice device;
    SceneRenderer renderer;
    auto frame = [&] {
        play.Drag();
        host.RunFrame();
        renderer.Render(e, device, 1080, 1920);
    };
    for (int i = 0; i < 120; ++i) frame();  // warm up: settled parts in their chunks
    device.uploadBytes = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Only the renderer's share is timed.
        state.PauseTiming();
        play.Drag();
        host.RunFrame();
        const uint64_t before = bench::AllocationCount();
        state.ResumeTiming();
        renderer.Render(e, device, 1080, 1920);
        allocations += bench::AllocationCount() - before;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = device.LastFrameStats().drawCalls;
    state.counters["meshes"] = device.LastFrameStats().meshes;
    state.counters["upload_kb_per_frame"] = static_cast<double>(device.uploadBytes) / 1024 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_SceneRendererPlayFrame)->Unit(benchmark::kMicrosecond);

// The game from its start to the title over the shop, drawn frame by frame: the draw calls of
// the first 30 frames after the last scene load (the most of any of them) and of the frames after.
// A frame is the engine's tick and the renderer's.
void BM_SceneRendererTitleFrames(benchmark::State& state) {
    constexpr int kFrames = 90;
    constexpr int kEarly = engine::gl::SceneRenderer::kSettleFrames;
    const auto dataDir = std::filesystem::temp_directory_path() / "tumblerden_title_bench";
    int earlyMost = 0, laterMost = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        sdk::StartupDesc desc = sdk::Installed();
        desc.host.dataFolder = dataDir.string();
        sdk::Install(std::move(desc));
        engine::Prefs::Global().DeleteAll();
        engine::Random::InitState(7);
        auto host = std::make_unique<engine::HeadlessHost>();
        engine::Engine& e = host->GetEngine();
        content::RegisterStartupScenes(e);
        content::RegisterPlayScene(e);
        e.LoadSceneImmediate(content::kRootSceneName);
        CountingDevice device;
        auto renderer = std::make_unique<SceneRenderer>();
        state.ResumeTiming();
        uint64_t loads = e.SceneLoadCount();
        int sinceLoad = 0;
        earlyMost = laterMost = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            host->RunFrame();
            renderer->Render(e, device, 1080, 1920);
            if (e.SceneLoadCount() != loads) {
                loads = e.SceneLoadCount();
                sinceLoad = 0;
                earlyMost = 0;
                laterMost = 0;
            }
            int& most = sinceLoad < kEarly ? earlyMost : laterMost;
            most = std::max(most, device.LastFrameStats().drawCalls);
            ++sinceLoad;
        }
        state.PauseTiming();
        renderer.reset();
        host.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dataDir);
    state.counters["draw_calls_first_30"] = earlyMost;
    state.counters["draw_calls_after"] = laterMost;
}
BENCHMARK(BM_SceneRendererTitleFrames)->Unit(benchmark::kMillisecond);

}  // namespace
