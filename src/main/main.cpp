// The tumblerden program. Three hosts share one engine: the desktop window (the default where
// there is a display), the web page (the same program built with Emscripten) and the headless
// host (--headless) for the bot, CI and quick checks.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "engine/host/headless/HeadlessHost.h"

#if defined(TD_HOST_WEB)
#include "engine/host/web/WebHost.h"
#else
#include "engine/host/desktop/DesktopHost.h"
#endif
#include "engine/host/gl/HostTestScene.h"

namespace {

int RunHeadless(const CommandLine& cl) {
    engine::HeadlessHost host;
    const int frames = cl.frames >= 0 ? cl.frames : 600;
    host.RunFrames(frames);
    std::printf("headless: ran %d frames (%.2f s of game time)\n", frames,
                host.GetEngine().Time().time);
    return 0;
}

#if !defined(TD_HOST_WEB)
int RunWindow(const CommandLine& cl) {
    engine::DesktopHost host;
    engine::DesktopHost::Options options;
    options.frames = cl.frames;
    options.screenshotPath = cl.screenshot;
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
    // Until scenes are drawn from their renderers, the window shows the hosts' test picture.
    engine::gl::HostTestScene scene(host.Renderer());
    host.SetRenderCallback([&scene](engine::Engine& e, engine::gl::GlRenderer& r, int w, int h) {
        scene.Frame(e, r, w, h);
    });
    return host.Run();
}
#endif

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

#if defined(TD_HOST_WEB)
    if (cl->headless) return RunHeadless(*cl);
    return engine::RunWebHost([](engine::Engine& e, engine::gl::GlRenderer& r) {
        auto scene = std::make_shared<engine::gl::HostTestScene>(r);
        return engine::WebHost::RenderCallback([scene](engine::Engine& en,
                                                       engine::gl::GlRenderer& re, int w,
                                                       int h) { scene->Frame(en, re, w, h); });
        (void)e;
    });
#else
    if (cl->headless) return RunHeadless(*cl);
    return RunWindow(*cl);
#endif
}
