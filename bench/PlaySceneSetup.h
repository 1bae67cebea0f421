#pragma once
// Brings the play scene of a 10-pin stage to play on a headless host, with the finger on the
// key, for the benchmarks of a play frame. The stored settings and analytics go to a scratch
// folder that lives as long as the setup.

#include <filesystem>
#include <sstream>

#include "content/scenes/PlayScene.h"
#include "engine/core/Random.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/Prefs.h"
#include "play/Autoplay.h"
#include "play/PlayShopSceneDirector.h"
#include "play/PlayingDataManager.h"
#include "sdk/StartupDesc.h"

namespace bench {

class PlaySceneSetup {
public:
    explicit PlaySceneSetup(engine::HeadlessHost& host) : host_(host) {
        std::filesystem::create_directories(dataDir_);
        sdk::StartupDesc desc = sdk::Installed();
        desc.host.dataFolder = dataDir_.string();
        sdk::Install(std::move(desc));
        engine::Prefs::Global().DeleteAll();
        engine::Random::InitState(19);
        engine::Engine& e = host.GetEngine();
        content::RegisterPlayScene(e);
        PlayingDataManager::Instance().PlayStage(19);  // 10 pins
        e.LoadSceneImmediate(content::kPlaySceneName);
        std::ostringstream out;
        AutoplayOptions options;
        options.breakAfter = 1e6;  // the bot takes the scene to play and leaves the key alone
        AutoplayBot bot(host, options, out);
        auto* director = e.FindObjectOfType<PlayShopSceneDirector>();
        for (int i = 0;
             i < 2000 && director->Status() != PlayShopSceneDirector::kPlayStatus::Playing; ++i)
            bot.Step();
        host.FingerDown({x_, 900});
        host.RunFrame();
    }
    ~PlaySceneSetup() { std::filesystem::remove_all(dataDir_); }

    // Moves the finger a few pixels along, back and forth across the key's range.
    void Drag() {
        x_ += step_;
        if (x_ > 700 || x_ < 380) step_ = -step_;
        host_.FingerMove({x_, 900});
    }

private:
    engine::HeadlessHost& host_;
    std::filesystem::path dataDir_ =
        std::filesystem::temp_directory_path() / "tumblerden_play_bench";
    float x_ = 540;
    float step_ = 3;
};

}  // namespace bench
