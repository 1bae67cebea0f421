#pragma once
// Collects 2D geometry (quads, and the small triangle meshes of UI graphics) in the order it is
// drawn and cuts it into batches, each one draw call. A batch has two texture slots, an image
// and a glyph atlas, and one clip rectangle: geometry joins the open batch when the textures it
// needs are free or already there and its clip is the same, so plain colour joins anything,
// and labels over panels of one texture share a call. Painter's order is kept exactly, so UI
// drawn back to front stays correct; sorting by texture would not.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/host/gl/GpuTypes.h"

namespace engine::gl {

// What the 2D shader does with a vertex.
enum class QuadMode : uint8_t { Solid = 0, Textured = 1, Text = 2 };

struct QuadVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
    uint8_t mode;  // a QuadMode
    uint8_t padding[3];
};
static_assert(sizeof(QuadVertex) == 28);

class QuadBatch {
public:
    // 16-bit indices address 65 536 vertices of a batch: 16 384 quads.
    static constexpr uint32_t kMaxVerticesPerBatch = 65536;
    static constexpr uint32_t kMaxQuadsPerBatch = kMaxVerticesPerBatch / 4;

    struct Batch {
        TextureId texture = 0;  // the image slot; 0 when nothing in the batch samples it
        TextureId atlas = 0;    // the glyph atlas slot
        bool clipped = false;
        Rect clip;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;  // into Indices(); each index counts from firstVertex
        uint32_t indexCount = 0;
    };

    void Clear();
    void Add(const Quad& quad, const QuadStyle& style);
    void Add(std::span<const Quad> quads, const QuadStyle& style);
    void Add(const Quad& quad, TextureId texture) { Add(quad, QuadStyle::Textured(texture)); }
    void Add(std::span<const Quad> quads, TextureId texture) {
        Add(quads, QuadStyle::Textured(texture));
    }
    // Triangles over `vertices` (their mode is set from the style). A triangle that names a
    // vertex outside the list is left out.
    void AddTriangles(std::span<const QuadVertex> vertices, std::span<const uint32_t> indices,
                      const QuadStyle& style);

    const std::vector<QuadVertex>& Vertices() const { return vertices_; }
    const std::vector<uint16_t>& Indices() const { return indices_; }
    const std::vector<Batch>& Batches() const { return batches_; }
    uint32_t VertexCount() const { return static_cast<uint32_t>(vertices_.size()); }
    uint32_t TriangleCount() const { return static_cast<uint32_t>(indices_.size() / 3); }
    bool Empty() const { return indices_.empty(); }

    static QuadMode ModeOf(const QuadStyle& style);

private:
    // The batch that takes `vertexCount` more vertices in `style`, opened if need be.
    Batch& Open(const QuadStyle& style, size_t vertexCount);

    std::vector<QuadVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Batch> batches_;
};

}  // namespace engine::gl
