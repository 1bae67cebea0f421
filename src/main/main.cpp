// The tumblerden program: the headless host for now; the window and the web page come as hosts.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "engine/host/headless/HeadlessHost.h"

int main(int argc, char** argv) {
    std::string error;
    const auto cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "tumblerden: %s\n%s\n", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl->development) engine::Application::SetDevelopmentBuildOverride(true);
    if (cl->seed) engine::Random::InitState(*cl->seed);

    engine::HeadlessHost host;
    const int frames = cl->frames >= 0 ? cl->frames : 600;
    host.RunFrames(frames);
    std::printf("headless: ran %d frames (%.2f s of game time)\n", frames,
                host.GetEngine().Time().time);
    return 0;
}
