#pragma once
// The GPU device layer shared by the desktop and web hosts: meshes, textures, render targets and
// kept 2D batches on the GPU under caller-chosen stable ids, one lit/unlit mesh shader (plain
// and palette draws), one 2D shader for sprites, UI and distance-field text, and a frame made of
// camera passes. Within a pass the opaque meshes draw first, then the transparent ones farthest
// first, then the 2D geometry in submission order, streamed or kept, batched (QuadBatch.h) so
// that only running out of texture slots or a change of clip costs a draw call. Every draw call
// and every byte sent is counted per frame.
//
//   renderer.BeginFrame(clearColor);
//   renderer.SetCamera(pass);
//   renderer.DrawMesh(id, model, material);
//   renderer.DrawQuads(quads, QuadStyle::Textured(texture));
//   renderer.EndFrame();                            // DrawCallCount() is now this frame's
//
// Needs a current OpenGL 3.3 core, GLES 3 or WebGL 2 context and loaded entry points.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/host/gl/DrawList.h"
#include "engine/host/gl/GpuTypes.h"
#include "engine/host/gl/QuadBatch.h"
#include "engine/host/gl/RenderDevice.h"
#include "engine/host/gl/ShaderSource.h"

namespace engine::gl {

class GlRenderer final : public RenderDevice {
public:
    // Reserved: the lowered-resolution drawing while it is scaled up to the window.
    static constexpr TextureId kScaledDrawing = ~TextureId{0};
    // The ground beside a stage narrower than the window (the web page's background matches).
    static constexpr Color kSurround{0x2b / 255.0f, 0x22 / 255.0f, 0x30 / 255.0f, 1};

    // Compiles the shaders; returns nullptr and sets `error` when the context cannot run them.
    static std::unique_ptr<GlRenderer> Create(GlDialect dialect, std::string* error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    GlDialect Dialect() const { return dialect_; }
    // "OpenGL 4.5 (Core Profile) Mesa ..." as the driver reports it, and the renderer's name.
    std::string DriverDescription() const;

    // --- Resources (RenderDevice)
    // -----------------------------------------------------------------
    bool HasMesh(MeshId id, uint64_t revision = 0) const override;
    void UploadMesh(MeshId id, const MeshData& data, uint64_t revision = 0) override;
    void ReleaseMesh(MeshId id) override;
    bool HasTexture(TextureId id, uint64_t revision = 0) const override;
    void UploadTexture(TextureId id, int width, int height, const uint8_t* rgba,
                       uint64_t revision = 0, const TextureOptions& options = {}) override;
    void UploadDistanceField(TextureId id, int width, int height, const uint8_t* values,
                             uint64_t revision = 0) override;
    void ReleaseTexture(TextureId id) override;
    void CreateRenderTarget(TextureId id, int width, int height) override;
    bool IsRenderTarget(TextureId id) const;

    // --- The frame (RenderDevice) ---------------------------------------------------------------
    // The window's framebuffer, the size the game draws at (smaller when the game lowered its
    // resolution: the drawing is then scaled up to the stage at the first full-resolution pass
    // to the screen, CameraPass::fullResolution, or else at EndFrame) and the stage, the
    // part of the framebuffer the game shows in (x, y from the bottom left; the whole
    // framebuffer when its width is 0). Around a smaller stage the frame draws the surround.
    void SetSurface(int framebufferWidth, int framebufferHeight, int drawingWidth,
                    int drawingHeight, int stageX = 0, int stageY = 0, int stageWidth = 0,
                    int stageHeight = 0);
    void BeginFrame(Color clearColor) override;
    void SetCamera(const CameraPass& pass) override;
    void SetLight(const LightParams& light) override { light_ = light; }
    const LightParams& Light() const { return light_; }
    void DrawMesh(MeshId mesh, const Mat4& model, const MaterialParams& material,
                  int subMesh = 0) override;
    void DrawPalette(MeshId mesh, std::span<const PaletteSlot> palette,
                     const MaterialParams& material) override;
    void DrawQuads(std::span<const Quad> quads, const QuadStyle& style) override;
    void UploadQuadBatch(MeshId id, const QuadBatch& quads, uint64_t revision) override;
    void UpdateQuadBatch(MeshId id, uint32_t first, std::span<const QuadVertex> vertices) override;
    void DrawQuadBatch(MeshId id) override;
    void DrawTriangles(std::span<const QuadVertex> vertices, std::span<const uint32_t> indices,
                       const QuadStyle& style) override;
    void EndFrame() override;
    std::vector<uint8_t> ReadRenderTarget(TextureId target, int x, int y, int width,
                                          int height) override;

    // Draw calls of the last finished frame (meshes, 2D batches and the final scale-up).
    // Meshes drawn under an id that was never uploaded are skipped and counted as missing.
    int DrawCallCount() const { return last_.drawCalls; }
    const FrameStats& LastFrameStats() const override { return last_; }

    // The framebuffer's pixels after EndFrame, RGBA8, rows from the top.
    std::vector<uint8_t> ReadFramebuffer(int& width, int& height) const;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::vector<IndexRange> parts;
        uint64_t revision = 0;
        // A palette mesh's uniform buffer and the palette it holds; made at its first palette
        // draw, and sent only what changed at each later one.
        unsigned palette = 0;
        std::vector<PaletteSlot> sent;
    };
    static constexpr unsigned kPaletteBinding = 0;
    // A kept 2D batch (UploadQuadBatch) and where a pass draws one: after this many of the
    // pass's streamed batches.
    struct KeptQuads {
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::vector<QuadBatch::Batch> batches;
        std::vector<uint8_t> modes;  // each vertex's mode and slot, which updates keep
        uint32_t triangles = 0;
        uint64_t revision = 0;
    };
    struct KeptDraw {
        MeshId id;
        size_t streamedBefore;
    };
    void ReleaseKeptQuads(MeshId id);
    struct GpuTexture {
        unsigned texture = 0;
        int width = 0, height = 0;
        uint64_t revision = 0;
        unsigned framebuffer = 0, depth = 0;  // render targets only
    };
    struct Program {
        unsigned id = 0;
        unsigned vertexShader = 0, fragmentShader = 0;  // until FinishProgram
        std::map<std::string, int, std::less<>> uniforms;
        int Uniform(const char* name);
    };

    explicit GlRenderer(GlDialect dialect);
    bool Init(std::string* error);
    // Compiles and links a program without waiting for the outcome; FinishProgram asks for it
    // (false, with the compiler's or the linker's log, when it failed) and sets its samplers.
    void StartProgram(Program& program, const std::string& vs, const std::string& fs);
    bool FinishProgram(Program& program, std::string* error);
    void FlushPass();
    void SyncPalette(GpuMesh& mesh, std::span<const PaletteSlot> palette);
    void DrawMeshes();
    void DrawQuadBatches();
    void BindTexture(unsigned unit, TextureId id);
    void BindTarget(TextureId target);
    void EnsureBackbuffer();
    void ScaleUpDrawing();
    void DestroyTexture(GpuTexture& t);
    GpuTexture& PrepareTexture(TextureId id);

    GlDialect dialect_;
    Program mesh_, quad_;
    unsigned whiteTexture_ = 0;
    unsigned emptyPalette_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    size_t quadVboBytes_ = 0, quadIboBytes_ = 0;
    std::map<MeshId, GpuMesh> meshes_;
    std::map<MeshId, KeptQuads> keptQuads_;
    std::vector<KeptDraw> kept_;  // this pass's
    std::map<TextureId, GpuTexture> textures_;

    int fbWidth_ = 1, fbHeight_ = 1, drawWidth_ = 1, drawHeight_ = 1;
    int stageX_ = 0, stageY_ = 0, stageWidth_ = 1, stageHeight_ = 1;
    // Where the drawing's origin lies in the bound framebuffer: the stage's corner while drawing
    // straight into the window, 0 in the scaled drawing and in render textures.
    int originX_ = 0, originY_ = 0;
    // The bound framebuffer's pixels per drawing pixel: the stage over the drawing size while a
    // lowered drawing's full-resolution passes draw into the window, 1 otherwise.
    float pixelScaleX_ = 1, pixelScaleY_ = 1;
    // The lowered drawing has been scaled up to the stage this frame (by a full-resolution pass,
    // or at EndFrame).
    bool scaledUp_ = false;
    void DrawSurround();
    GpuTexture backbuffer_;  // the scaled drawing, when the drawing size is not the framebuffer's

    LightParams light_;
    bool inFrame_ = false;
    bool passOpen_ = false;
    CameraPass pass_;
    DrawList drawList_;
    QuadBatch quads_;
    std::vector<Vec4> paletteScratch_;
    std::vector<QuadVertex> updateScratch_;
    FrameStats current_, last_;
};

}  // namespace engine::gl
