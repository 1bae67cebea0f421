// The tumblerden program. Three hosts share one engine: the desktop window (the default where
// there is a display), the web page (the same program built with Emscripten) and the headless
// host (--headless) for the bot, CI and quick checks.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/LaunchSettings.h"
#include "content/benches/EngineTestScene.h"
#include "content/benches/LockBench.h"
#include "content/benches/ShopBench.h"
#include "content/benches/TreasureBench.h"
#include "content/scenes/PlayScene.h"
#include "content/scenes/StartupScenes.h"
#include "content/ui/UiArt.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "play/Autoplay.h"
#include "play/GameProbe.h"
#include "sdk/AdPlaceholders.h"
#include "sdk/StartupDesc.h"
#if defined(TD_HOST_WEB)
#include <emscripten.h>

#include "engine/host/web/WebHost.h"
#else
#include "engine/host/common/DrawingSurface.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/host/headless/HeadlessHost.h"
#endif
#include "engine/host/gl/SceneRenderer.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Prefs.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The bot's policy as the command line (or the page's address) asks for it.
AutoplayOptions BotOptions(const CommandLine& cl) {
    AutoplayOptions options;
    options.stages = cl.autoplay.value_or(0);
    options.breakAfter = cl.breakAfter;
    options.watchRewarded = cl.watchRewarded;
    options.buySkins = cl.buySkins;
    if (cl.lookSeconds) options.lookSeconds = *cl.lookSeconds;
    if (cl.linger) options.linger = *cl.linger;
    return options;
}

// No account with the ad networks here: every host shows visible placeholders where the ads
// would be, or nothing at all with --no-ads (?ads=off on the web).
void UseAds(sdk::Services& services, const CommandLine& cl) {
    if (cl.noAds)
        sdk::UseSilentAds(services);
    else
        sdk::UsePlaceholderAds(services);
}

// Registers the game's scenes and loads the first one: the root scene, or the one asked for.
// False (with a message) when no scene has the name asked for.
bool StartGame(engine::Engine& e, const CommandLine& cl) {
    content::RegisterStartupScenes(e);
    content::RegisterEngineTestScene(e);
    content::RegisterShopBenchScene(e);
    content::RegisterPlayScene(e);
    content::LockBenchOptions bench;
    if (cl.pins) bench.pins = *cl.pins;
    if (cl.keyParts) bench.keyParts = *cl.keyParts;
    bench.keyChain = cl.keyChain;
    content::RegisterLockBenchScene(e, bench);
    content::TreasureBenchOptions treasures;
    treasures.treasure = cl.treasure;
    content::RegisterTreasureBenchScene(e, treasures);
    if (!cl.scene.empty() && !e.HasScene(cl.scene)) {
        std::fprintf(stderr, "tumblerden: no scene named %s\n", cl.scene.c_str());
        return false;
    }
    e.LoadSceneImmediate(cl.scene.empty() ? content::kRootSceneName : cl.scene);
    return true;
}

#if !defined(TD_HOST_WEB)
// --probe-log: false (with a message) when the file cannot be opened for appending.
bool OpenProbeLog(engine::Engine& e, const CommandLine& cl, std::unique_ptr<GameProbeLog>& log) {
    if (cl.probeLog.empty()) return true;
    log = std::make_unique<GameProbeLog>(e, cl.probeLog);
    if (log->Ok()) return true;
    std::fprintf(stderr, "tumblerden: cannot append to the probe log %s\n", cl.probeLog.c_str());
    return false;
}

// Where the player's data lives when no --data-dir is given: the XDG data folder.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return std::string(xdg) + "/tumblerden";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::string(home) + "/.local/share/tumblerden";
    return "tumblerden-data";
}

int RunHeadless(const CommandLine& cl) {
    // Every loop below waits for in-flight transfers each frame, so that the virtual clock's
    // time-outs mean what they say against a real server.
    engine::HeadlessHost::Options hostOptions;
    hostOptions.waitForNetwork = true;
    // --window-size: the screen is what a window of that size gives the game, its portrait stage.
    if (cl.windowWidth && cl.windowHeight) {
        engine::DrawingSurface stage;
        stage.SetFramebuffer(*cl.windowWidth, *cl.windowHeight, *cl.windowWidth, *cl.windowHeight);
        hostOptions.screenWidth = stage.Width();
        hostOptions.screenHeight = stage.Height();
    }
    engine::HeadlessHost host(hostOptions);
    std::unique_ptr<GameProbeLog> probeLog;
    if (!OpenProbeLog(host.GetEngine(), cl, probeLog)) return 1;
    if (!StartGame(host.GetEngine(), cl)) return 2;
    if (cl.autoplay) {
        const AutoplayOptions options = BotOptions(cl);
        AutoplayBot bot(host, options, std::cout);
        return bot.Run();
    }
    const int frames = cl.frames >= 0 ? cl.frames : 600;
    host.RunFrames(frames);
    std::printf("headless: ran %d frames (%.2f s of game time)\n", frames,
                host.GetEngine().Time().time);
    return 0;
}

int RunWindow(const CommandLine& cl) {
    engine::DesktopHost host;
    engine::DesktopHost::Options options;
    options.frames = cl.frames;
    options.screenshotPath = cl.screenshot;
    if (cl.windowWidth) options.windowWidth = *cl.windowWidth;
    if (cl.windowHeight) options.windowHeight = *cl.windowHeight;
    // Screenshot runs are checks, usually on a virtual display with no one listening.
    options.sound = cl.screenshot.empty();
    std::string error;
    switch (host.Open(options, &error)) {
        case engine::DesktopHost::OpenResult::NoDisplay:
            std::fprintf(stderr,
                         "tumblerden: no display to open a window on; play in a browser with "
                         "`make web` or run without a window with `tumblerden --headless`\n");
            return 1;
        case engine::DesktopHost::OpenResult::Failed:
            std::fprintf(stderr, "tumblerden: %s\n", error.c_str());
            return 1;
        case engine::DesktopHost::OpenResult::Ok:
            break;
    }
    std::unique_ptr<GameProbeLog> probeLog;
    if (!OpenProbeLog(host.GetEngine(), cl, probeLog)) return 1;
    if (!StartGame(host.GetEngine(), cl)) return 2;
    std::unique_ptr<AutoplayBot> bot;
    if (cl.autoplay) {
        const AutoplayOptions options = BotOptions(cl);
        bot = std::make_unique<AutoplayBot>(host.GetEngine(), options, std::cout);
        host.SetBeforeFrame([&bot](engine::Engine&) {
            if (!bot->Finished()) bot->Decide();
        });
    }
    engine::gl::SceneRenderer renderer;
    renderer.InstallCapturer(host.GetEngine(), host.Renderer());
    host.SetRenderCallback([&renderer](engine::Engine& e, engine::gl::GlRenderer& r, int w, int h) {
        renderer.Render(e, r, w, h);
    });
    const int status = host.Run();
    // Beside the picture, what was on it: the buttons' rectangles and the play state, for the
    // checks that look at screenshots.
    if (status == 0 && !cl.screenshot.empty()) {
        const std::string probePath = cl.screenshot + ".json";
        if (std::FILE* f = std::fopen(probePath.c_str(), "w")) {
            std::fprintf(f, "%s\n", GameProbeJson(host.GetEngine()).c_str());
            std::fclose(f);
        } else {
            std::fprintf(stderr, "tumblerden: cannot write %s\n", probePath.c_str());
            return 1;
        }
    }
    return status;
}
#endif

}  // namespace

#if defined(TD_HOST_WEB)
namespace {
engine::Engine* gWebEngine = nullptr;
}

// The running game as JSON (play/GameProbe.h) for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* td_game_probe() {
    static std::string json;
    json = gWebEngine != nullptr ? GameProbeJson(*gWebEngine) : "{}";
    return json.c_str();
}
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // The start paints and builds pictures and meshes of a few megabytes each, used once and
    // freed. Served from mapped pages of their own, each would come back zeroed and fault in
    // page by page; from the heap they reuse what the one before left (a quarter fewer page
    // faults before the title, the same peak memory).
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
#endif
    std::string error;
    const auto cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "tumblerden: %s\n%s\n(tumblerden --help lists every option)\n",
                     error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::printf("%s\n", CommandLine::Help());
        return 0;
    }
    if (cl->seed) engine::Random::InitState(*cl->seed);
    if (cl->development || engine::Application::IsDevelopmentBuild()) engine::Log::SetEnabled(true);
    // The reaction faces are what <sprite index=N> shows in any label, painted when a label
    // first shows one (the title shows none).
    engine::SpriteSheet::SetDefaultMaker([] { return content::art::EmojiSheet(); });

#if defined(TD_HOST_WEB)
    return engine::RunWebHost([cl = *cl](engine::Engine& engine, engine::gl::GlRenderer& gpu) {
        // The data folder is loaded from the browser's storage by now; every write goes back.
        static engine::Prefs prefs(engine::kWebDataFolder);
        sdk::StartupDesc desc;
        desc.host = engine::WebHost::Describe();
        if (cl.development) desc.host.developmentBuild = true;
        desc.host.prefs = &prefs;
        // The page's launch settings, as the desktop's command line gives them: the settings
        // file beside the page (shell.js puts it at /settings.json) and the addresses and the
        // language from the page's address. A page cannot stop with a usage error: a settings
        // file that cannot be used is said on the console and left out.
        CommandLine launch = cl;
        // The build option alone decides: ?development is part of the page's address too.
        for (const std::string& problem : LaunchSettings::KeepPageAddresses(
                 launch, engine::WebHost::PageOrigin(), TD_DEVELOPMENT_BUILD != 0))
            std::fprintf(stderr, "tumblerden: %s\n", problem.c_str());
        if (const auto problem = LaunchSettings::SettingsFileProblem(launch, nullptr)) {
            std::fprintf(stderr, "tumblerden: %s\n", problem->c_str());
            launch.config.clear();
        }
        LaunchSettings::Apply(launch, desc);
        UseAds(desc.services, cl);
        sdk::Install(std::move(desc));
        // ?probe-log: the probe's lines go to the console, each after "probe: ".
        static std::unique_ptr<GameProbeLog> probeLog;
        if (!cl.probeLog.empty())
            probeLog = std::make_unique<GameProbeLog>(engine, stdout, "probe: ");
        StartGame(engine, cl);
        gWebEngine = &engine;
        auto renderer = std::make_shared<engine::gl::SceneRenderer>();
        renderer->InstallCapturer(engine, gpu);
        // The bot plays in the page when asked to: its decisions for the next frame are taken
        // after each frame is drawn.
        std::shared_ptr<AutoplayBot> bot;
        if (cl.autoplay) {
            const AutoplayOptions options = BotOptions(cl);
            bot = std::make_shared<AutoplayBot>(engine, options, std::cout);
        }
        // The faces are painted a little after each frame from the second on, so the first
        // frame waits for none of them (it reaches the screen only once this callback returns)
        // and no frame for all of them.
        auto facesPainted = std::make_shared<bool>(false);
        auto firstFrame = std::make_shared<bool>(true);
        return engine::WebHost::RenderCallback(
            [renderer, bot, facesPainted, firstFrame](engine::Engine& e, engine::gl::GlRenderer& r,
                                                      int w, int h) {
                renderer->Render(e, r, w, h);
                if (*firstFrame)
                    *firstFrame = false;
                else if (!*facesPainted)
                    *facesPainted = content::art::PaintEmojiSheetStep();
                if (bot && !bot->Finished()) bot->Decide();
            });
    });
#else
    if (const auto problem = LaunchSettings::SettingsFileProblem(
            *cl, std::getenv(LaunchSettings::kConfigVariable))) {
        std::fprintf(stderr, "tumblerden: %s\n", problem->c_str());
        return 2;
    }
    const std::string dataDir = cl->dataDir.empty() ? DefaultDataDir() : cl->dataDir;
    // A game that cannot keep the player's progress does not start as if it could.
    std::string why = "it cannot be created";
    if (!engine::FileSystem::CreateDirectory(dataDir) ||
        !engine::FileSystem::IsWritableDirectory(dataDir, &why)) {
        std::fprintf(stderr,
                     "tumblerden: cannot keep the player's progress in the data folder %s (%s)\n",
                     dataDir.c_str(), why.c_str());
        return 1;
    }
    engine::Prefs prefs(dataDir);
    if (prefs.Outcome() == engine::Prefs::LoadOutcome::Unreadable) {
        std::fprintf(stderr,
                     "tumblerden: not starting without the player's progress: make %s readable, "
                     "or move it away to start afresh\n",
                     prefs.FilePath().c_str());
        return 1;
    }
    sdk::StartupDesc desc;
    desc.host = cl->headless ? engine::HeadlessHost::Describe() : engine::DesktopHost::Describe();
    if (cl->development) desc.host.developmentBuild = true;
    desc.host.dataFolder = dataDir;
    desc.host.prefs = &prefs;
    UseAds(desc.services, *cl);
    LaunchSettings::Apply(*cl, desc);
    sdk::Install(std::move(desc));
    int status = cl->headless ? RunHeadless(*cl) : RunWindow(*cl);
    // The store goes away with this frame: nothing may reach it through the description.
    sdk::Install({});
    // What failed was told when it failed; the exit status says that the run lost something.
    if (prefs.LastSaveFailed()) {
        std::fprintf(stderr, "tumblerden: the latest progress is not saved in %s\n",
                     prefs.FilePath().c_str());
        if (status == 0) status = 1;
    }
    return status;
#endif
}
