// The tumblerden program: the headless host for now; the window and the web page come as hosts.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "content/LockBench.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "engine/host/headless/HeadlessHost.h"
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

// The system language as a two-letter code, from the locale environment ("ja_JP.UTF-8" → "ja").
std::string SystemLanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v == nullptr || std::strlen(v) < 2 || std::strcmp(v, "C") == 0 ||
            std::strncmp(v, "POSIX", 5) == 0)
            continue;
        std::string code(v, 2);
        for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::isalpha(static_cast<unsigned char>(code[0])) &&
            std::isalpha(static_cast<unsigned char>(code[1])))
            return code;
    }
    return "en";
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
    engine::Application::SetSystemLanguage(SystemLanguageFromEnvironment());
    if (cl->seed) engine::Random::InitState(*cl->seed);

    const std::string dataDir = cl->dataDir.empty() ? DefaultDataDir() : cl->dataDir;
    if (!engine::FileSystem::CreateDirectory(dataDir)) {
        std::fprintf(stderr, "tumblerden: cannot create the data folder %s\n", dataDir.c_str());
        return 1;
    }
    engine::FileSystem::SetPersistentDataPath(dataDir);
    engine::Prefs prefs(dataDir);
    engine::Prefs::SetGlobal(&prefs);

    engine::HeadlessHost host;
    if (!cl->scene.empty()) {
        content::LockBenchOptions bench;
        if (cl->pins) bench.pins = *cl->pins;
        if (cl->keyParts) bench.keyParts = *cl->keyParts;
        content::RegisterLockBenchScene(host.GetEngine(), bench);
        if (!host.GetEngine().HasScene(cl->scene)) {
            std::fprintf(stderr, "tumblerden: no scene named %s\n%s\n", cl->scene.c_str(),
                         CommandLine::Usage());
            return 2;
        }
        host.GetEngine().LoadSceneImmediate(cl->scene);
    }
    const int frames = cl->frames >= 0 ? cl->frames : 600;
    host.RunFrames(frames);
    std::printf("headless: ran %d frames (%.2f s of game time)\n", frames,
                host.GetEngine().Time().time);
    engine::Prefs::SetGlobal(nullptr);
    return 0;
}
