#pragma once
// The desktop host: a GLFW window with an OpenGL 3.3 core context (GLES 3 when the driver has no
// core profile), portrait 540×960 by default, resizable and high-DPI aware, 60 frames a second
// with vsync. The mouse is the finger: the left button drives the engine's mouse and touch 0
// together, so game code reading either works; Application::UsesMouseInput() is true here.
// Iconifying the window pauses the application (and its sound) until it is restored.
//
// Its description (Describe) brings HTTP through libcurl and opens addresses with the desktop's
// opener.
//
// It can also run a fixed number of frames at an exact 1/60 s each and write the last frame to a
// PNG file, which is how screenshots are taken under a virtual X server.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/device/HostDesc.h"
#include "engine/host/common/DrawingSurface.h"
#include "engine/host/common/PointerRouter.h"
#include "engine/host/gl/GlRenderer.h"

struct GLFWwindow;

namespace engine {

class DesktopHost {
public:
    struct Options {
        int windowWidth = 540;
        int windowHeight = 960;
        std::string title = "Tumbler Den";
        int frames = -1;             // stop after this many frames; -1 runs until closed
        std::string screenshotPath;  // write the last frame here (needs frames > 0)
        bool sound = true;
    };

    // Draws one frame after the engine's tick: the render model's adapter plugs in here.
    using RenderCallback =
        std::function<void(Engine& engine, gl::GlRenderer& renderer, int width, int height)>;

    enum class OpenResult { Ok, NoDisplay, Failed };

    // What the desktop provides, for the start-up description: the platform, the system
    // language from the locale environment, libcurl for HTTP and the system's URL opener.
    static HostDesc Describe();

    DesktopHost();
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the window and the GPU device. NoDisplay when there is no display to open it on.
    OpenResult Open(const Options& options, std::string* error);

    Engine& GetEngine() { return engine_; }
    gl::GlRenderer& Renderer() { return *renderer_; }
    void SetRenderCallback(RenderCallback callback) { render_ = std::move(callback); }
    // Called before each frame's tick (a scripted player feeds its input there).
    void SetBeforeFrame(std::function<void(Engine&)> hook) { beforeFrame_ = std::move(hook); }

    // Runs frames until the window closes or the frame count is reached. Returns the exit
    // status: 0, or 1 when the screenshot could not be written.
    int Run();

    int FramesRun() const { return framesRun_; }

private:
    void UpdateSurface();
    void SetPaused(bool paused);
    bool WriteScreenshot();

    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnButton(GLFWwindow* window, int button, int action, int mods);
    static void OnIconify(GLFWwindow* window, int iconified);
    static void OnFocus(GLFWwindow* window, int focused);
    static void OnCursorEnter(GLFWwindow* window, int entered);

    Options options_;
    Engine engine_;
    PointerRouter pointer_{engine_.GetInput()};
    DrawingSurface surface_;
    GLFWwindow* window_ = nullptr;
    bool glfwReady_ = false;
    std::unique_ptr<gl::GlRenderer> renderer_;
    RenderCallback render_;
    std::function<void(Engine&)> beforeFrame_;
    bool paused_ = false;
    std::chrono::steady_clock::time_point pausedAt_;  // when the window was iconified
    int framesRun_ = 0;
};

}  // namespace engine
