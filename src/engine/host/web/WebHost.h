#pragma once
// The web host: the engine in a browser page, built with Emscripten. WebGL 2 through the GPU
// layer, the browser's animation frames as the frame loop, touch and mouse from the page as one
// finger, the canvas sized from its CSS size times the device pixel ratio, Web Audio through
// OpenAL (unlocked by the first touch or click), and the persistent data folder /data kept in
// the browser's IndexedDB.
//
// Start-up: while the wasm compiles, the page's script makes the WebGL context and begins
// loading /data's stored contents (WebHostStart.js). main() calls RunWebHost, which makes the
// renderer and the engine and, once the stored contents are in memory, calls `setup` once (which
// installs the start-up description, built on Describe(), and returns the frame's drawing) and
// hands the loop to the browser; the first frame drawn tells the page (Module.onEngineReady).

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/device/HostDesc.h"
#include "engine/host/gl/GlRenderer.h"

namespace engine {

class WebHost {
public:
    using RenderCallback = std::function<void(Engine&, gl::GlRenderer&, int width, int height)>;
    using Setup = std::function<RenderCallback(Engine&, gl::GlRenderer&)>;

    // What the page provides, for the start-up description: the platform, the browser's
    // language, the data folder /data kept in IndexedDB (synced after every write), the
    // preloaded resources, HTTP through fetch and opening addresses in a new tab.
    static HostDesc Describe();
    // The page's origin ("https://game.example" or "http://127.0.0.1:8080").
    static std::string PageOrigin();
};

// The persistent data folder on the web.
inline constexpr const char* kWebDataFolder = "/data";

// Never returns to the browser's caller with a value that matters: the page keeps running.
int RunWebHost(WebHost::Setup setup);

// Writes the data folder through to the browser's storage. The stored settings call it after
// every flush (through the file system's write listener); calls while a sync is running are
// folded into one more sync when it ends, so the last write always reaches storage.
void PersistentStorageFlushed();

}  // namespace engine
