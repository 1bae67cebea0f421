// The cost of one flush of the stored settings: every write of player data is followed by one, so
// it sits on the path of every coin, clear and skin change.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <random>
#include <string>

#include "engine/storage/Prefs.h"

namespace {

// A store shaped like a player's after some weeks of play: per-stage clear and first-play flags,
// coins, skin selections and lock states, counters, and a few strings (launch time, the trap
// scheduler's measurements, remote-setting caches).
void FillRealisticStore(engine::Prefs& prefs) {
    for (int stage = 1; stage <= 15; ++stage) {
        prefs.SetInt("is_clear_" + std::to_string(stage), 1);
        prefs.SetInt("already_play_" + std::to_string(stage), 1);
    }
    const char* types[] = {"caps", "hair_color", "beards", "tops", "shop_appearance", "key"};
    for (const char* type : types) {
        prefs.SetInt(std::string("skin_") + type, 2);
        for (int id = 1; id <= 3; ++id)
            prefs.SetInt("skin_" + std::string(type) + std::to_string(id), 1);
    }
    prefs.SetInt("wsrc_shop_appearance2", 1);
    prefs.SetInt("has_coin", 1385);
    prefs.SetInt("present_box_percentage", 45);
    prefs.SetInt("first_launch", 1);
    prefs.SetInt("sound", 1);
    prefs.SetInt("vibe", 0);
    prefs.SetInt("tcResult", 2);
    prefs.SetString("last_launch_date_time", "-8584651245345551234");
    prefs.SetString("tmResult", "[10450,8120,12830]");
    for (int i = 0; i < 8; ++i) {
        prefs.SetString("remote_" + std::to_string(i), "variant_" + std::to_string(i * 37));
    }
}

void BM_PrefsSave(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("td-storage-bench-" + std::to_string(::getpid()) +
                                                  "-" + std::to_string(std::random_device{}()));
    std::error_code error;
    {
        engine::Prefs prefs(dir);
        FillRealisticStore(prefs);
        int32_t coins = 0;
        for (auto _ : state) {
            prefs.SetInt("has_coin", ++coins);
            if (!prefs.Save()) {
                state.SkipWithError("save failed");
                break;
            }
        }
        state.counters["bytes"] =
            static_cast<double>(std::filesystem::file_size(prefs.FilePath(), error));
    }
    std::filesystem::remove_all(dir, error);
}
BENCHMARK(BM_PrefsSave)->Unit(benchmark::kMicrosecond);

}  // namespace
