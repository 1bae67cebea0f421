#pragma once
// What drawing a frame asks of a GPU, in the GPU layer's own terms: meshes and textures kept
// under stable ids, render targets, and a frame made of camera passes that hold meshes and 2D
// geometry. GlRenderer implements it over OpenGL 3.3 core, GLES 3 and WebGL 2; tests implement it
// to watch what a scene sends without a GPU.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/host/gl/GpuTypes.h"
#include "engine/host/gl/QuadBatch.h"

namespace engine::gl {

struct TextureOptions {
    bool linear = true;   // filtering; false for pixel art
    bool repeat = false;  // wrap mode; clamped otherwise
    bool mipmaps = false;
};

struct RenderTargetOptions {
    // Sampled mipmapped: the smaller levels are made again after passes drew into the target,
    // before it is next sampled.
    bool mipmaps = false;
    bool operator==(const RenderTargetOptions&) const = default;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // --- Resources, keyed by stable ids ---------------------------------------------------------
    // Whether `id` is on the GPU at `revision`; callers upload again when the mesh changed.
    virtual bool HasMesh(MeshId id, uint64_t revision = 0) const = 0;
    virtual void UploadMesh(MeshId id, const MeshData& data, uint64_t revision = 0) = 0;
    virtual void ReleaseMesh(MeshId id) = 0;

    virtual bool HasTexture(TextureId id, uint64_t revision = 0) const = 0;
    // RGBA8 pixels, rows from the top (as images are stored); texture v = 0 is the bottom row.
    virtual void UploadTexture(TextureId id, int width, int height, const uint8_t* rgba,
                               uint64_t revision = 0, const TextureOptions& options = {}) = 0;
    // One byte per texel, rows from the top: a glyph atlas's signed distance field.
    virtual void UploadDistanceField(TextureId id, int width, int height, const uint8_t* values,
                                     uint64_t revision = 0) = 0;
    virtual void ReleaseTexture(TextureId id) = 0;
    // 2D geometry kept on the GPU under an id (released with ReleaseMesh), so that a canvas that
    // did not change is drawn again without being sent.
    virtual void UploadQuadBatch(MeshId id, const QuadBatch& quads, uint64_t revision) = 0;
    // Sends vertices [first, first + size) of a kept batch again, their modes and slots as they
    // were (QuadBatch::ReplaceVertices): what moved or changed colour, the rest left in place.
    virtual void UpdateQuadBatch(MeshId id, uint32_t first,
                                 std::span<const QuadVertex> vertices) = 0;

    // A texture that camera passes can draw into (colour plus depth); sample it as texture `id`.
    // A new target's pixels are transparent black. Its pixels stay from frame to frame, and a
    // pass draws and clears only inside its viewport. Calling it again with the same size and
    // options keeps it as it is; with another size or options it is made again, cleared.
    // ReleaseTexture frees it.
    virtual void CreateRenderTarget(TextureId id, int width, int height,
                                    const RenderTargetOptions& options = {}) = 0;

    // --- The frame -------------------------------------------------------------------------------
    virtual void BeginFrame(Color clearColor) = 0;
    virtual void SetCamera(const CameraPass& pass) = 0;
    virtual void SetLight(const LightParams& light) = 0;
    // Draws one sub-mesh (a range of MeshData::subMeshes) with the material.
    virtual void DrawMesh(MeshId mesh, const Mat4& model, const MaterialParams& material,
                          int subMesh = 0) = 0;
    // Draws a mesh whose vertices each name a slot of `palette` (GpuVertex::slot): every vertex
    // is placed and tinted by its slot, so parts that move keep one buffer on the GPU. The GL
    // device keeps the mesh's palette on the GPU too and sends only the slots that changed since
    // the mesh's last palette draw (PaletteChange). At most kPaletteSlots slots.
    virtual void DrawPalette(MeshId mesh, std::span<const PaletteSlot> palette,
                             const MaterialParams& material) = 0;
    virtual void DrawQuads(std::span<const Quad> quads, const QuadStyle& style) = 0;
    virtual void DrawTriangles(std::span<const QuadVertex> vertices,
                               std::span<const uint32_t> indices, const QuadStyle& style) = 0;
    // Draws a kept batch's geometry here, in the pass's 2D order; nothing when `id` is none.
    virtual void DrawQuadBatch(MeshId id) = 0;
    // Ends the open pass, and replaces the pixels of `rect` of `target` (pixels from its bottom
    // left; 0: the screen) with render target `source` averaged down `factor` times: pixel
    // (x, y) of the rectangle is the average of the source's texels [x * factor, x * factor +
    // factor) x [y * factor, y * factor + factor), counted from the source's bottom left, colours
    // weighted by their alpha (the average of colour times alpha over the average alpha), so
    // that a picture drawn over a clear background keeps its colours at its edges; a pixel with
    // no alpha at all is clear white. Nothing is blended, and nothing else of the target
    // changes. Nothing when `source` is no render target or is `target`.
    virtual void Downsample(TextureId source, int factor, TextureId target, Rect rect) = 0;
    virtual void EndFrame() = 0;
    // The pixels of a rectangle of a render target (pixels from its bottom left) after EndFrame,
    // RGBA8, rows from the top; empty when `target` is no render target. It waits for the GPU
    // to finish drawing: for pictures the CPU needs, never for what the GPU alone samples.
    virtual std::vector<uint8_t> ReadRenderTarget(TextureId target, int x, int y, int width,
                                                  int height) = 0;

    // The counts of the last finished frame.
    virtual const FrameStats& LastFrameStats() const = 0;
};

}  // namespace engine::gl
