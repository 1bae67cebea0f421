// The scene renderer's side of a frame, against a device that only counts: the play scene
// (10-pin lock, key dragged), the title, the clear screen and the skin screen. The counters give
// the draw calls of the screen (the most of any measured frame), the bytes sent to the GPU per
// frame and the renderer's heap allocations.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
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

// Counts what a GPU would be asked to do: one call per mesh, palette and 2D batch, and the bytes
// the GL device sends (buffers, textures, the streamed 2D geometry with its 16-bit indices,
// palettes).
class CountingDevice final : public RenderDevice {
public:
    bool HasMesh(MeshId, uint64_t) const override { return true; }
    void UploadMesh(MeshId, const MeshData& d, uint64_t) override {
        uploadBytes += d.vertices.size() * sizeof(GpuVertex) + d.indices.size() * 4;
    }
    // The GL device keeps each palette mesh's palette in a uniform buffer and sends the runs of
    // slots that changed.
    void DrawPalette(MeshId id, std::span<const PaletteSlot> palette,
                     const MaterialParams&) override {
        std::vector<PaletteSlot>& held = palettes[id];
        held.reserve(kPaletteSlots);
        uploadBytes += PaletteChange::Between(held, palette).Bytes();
        held.assign(palette.begin(), palette.end());
        ++current.meshes;
        ++current.drawCalls;
    }
    void ReleaseMesh(MeshId id) override {
        palettes.erase(id);
        kept.erase(id);
    }
    void UploadQuadBatch(MeshId id, const QuadBatch& quads, uint64_t) override {
        uploadBytes += quads.Vertices().size() * sizeof(QuadVertex) +
                       quads.Indices().size() * sizeof(uint16_t);
        kept[id] = static_cast<int>(quads.Batches().size());
    }
    void UpdateQuadBatch(MeshId, uint32_t, std::span<const QuadVertex> vertices) override {
        uploadBytes += vertices.size_bytes();
    }
    void DrawQuadBatch(MeshId id) override {
        auto it = kept.find(id);
        if (it == kept.end()) return;
        current.quadBatches += it->second;
        current.drawCalls += it->second;
        batch.Break();
    }
    bool HasTexture(TextureId, uint64_t) const override { return true; }
    void UploadTexture(TextureId, int w, int h, const uint8_t*, uint64_t,
                       const TextureOptions&) override {
        uploadBytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    }
    void UploadDistanceField(TextureId, int w, int h, const uint8_t*, uint64_t) override {
        uploadBytes += static_cast<size_t>(w) * static_cast<size_t>(h);
    }
    void ReleaseTexture(TextureId) override {}
    void CreateRenderTarget(TextureId, int, int, const RenderTargetOptions&) override {}
    void Downsample(TextureId, int, TextureId, engine::Rect) override {
        Flush();
        ++current.drawCalls;
    }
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
        uploadBytes += batch.Vertices().size() * sizeof(QuadVertex) +
                       batch.Indices().size() * sizeof(uint16_t);
        batch.Clear();
    }
    QuadBatch batch;
    std::map<MeshId, std::vector<PaletteSlot>> palettes;
    std::map<MeshId, int> kept;  // a kept 2D batch's draw calls
    FrameStats current, last;
};

// Frames of the renderer alone over a host whose own frame `tick` runs untimed: the most draw
// calls of any measured frame, the bytes sent per frame and the allocations per frame; with
// `allocFrames`, `allocs_total` counts the renderer's allocations over that many more frames.
template <class Tick>
void MeasureRenderer(benchmark::State& state, engine::HeadlessHost& host, Tick tick,
                     int allocFrames) {
    engine::Engine& e = host.GetEngine();
    CountingDevice device;
    SceneRenderer renderer;
    for (int i = 0; i < 120; ++i) {  // warm up: settled parts in their chunks
        tick();
        renderer.Render(e, device, 1080, 1920);
    }
    device.uploadBytes = 0;
    uint64_t allocations = 0;
    int mostDraws = 0;
    for (auto _ : state) {
        // Only the renderer's share is timed.
        state.PauseTiming();
        tick();
        const uint64_t before = bench::AllocationCount();
        state.ResumeTiming();
        renderer.Render(e, device, 1080, 1920);
        allocations += bench::AllocationCount() - before;
        mostDraws = std::max(mostDraws, device.LastFrameStats().drawCalls);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = mostDraws;
    state.counters["meshes"] = device.LastFrameStats().meshes;
    state.counters["upload_bytes_per_frame"] = static_cast<double>(device.uploadBytes) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    if (allocFrames > 0) {
        uint64_t total = 0;
        for (int i = 0; i < allocFrames; ++i) {
            tick();
            const uint64_t before = bench::AllocationCount();
            renderer.Render(e, device, 1080, 1920);
            total += bench::AllocationCount() - before;
        }
        state.counters["allocs_total"] = static_cast<double>(total);
    }
}

void BM_SceneRendererPlayFrame(benchmark::State& state) {
    engine::HeadlessHost host;
    bench::PlaySceneSetup play(host);
    MeasureRenderer(
        state, host,
        [&] {
            play.Drag();
            host.RunFrame();
        },
        10000);
}
BENCHMARK(BM_SceneRendererPlayFrame)->Unit(benchmark::kMicrosecond);

// The play scene of stage 3 with a screen over it: the clear screen (the bot plays the stage
// until it shows, then the screen stands) or the skin screen.
struct ScreenSetup {
    explicit ScreenSetup(bool skinScreen) {
        std::filesystem::create_directories(dataDir);
        sdk::StartupDesc desc = sdk::Installed();
        desc.host.dataFolder = dataDir.string();
        sdk::Install(std::move(desc));
        engine::Prefs::Global().DeleteAll();
        engine::Random::InitState(19);
        engine::Engine& e = host.GetEngine();
        content::RegisterPlayScene(e);
        PlayingDataManager::Instance().PlayStage(3);
        e.LoadSceneImmediate(content::kPlaySceneName);
        host.RunFrame();
        auto* director = e.FindObjectOfType<PlayShopSceneDirector>();
        if (skinScreen) {
            director->ShowSkinModal(nullptr);
            shown = director->CurrentSkin() != nullptr;
            return;
        }
        std::ostringstream out;
        AutoplayBot bot(host, AutoplayOptions{}, out);
        for (int i = 0; i < 20000 && director->CurrentClear() == nullptr; ++i) bot.Step();
        shown = director->CurrentClear() != nullptr;
    }
    ~ScreenSetup() { std::filesystem::remove_all(dataDir); }

    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / "tumblerden_screen_bench";
    engine::HeadlessHost host;
    bool shown = false;
};

void ScreenFrames(benchmark::State& state, bool skinScreen) {
    ScreenSetup screen(skinScreen);
    if (!screen.shown) {
        state.SkipWithError("the screen did not show");
        return;
    }
    // The warm-up lets the screen's entrance finish; the measured frames are its steady ones.
    MeasureRenderer(
        state, screen.host, [&] { screen.host.RunFrame(); }, 0);
}

void BM_SceneRendererClearScreen(benchmark::State& state) {
    ScreenFrames(state, false);
}
BENCHMARK(BM_SceneRendererClearScreen)->Unit(benchmark::kMicrosecond);

void BM_SceneRendererSkinScreen(benchmark::State& state) {
    ScreenFrames(state, true);
}
BENCHMARK(BM_SceneRendererSkinScreen)->Unit(benchmark::kMicrosecond);

// The game from its start to the title over the shop, drawn frame by frame: the draw calls of
// the first 30 frames after the last scene load (the most of any of them) and of the frames after.
// A frame is the engine's tick and the renderer's.
void BM_SceneRendererTitleFrames(benchmark::State& state) {
    constexpr int kFrames = 90;
    constexpr int kEarly = engine::gl::SceneRenderer::kSettleFrames;
    const auto dataDir = std::filesystem::temp_directory_path() / "tumblerden_title_bench";
    int earlyMost = 0, laterMost = 0, most = 0;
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
        earlyMost = laterMost = most = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            host->RunFrame();
            renderer->Render(e, device, 1080, 1920);
            if (e.SceneLoadCount() != loads) {
                loads = e.SceneLoadCount();
                sinceLoad = 0;
                earlyMost = 0;
                laterMost = 0;
                most = 0;
            }
            const int draws = device.LastFrameStats().drawCalls;
            int& part = sinceLoad < kEarly ? earlyMost : laterMost;
            part = std::max(part, draws);
            most = std::max(most, draws);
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
    state.counters["draw_calls"] = most;
}
BENCHMARK(BM_SceneRendererTitleFrames)->Unit(benchmark::kMillisecond);

}  // namespace
