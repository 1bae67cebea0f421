// The tumblerden program: the headless host for now; the window and the web page come as hosts.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/LaunchSettings.h"
#include "content/StartupScenes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/net/HttpRequest.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Prefs.h"

namespace {

// Where the player's data lives when no --data-dir is given: the XDG data folder.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return std::string(xdg) + "/tumblerden";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::string(home) + "/.local/share/tumblerden";
    return "tumblerden-data";
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "tumblerden: %s\n%s\n", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl->development) engine::Application::SetDevelopmentBuildOverride(true);
    if (cl->seed) engine::Random::InitState(*cl->seed);

    const std::string dataDir = cl->dataDir.empty() ? DefaultDataDir() : cl->dataDir;
    if (!engine::FileSystem::CreateDirectory(dataDir)) {
        std::fprintf(stderr, "tumblerden: cannot create the data folder %s\n", dataDir.c_str());
        return 1;
    }
    engine::FileSystem::SetPersistentDataPath(dataDir);
    engine::Prefs prefs(dataDir);
    engine::Prefs::SetGlobal(&prefs);

    LaunchSettings::Apply(*cl, dataDir);

    engine::HeadlessHost host;
    content::RegisterStartupScenes(host.GetEngine());
    // Placeholder until the play scene is built: the splash loads it by this name.
    host.GetEngine().RegisterScene(
        "PlayShopScene", [](engine::Engine&) { engine::LogLine() << "play scene not built yet"; });
    host.GetEngine().LoadSceneImmediate(cl->scene.empty() ? content::kRootSceneName : cl->scene);
    const int frames = cl->frames >= 0 ? cl->frames : 600;
    for (int i = 0; i < frames; ++i) {
        // While a transfer is in flight each frame waits up to a frame's time for the network,
        // so that the virtual clock's time-outs mean what they say against a real server.
        engine::HttpRequest::WaitForActivity(16);
        host.RunFrame();
    }
    std::printf("headless: ran %d frames (%.2f s of game time)\n", frames,
                host.GetEngine().Time().time);
    engine::Prefs::SetGlobal(nullptr);
    return 0;
}
