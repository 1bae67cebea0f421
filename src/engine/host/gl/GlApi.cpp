/*
 * Defines the desktop build's GL function pointers and fills them by name from the window system.
 */
#include "engine/host/gl/GlApi.h"

#if !defined(__EMSCRIPTEN__)
#define TD_GL_DEFINE(type, name) type td_##name = nullptr;
TD_GL_FUNCTIONS(TD_GL_DEFINE)
#undef TD_GL_DEFINE
#endif

namespace engine::gl {

bool LoadFunctions([[maybe_unused]] ProcLookup getProc, [[maybe_unused]] std::string* error) {
#if !defined(__EMSCRIPTEN__)
// The return leaves LoadFunctions at the first missing name; pointers before it in the list stay
// set, and later ones are not looked up.
#define TD_GL_LOAD(type, name)                                     \
    td_##name = reinterpret_cast<type>(getProc(#name));            \
    if (td_##name == nullptr) {                                    \
        if (error) *error = "OpenGL function " #name " not found"; \
        return false;                                              \
    }
    TD_GL_FUNCTIONS(TD_GL_LOAD)
#undef TD_GL_LOAD
#endif
    return true;
}

}  // namespace engine::gl
