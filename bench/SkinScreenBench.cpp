// The skin screen with the full catalogue: building it (the copy of its template and the
// first frame, in which every section, row and tile is made and drawn from the store), and a
// steady frame of the play scene's title with the screen open.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "base/Tags.h"
#include "content/kit/SceneKit.h"
#include "content/scenes/PlayScene.h"
#include "content/ui/ModalTemplates.h"
#include "engine/core/Random.h"
#include "engine/device/Screen.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/Prefs.h"
#include "play/PlayShopSceneDirector.h"
#include "play/PlayingDataManager.h"
#include "progress/SkinData.h"
#include "progress/UserDataHelper.h"
#include "sdk/StartupDesc.h"
#include "ui/SpriteResources.h"
#include "ui/skin/SkinModal.h"

namespace {

// A scratch store for the benchmark, with the default skins owned as after a start.
struct ScratchStore {
    ScratchStore() {
        std::filesystem::create_directories(dir);
        sdk::StartupDesc desc = sdk::Installed();
        desc.host.dataFolder = dir.string();
        sdk::Install(std::move(desc));
        engine::Prefs::Global().DeleteAll();
        for (kSkinType t : SkinData::sortSkinType)
            UserDataHelper::SetSkinStatus(t, 1, kSkinStatus::Unlock);
        UserDataHelper::AddHasCoin(250);
    }
    ~ScratchStore() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tumblerden_skin_bench";
};

void BM_SkinScreenBuild(benchmark::State& state) {
    ScratchStore store;
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    engine::Screen::SetSize(1080, 1920);
    engine::Canvas& canvas = content::AddRootCanvas(e);
    engine::SceneObject& field = e.CreateObject("ModalField", &canvas.Owner());
    field.SetTag(PaxLib::Tag::ModalFiled);
    field.AddComponent<engine::RectTransform>().Stretch();
    content::RegisterModalTemplates(e);
    auto& templates = content::AddModalTemplateManager(e);
    host.RunFrame();
    // Built once beforehand, as the game does at its start: the template and the icon atlas.
    engine::SceneObject* warm = templates.Create(AppData::kModalType::Skin, &field);
    host.RunFrame();
    e.Destroy(*warm);
    host.RunFrame();
    for (auto _ : state) {
        engine::SceneObject* modal = templates.Create(AppData::kModalType::Skin, &field);
        host.RunFrame();
        state.PauseTiming();
        e.Destroy(*modal);
        host.RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SkinScreenBuild)->Unit(benchmark::kMillisecond);

void TitleFrame(benchmark::State& state, bool skinScreen) {
    ScratchStore store;
    engine::Random::InitState(19);
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    content::RegisterPlayScene(e);
    PlayingDataManager::Instance().PlayStage(3);
    e.LoadSceneImmediate(content::kPlaySceneName);
    host.RunFrame();
    auto* director = e.FindObjectOfType<PlayShopSceneDirector>();
    if (skinScreen) director->ShowSkinModal(nullptr);
    for (int i = 0; i < 120; ++i) host.RunFrame();  // shown, every buffer at its size
    if (skinScreen && director->CurrentSkin() == nullptr) state.SkipWithError("no skin screen");
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) host.RunFrame();
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
}
void BM_TitleFrame(benchmark::State& state) {
    TitleFrame(state, false);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

void BM_TitleFrameWithSkinScreenOpen(benchmark::State& state) {
    TitleFrame(state, true);
}
BENCHMARK(BM_TitleFrameWithSkinScreenOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
