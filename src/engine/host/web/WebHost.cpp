#include "engine/host/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/host/al/OpenAlBackend.h"
#include "engine/host/common/DrawingSurface.h"
#include "engine/host/common/Locale.h"
#include "engine/host/common/PointerRouter.h"
#include "engine/host/web/FetchHttpTransport.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

struct WebState {
    WebHost::Setup setup;
    WebHost::RenderCallback render;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PointerRouter> pointer;
    std::unique_ptr<gl::GlRenderer> renderer;
    DrawingSurface surface;
    double lastMs = 0;
    double pausedAtMs = 0;  // when the page was hidden
    bool paused = false;
    bool audioUnlocked = false;
    int64_t frames = 0;
    int64_t touchFrames = 0;  // frames in which the engine saw finger 0
    int64_t touchEvents = 0;  // raw touch events from the page
    std::string stats;
    bool syncRunning = false;
    bool syncPending = false;
};

WebState& S() {
    static WebState s;
    return s;
}

// A named point of the start on the page's performance timeline: tools/web-first-frame.mjs
// reports from them where the time before the first frame goes.
void Mark(const char* name) {
    EM_ASM({ performance.mark(UTF8ToString($0)); }, name);
}

// The sound device opens at the page's first touch or click: nothing can be heard before one,
// a Web Audio context made inside a gesture starts running, and making it is a good part of a
// start's work. Until then the engine keeps time on its silent backend; the music loop carries
// over (AudioSystem::SetBackend).
// Browsers count a touch's end (not its start) as the gesture that lets sound start, so every
// touch start and end tries again until the context runs.
void UnlockAudio() {
    WebState& s = S();
    if (!s.engine) return;
    if (!s.audioUnlocked) {
        s.audioUnlocked = true;
        std::string audioError;
        if (auto backend = CreateOpenAlBackend(&audioError))
            s.engine->GetService<AudioSystem>().SetBackend(std::move(backend));
        else
            LogLine() << "web: sound off (" << audioError << ")";
    }
    ResumeOpenAlAfterUserGesture();
}

void UpdateSurface() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    if (cssW < 1 || cssH < 1) return;
    const double dpr = emscripten_get_device_pixel_ratio();
    const int fbW = static_cast<int>(std::lround(cssW * dpr));
    const int fbH = static_cast<int>(std::lround(cssH * dpr));
    int curW = 0, curH = 0;
    emscripten_get_canvas_element_size(kCanvas, &curW, &curH);
    if (curW != fbW || curH != fbH) emscripten_set_canvas_element_size(kCanvas, fbW, fbH);
    DrawingSurface& surface = S().surface;
    surface.SetFramebuffer(fbW, fbH, static_cast<int>(std::lround(cssW)),
                           static_cast<int>(std::lround(cssH)));
    surface.PublishToScreen();
    Screen::SetOrientation(fbW > fbH ? ScreenOrientation::LandscapeLeft
                                     : ScreenOrientation::Portrait);
    // The page's safe-area insets (a notch, a home indicator), in CSS pixels, as the shell's
    // #safe element measures them; the safe area is the stage less them, in drawing pixels.
    double inset[4] = {0, 0, 0, 0};  // top, right, bottom, left
    // clang-format off
    EM_ASM({
        var e = document.getElementById('safe');
        if (!e) return;
        var s = getComputedStyle(e);
        HEAPF64[($0 >> 3)] = parseFloat(s.paddingTop) || 0;
        HEAPF64[($0 >> 3) + 1] = parseFloat(s.paddingRight) || 0;
        HEAPF64[($0 >> 3) + 2] = parseFloat(s.paddingBottom) || 0;
        HEAPF64[($0 >> 3) + 3] = parseFloat(s.paddingLeft) || 0;
    }, inset);
    // clang-format on
    const PixelRect stageRect = surface.Stage();
    const double toDrawing = static_cast<double>(surface.Width()) / stageRect.width;
    const double sx0 = std::max(0.0, inset[3] * dpr - stageRect.x);
    const double sx1 = std::max(0.0, inset[1] * dpr - (fbW - stageRect.x - stageRect.width));
    const double bottom = inset[2] * dpr * toDrawing, top = inset[0] * dpr * toDrawing;
    const double left = sx0 * toDrawing, right = sx1 * toDrawing;
    Screen::SetSafeArea({static_cast<float>(left), static_cast<float>(bottom),
                         static_cast<float>(std::max(1.0, surface.Width() - left - right)),
                         static_cast<float>(std::max(1.0, surface.Height() - top - bottom))});
    // CSS pixels are 1/96 inch by definition; phones scale them by the pixel ratio.
    Screen::SetDpi(static_cast<float>(96.0 * dpr));
    const PixelRect stage = surface.Stage();
    S().renderer->SetSurface(fbW, fbH, surface.Width(), surface.Height(), stage.x, stage.y,
                             stage.width, stage.height);
}

Vec2 ToDrawing(long x, long y) {
    return S().surface.WindowToDrawing({static_cast<float>(x), static_cast<float>(y)});
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) UnlockAudio();
    PointerRouter& p = *S().pointer;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        ++S().touchEvents;
        const Vec2 pos = ToDrawing(t.targetX, t.targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                p.TouchStart(t.identifier, pos);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                p.TouchMove(t.identifier, pos);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                p.TouchEnd(t.identifier, pos);
                break;
            default:
                p.TouchCancel(t.identifier);
                break;
        }
    }
    // Handled: the page neither scrolls nor zooms, and no mouse events are made up from it.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    PointerRouter& p = *S().pointer;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            UnlockAudio();
            p.MouseDown(ToDrawing(e->targetX, e->targetY));
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            p.MouseMove(ToDrawing(e->targetX, e->targetY));
            break;
        default:
            break;
    }
    return EM_TRUE;
}

// Registered on the window, so a press that leaves the canvas still ends.
EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0) return EM_FALSE;
    PointerRouter& p = *S().pointer;
    if (p.FingerDown()) p.MouseUp(p.LastPosition());
    return EM_FALSE;
}

void SetPaused(bool paused) {
    WebState& s = S();
    if (paused == s.paused) return;
    s.paused = paused;
    if (paused) s.pointer->ReleaseAll();
    const double now = emscripten_get_now();
    if (paused) s.pausedAtMs = now;
    s.engine->SetApplicationPaused(paused, paused ? 0.0 : (now - s.pausedAtMs) / 1000.0);
    s.engine->GetService<AudioSystem>().SetPaused(paused);
    s.lastMs = now;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    SetPaused(e->hidden != 0);
    return EM_FALSE;
}

void Frame() {
    WebState& s = S();
    if (s.paused) return;
    UpdateSurface();
    const double now = emscripten_get_now();
    const double dt = (now - s.lastMs) / 1000.0;
    s.lastMs = now;
    s.engine->Tick(dt);
    if (s.frames == 0) Mark("td:first-tick");
    if (s.engine->GetInput().TouchCount() > 0) ++s.touchFrames;
    if (s.render) {
        s.render(*s.engine, *s.renderer, s.surface.Width(), s.surface.Height());
    } else {
        s.renderer->BeginFrame(Color::Black());
        s.renderer->EndFrame();
    }
    ++s.frames;
    if (s.frames == 1) {
        Mark("td:first-frame");
        EM_ASM(if (Module.onEngineReady) Module.onEngineReady(););
    }
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "tumblerden: %s\n", what.c_str());
    EM_ASM(
        {
            if (Module.onEngineFailed) Module.onEngineFailed(UTF8ToString($0));
        },
        what.c_str());
}

// The first half of the start, which needs no stored data: the context, the renderer (its
// shader programs compile while the stored data is still loading) and the engine.
bool StartRenderer() {
    WebState& s = S();
    // The page's script has made the context by now (WebHostStart.js, with these attributes):
    // the browser hands back that one.
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_TRUE;
    attrs.premultipliedAlpha = EM_FALSE;
    // The renderer draws with WebGL 2's core alone. Enabling every extension the browser offers
    // (Emscripten's default) costs a round trip to the GPU process for each, before any frame.
    attrs.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) {
        Fail("this browser has no WebGL 2");
        return false;
    }
    emscripten_webgl_make_context_current(context);
    Mark("td:gl-context");
    std::string error;
    s.renderer = gl::GlRenderer::Create(gl::GlDialect::Es300, &error);
    if (!s.renderer) {
        Fail(error);
        return false;
    }
    Mark("td:renderer");

    if (Application::TargetFrameRate() <= 0) Application::SetTargetFrameRate(60);
    Screen::SetResolutionHandler([](int w, int h, bool) { S().surface.RequestResolution(w, h); });

    s.engine = std::make_unique<Engine>();
    s.pointer = std::make_unique<PointerRouter>(s.engine->GetInput());
    UpdateSurface();
    return true;
}

// The second half, once the stored data is in memory: input, the game's setup and the loop.
void StartLoop() {
    WebState& s = S();
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouseUp);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);

    if (s.setup) s.render = s.setup(*s.engine, *s.renderer);
    Mark("td:setup");
    // (Asking the driver is a wait for the GPU process: only when the line is written.)
    if (Log::Enabled()) LogLine() << "web: " << s.renderer->DriverDescription();
    s.lastMs = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

HostDesc WebHost::Describe() {
    HostDesc desc;
    desc.platform = RuntimePlatform::Web;
    char language[32] = {};
    // clang-format off
    EM_ASM({ stringToUTF8(navigator.language || 'en', $0, $1); }, language, sizeof language);
    // clang-format on
    desc.systemLanguage = LanguageFromLocale(language);
    desc.dataFolder = kWebDataFolder;
    desc.onStorageWritten = [](const std::filesystem::path&) { PersistentStorageFlushed(); };
    desc.syncFolders = false;
    desc.resources = "/resources";
    desc.http = std::make_shared<FetchHttpTransport>();
    // A page opens only web addresses: a javascript: or data: address would run in the page's
    // own origin.
    desc.openUrl = [](const std::string& url) {
        if (!Application::IsOpenableUrl(url)) return;
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    };
    return desc;
}

std::string WebHost::PageOrigin() {
    char origin[512] = {};
    // clang-format off
    EM_ASM({ stringToUTF8(String(window.location.origin), $0, $1); }, origin, sizeof origin);
    // clang-format on
    return origin;
}

int RunWebHost(WebHost::Setup setup) {
    S().setup = std::move(setup);
    Mark("td:main");
    if (!StartRenderer()) return 0;
    // The page's script began loading the stored data folder from IndexedDB before main()
    // (WebHostStart.js); the game starts once it is in memory (or loading it has failed: then the
    // folder starts empty and later syncs try again).
    // clang-format off
    const bool loaded = EM_ASM_INT({
        if (Module.tdStorageLoaded) return 1;
        Module.tdStorageWaiting = true;
        return 0;
    });
    // clang-format on
    if (loaded) StartLoop();
    return 0;
}

void PersistentStorageFlushed() {
    WebState& s = S();
    if (s.syncRunning) {
        s.syncPending = true;
        return;
    }
    s.syncRunning = true;
    // clang-format off
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) console.warn('tumblerden: stored data not saved', err);
            _td_web_storage_synced();
        });
    });
    // clang-format on
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void td_web_storage_ready() {
    engine::StartLoop();
}

EMSCRIPTEN_KEEPALIVE void td_web_storage_synced() {
    engine::WebState& s = engine::S();
    s.syncRunning = false;
    if (s.syncPending) {
        s.syncPending = false;
        engine::PersistentStorageFlushed();
    }
    EM_ASM(if (Module.onStorageSynced) Module.onStorageSynced(););
}

// Host diagnostics for the page and its tests, as JSON.
EMSCRIPTEN_KEEPALIVE const char* td_host_stats() {
    engine::WebState& s = engine::S();
    if (!s.renderer) return "{}";
    const auto& f = s.renderer->LastFrameStats();
    char buf[640];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%lld,\"width\":%d,\"height\":%d,\"framebufferWidth\":%d,"
                  "\"framebufferHeight\":%d,\"stage\":[%d,%d,%d,%d],\"drawCalls\":%d,"
                  "\"quadBatches\":%d,\"meshes\":%d,"
                  "\"touchEvents\":%lld,\"fingerEvents\":%lld,\"touchFrames\":%lld,"
                  "\"audio\":\"%s\",\"audioUnlocked\":%s,\"voices\":%d,\"language\":\"%s\"}",
                  static_cast<long long>(s.frames), s.surface.Width(), s.surface.Height(),
                  s.surface.FramebufferWidth(), s.surface.FramebufferHeight(), s.surface.Stage().x,
                  s.surface.Stage().y, s.surface.Stage().width, s.surface.Stage().height,
                  f.drawCalls, f.quadBatches, f.meshes, static_cast<long long>(s.touchEvents),
                  static_cast<long long>(s.pointer->FingerEventCount()),
                  static_cast<long long>(s.touchFrames),
                  s.engine->GetService<engine::AudioSystem>().Backend().Name(),
                  s.audioUnlocked ? "true" : "false",
                  s.engine->GetService<engine::AudioSystem>().Backend().PlayingVoiceCount(),
                  engine::Application::SystemLanguage().c_str());
    s.stats = buf;
    return s.stats.c_str();
}
}
