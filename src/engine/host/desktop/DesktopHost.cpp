#include "engine/host/desktop/DesktopHost.h"

// GLFW must not pull in the system GL header: GlApi.h declares every entry point itself.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/host/al/OpenAlBackend.h"
#include "engine/host/common/Locale.h"
#include "engine/host/curl/CurlHttpTransport.h"
#include "engine/host/desktop/SystemOpener.h"
#include "engine/host/gl/GlApi.h"

namespace engine {
namespace {

std::string gGlfwError;

void RememberGlfwError(int, const char* description) {
    gGlfwError = description ? description : "unknown GLFW error";
}

DesktopHost* HostOf(GLFWwindow* window) {
    return static_cast<DesktopHost*>(glfwGetWindowUserPointer(window));
}

void* LookUp(const char* name) {
    return reinterpret_cast<void*>(glfwGetProcAddress(name));
}

constexpr double kFrameSeconds = 1.0 / 60.0;

}  // namespace

DesktopHost::DesktopHost() = default;

DesktopHost::~DesktopHost() {
    renderer_.reset();
    if (window_) glfwDestroyWindow(window_);
    if (glfwReady_) glfwTerminate();
    Screen::SetResolutionHandler(nullptr);
}

HostDesc DesktopHost::Describe() {
    HostDesc desc;
    desc.platform = RuntimePlatform::Desktop;
    desc.systemLanguage = LanguageFromEnvironment();
    desc.http = std::make_shared<CurlHttpTransport>();
    desc.openUrl = [](const std::string& url) { OpenUrlWithSystemOpener(url); };
    return desc;
}

DesktopHost::OpenResult DesktopHost::Open(const Options& options, std::string* error) {
    options_ = options;
    glfwSetErrorCallback(RememberGlfwError);
    // Without a display GLFW fails to initialise; the caller says so in one line.
    if (!glfwInit()) {
        if (error) *error = gGlfwError;
        return OpenResult::NoDisplay;
    }
    glfwReady_ = true;

    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    gl::GlDialect dialect = gl::GlDialect::Desktop330;
    window_ = glfwCreateWindow(options.windowWidth, options.windowHeight, options.title.c_str(),
                               nullptr, nullptr);
    if (window_ == nullptr) {
        // Drivers without a 3.3 core profile often still offer GLES 3 through EGL.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
        glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
        glfwWindowHint(GLFW_SAMPLES, 4);
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        dialect = gl::GlDialect::Es300;
        window_ = glfwCreateWindow(options.windowWidth, options.windowHeight, options.title.c_str(),
                                   nullptr, nullptr);
    }
    if (window_ == nullptr) {
        if (error) *error = "cannot create an OpenGL 3.3 or GLES 3 window: " + gGlfwError;
        return OpenResult::Failed;
    }
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);

    std::string glError;
    if (!gl::LoadFunctions(LookUp, &glError) ||
        !(renderer_ = gl::GlRenderer::Create(dialect, &glError))) {
        if (error) *error = glError;
        return OpenResult::Failed;
    }
    if (dialect == gl::GlDialect::Desktop330) glEnable(GL_MULTISAMPLE);
    LogLine() << "desktop: " << renderer_->DriverDescription();

    glfwSetWindowUserPointer(window_, this);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetMouseButtonCallback(window_, OnButton);
    glfwSetWindowIconifyCallback(window_, OnIconify);
    glfwSetWindowFocusCallback(window_, OnFocus);
    glfwSetCursorEnterCallback(window_, OnCursorEnter);

    if (Application::TargetFrameRate() <= 0) Application::SetTargetFrameRate(60);
    Screen::SetResolutionHandler([this](int w, int h, bool) { surface_.RequestResolution(w, h); });
    UpdateSurface();

    if (options.sound) {
        std::string audioError;
        if (auto backend = CreateOpenAlBackend(&audioError)) {
            engine_.GetService<AudioSystem>().SetBackend(std::move(backend));
            LogLine() << "desktop: sound through OpenAL";
        } else {
            // Said to every player, not only in the development log: the game plays on silent.
            std::fprintf(stderr, "tumblerden: %s, playing without sound\n", audioError.c_str());
        }
    }
    return OpenResult::Ok;
}

void DesktopHost::UpdateSurface() {
    int fw = 0, fh = 0, ww = 0, wh = 0;
    glfwGetFramebufferSize(window_, &fw, &fh);
    glfwGetWindowSize(window_, &ww, &wh);
    if (fw <= 0 || fh <= 0) return;  // iconified
    surface_.SetFramebuffer(fw, fh, ww, wh);
    surface_.PublishToScreen();
    Screen::SetOrientation(fw > fh ? ScreenOrientation::LandscapeLeft
                                   : ScreenOrientation::Portrait);
    Screen::SetSafeArea(
        {0, 0, static_cast<float>(surface_.Width()), static_cast<float>(surface_.Height())});
    float dpi = 96.0f * surface_.ContentScale();
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        int mmWide = 0, mmHigh = 0;
        glfwGetMonitorPhysicalSize(monitor, &mmWide, &mmHigh);
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        // Virtual servers report made-up sizes; trust only a plausible density.
        if (mode && mmWide > 0) {
            const float measured = static_cast<float>(mode->width) / (mmWide / 25.4f);
            if (measured > 50 && measured < 600) dpi = measured;
        }
    }
    Screen::SetDpi(dpi);
    const PixelRect stage = surface_.Stage();
    renderer_->SetSurface(fw, fh, surface_.Width(), surface_.Height(), stage.x, stage.y,
                          stage.width, stage.height);
}

void DesktopHost::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) pointer_.ReleaseAll();
    const auto now = std::chrono::steady_clock::now();
    if (paused) pausedAt_ = now;
    engine_.SetApplicationPaused(
        paused, paused ? 0.0 : std::chrono::duration<double>(now - pausedAt_).count());
    engine_.GetService<AudioSystem>().SetPaused(paused);
}

void DesktopHost::OnCursor(GLFWwindow* window, double x, double y) {
    DesktopHost* h = HostOf(window);
    h->pointer_.MouseMove(
        h->surface_.WindowToDrawing({static_cast<float>(x), static_cast<float>(y)}));
}

void DesktopHost::OnButton(GLFWwindow* window, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    DesktopHost* h = HostOf(window);
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    const Vec2 p = h->surface_.WindowToDrawing({static_cast<float>(x), static_cast<float>(y)});
    if (action == GLFW_PRESS)
        h->pointer_.MouseDown(p);
    else if (action == GLFW_RELEASE)
        h->pointer_.MouseUp(p);
}

void DesktopHost::OnIconify(GLFWwindow* window, int iconified) {
    HostOf(window)->SetPaused(iconified == GLFW_TRUE);
}

void DesktopHost::OnFocus(GLFWwindow* window, int focused) {
    // A release outside the window never arrives; end the press when focus goes.
    if (!focused) HostOf(window)->pointer_.ReleaseAll();
}

void DesktopHost::OnCursorEnter(GLFWwindow*, int) {
    // Dragging out of the window keeps the press: GLFW goes on reporting the cursor and the
    // release, as a finger sliding off a phone's edge still lifts.
}

bool DesktopHost::WriteScreenshot() {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = renderer_->ReadFramebuffer(w, h);
    // The window's alpha is whatever blending left; a screenshot is opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!stbi_write_png(options_.screenshotPath.c_str(), w, h, 4, pixels.data(), w * 4)) {
        std::fprintf(stderr, "tumblerden: cannot write %s\n", options_.screenshotPath.c_str());
        return false;
    }
    std::printf("desktop: wrote %s (%dx%d, frame %d, %d draw calls)\n",
                options_.screenshotPath.c_str(), w, h, framesRun_, renderer_->DrawCallCount());
    return true;
}

int DesktopHost::Run() {
    // Screenshot runs step an exact 1/60 s per frame, so frame N shows the same picture on every
    // machine however fast it draws.
    const bool exact = options_.frames >= 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (!glfwWindowShouldClose(window_)) {
        if (options_.frames >= 0 && framesRun_ >= options_.frames) break;
        const Clock::time_point frameStart = Clock::now();
        if (paused_ && !exact) {
            glfwWaitEvents();
            last = Clock::now();  // no catch-up after the pause
            continue;
        }
        glfwPollEvents();
        UpdateSurface();

        double dt =
            exact ? kFrameSeconds : std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        if (beforeFrame_) beforeFrame_(engine_);
        engine_.Tick(dt);
        if (render_) {
            render_(engine_, *renderer_, surface_.Width(), surface_.Height());
        } else {
            renderer_->BeginFrame(Color::Black());
            renderer_->EndFrame();
        }
        ++framesRun_;

        if (!options_.screenshotPath.empty() && framesRun_ == options_.frames)
            return WriteScreenshot() ? 0 : 1;
        glfwSwapBuffers(window_);

        // Vsync paces the loop on a real display; a virtual one returns at once, so sleep off
        // what is left of the frame.
        if (!exact) {
            const int fps =
                Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
            const auto budget = std::chrono::duration<double>(1.0 / fps);
            const auto spent = Clock::now() - frameStart;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    return 0;
}

}  // namespace engine
