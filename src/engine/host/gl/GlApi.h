#pragma once
// The OpenGL entry points the GPU layer uses. The web build calls WebGL 2 through Emscripten's
// GLES 3 headers. The desktop build loads the same functions at run time through the window
// system (glad-style pointers behind the usual names), so one loader serves an OpenGL 3.3 core
// context and a GLES 3 one, and nothing links a GL library.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>

// X(type of the pointer, name)
#define TD_GL_FUNCTIONS(X)                                         \
    X(PFNGLCLEARPROC, glClear)                                     \
    X(PFNGLCLEARCOLORPROC, glClearColor)                           \
    X(PFNGLVIEWPORTPROC, glViewport)                               \
    X(PFNGLSCISSORPROC, glScissor)                                 \
    X(PFNGLENABLEPROC, glEnable)                                   \
    X(PFNGLDISABLEPROC, glDisable)                                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)             \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                             \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                             \
    X(PFNGLCOLORMASKPROC, glColorMask)                             \
    X(PFNGLCULLFACEPROC, glCullFace)                               \
    X(PFNGLFRONTFACEPROC, glFrontFace)                             \
    X(PFNGLGETERRORPROC, glGetError)                               \
    X(PFNGLGETSTRINGPROC, glGetString)                             \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                         \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                         \
    X(PFNGLREADPIXELSPROC, glReadPixels)                           \
    X(PFNGLCREATESHADERPROC, glCreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                     \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)           \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)           \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                             \
    X(PFNGLUNIFORM2IPROC, glUniform2i)                             \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                             \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                           \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                           \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)               \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)               \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, glBufferData)                           \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                     \
    X(PFNGLBINDBUFFERBASEPROC, glBindBufferBase)                   \
    X(PFNGLGETUNIFORMBLOCKINDEXPROC, glGetUniformBlockIndex)       \
    X(PFNGLUNIFORMBLOCKBINDINGPROC, glUniformBlockBinding)         \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)         \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                       \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                           \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                         \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                   \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                         \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                     \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                           \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                     \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                   \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)   \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)               \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)         \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)         \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer) \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)

#define TD_GL_DECLARE(type, name) extern type td_##name;
TD_GL_FUNCTIONS(TD_GL_DECLARE)
#undef TD_GL_DECLARE

#define glClear td_glClear
#define glClearColor td_glClearColor
#define glViewport td_glViewport
#define glScissor td_glScissor
#define glEnable td_glEnable
#define glDisable td_glDisable
#define glBlendFuncSeparate td_glBlendFuncSeparate
#define glDepthFunc td_glDepthFunc
#define glDepthMask td_glDepthMask
#define glColorMask td_glColorMask
#define glCullFace td_glCullFace
#define glFrontFace td_glFrontFace
#define glGetError td_glGetError
#define glGetString td_glGetString
#define glGetIntegerv td_glGetIntegerv
#define glPixelStorei td_glPixelStorei
#define glReadPixels td_glReadPixels
#define glCreateShader td_glCreateShader
#define glShaderSource td_glShaderSource
#define glCompileShader td_glCompileShader
#define glGetShaderiv td_glGetShaderiv
#define glGetShaderInfoLog td_glGetShaderInfoLog
#define glDeleteShader td_glDeleteShader
#define glCreateProgram td_glCreateProgram
#define glAttachShader td_glAttachShader
#define glBindAttribLocation td_glBindAttribLocation
#define glLinkProgram td_glLinkProgram
#define glGetProgramiv td_glGetProgramiv
#define glGetProgramInfoLog td_glGetProgramInfoLog
#define glDeleteProgram td_glDeleteProgram
#define glUseProgram td_glUseProgram
#define glGetUniformLocation td_glGetUniformLocation
#define glUniform1i td_glUniform1i
#define glUniform2i td_glUniform2i
#define glUniform1f td_glUniform1f
#define glUniform3fv td_glUniform3fv
#define glUniform4fv td_glUniform4fv
#define glUniformMatrix3fv td_glUniformMatrix3fv
#define glUniformMatrix4fv td_glUniformMatrix4fv
#define glGenBuffers td_glGenBuffers
#define glBindBufferBase td_glBindBufferBase
#define glGetUniformBlockIndex td_glGetUniformBlockIndex
#define glUniformBlockBinding td_glUniformBlockBinding
#define glDeleteBuffers td_glDeleteBuffers
#define glBindBuffer td_glBindBuffer
#define glBufferData td_glBufferData
#define glBufferSubData td_glBufferSubData
#define glGenVertexArrays td_glGenVertexArrays
#define glDeleteVertexArrays td_glDeleteVertexArrays
#define glBindVertexArray td_glBindVertexArray
#define glEnableVertexAttribArray td_glEnableVertexAttribArray
#define glVertexAttribPointer td_glVertexAttribPointer
#define glDrawElements td_glDrawElements
#define glDrawArrays td_glDrawArrays
#define glGenTextures td_glGenTextures
#define glDeleteTextures td_glDeleteTextures
#define glBindTexture td_glBindTexture
#define glActiveTexture td_glActiveTexture
#define glTexImage2D td_glTexImage2D
#define glTexParameteri td_glTexParameteri
#define glGenerateMipmap td_glGenerateMipmap
#define glGenFramebuffers td_glGenFramebuffers
#define glDeleteFramebuffers td_glDeleteFramebuffers
#define glBindFramebuffer td_glBindFramebuffer
#define glFramebufferTexture2D td_glFramebufferTexture2D
#define glCheckFramebufferStatus td_glCheckFramebufferStatus
#define glGenRenderbuffers td_glGenRenderbuffers
#define glDeleteRenderbuffers td_glDeleteRenderbuffers
#define glBindRenderbuffer td_glBindRenderbuffer
#define glRenderbufferStorage td_glRenderbufferStorage
#define glFramebufferRenderbuffer td_glFramebufferRenderbuffer
#define glBlitFramebuffer td_glBlitFramebuffer
#endif

#include <string>

namespace engine::gl {

// Looks every entry point up through the window system's `getProc`. Returns false and names the
// first missing function in `error`. The web build needs no loading and always succeeds.
using ProcLookup = void* (*)(const char* name);
bool LoadFunctions(ProcLookup getProc, std::string* error);

}  // namespace engine::gl
