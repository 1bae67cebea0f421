// The first-frame yardstick of the web build: a page built by the same emcc and flags that only
// clears a WebGL 2 canvas each frame. tools/web-first-frame.mjs loads it beside the game's page
// and reports the game's first frame as a multiple of this one's.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <cstdio>

namespace {

long long gFrames = 0;

void Frame() {
    glClearColor(0.17f, 0.13f, 0.19f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ++gFrames;
}

}  // namespace

// What the game's page reports as td_host_stats, as far as the yardstick has it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* td_host_stats() {
    static char buf[64];
    std::snprintf(buf, sizeof buf, "{\"frames\":%lld}", gFrames);
    return buf;
}

int main() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) {
        std::fprintf(stderr, "clear page: no WebGL 2\n");
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
