// One frame of the play scene with a 10-pin lock while the key is dragged: director, shop,
// customer, key, lock and UI, without a GPU.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "AllocationCounter.h"
#include "app/PlayingDataManager.h"
#include "content/PlayScene.h"
#include "engine/core/Random.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Prefs.h"
#include "play/Autoplay.h"
#include "play/PlayShopSceneDirector.h"

namespace {

void BM_PlayFrame10PinsDragging(benchmark::State& state) {
    // A scratch data folder: the analytics stand-ins write their log there.
    const auto dataDir = std::filesystem::temp_directory_path() / "tumblerden_play_bench";
    std::filesystem::create_directories(dataDir);
    engine::FileSystem::SetPersistentDataPath(dataDir.string());
    engine::Prefs::Global().DeleteAll();
    engine::Random::InitState(19);
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    content::RegisterPlayScene(e);
    PlayingDataManager::Instance().PlayStage(19);  // 10 pins
    e.LoadSceneImmediate(content::kPlaySceneName);
    std::ostringstream out;
    AutoplayOptions options;
    options.breakAfter = 1e6;  // the bot takes the scene to play and leaves the key alone
    AutoplayBot bot(host, options, out);
    auto* director = e.FindObjectOfType<PlayShopSceneDirector>();
    for (int i = 0; i < 2000 && director->Status() != PlayShopSceneDirector::kPlayStatus::Playing;
         ++i)
        bot.Step();
    host.FingerDown({540, 900});
    host.RunFrame();
    float x = 540;
    float step = 3;
    for (int i = 0; i < 120; ++i) {  // warm up: every buffer at its size
        x += step;
        if (x > 700 || x < 380) step = -step;
        host.FingerMove({x, 900});
        host.RunFrame();
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        x += step;
        if (x > 700 || x < 380) step = -step;
        host.FingerMove({x, 900});
        host.RunFrame();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_PlayFrame10PinsDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
