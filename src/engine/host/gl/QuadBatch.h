#pragma once
// Collects 2D geometry (quads, and the small triangle meshes of UI graphics) in the order it is
// drawn and cuts it into batches, each one draw call. A batch has kTextureSlots texture slots
// (images and glyph atlases alike; each vertex names its slot and says how to read it) and one
// clip rectangle: geometry joins the open batch when its texture is already in a slot or a slot
// is free and its clip is the same, so plain colour joins anything, and a screen of panels,
// icons and labels of a few textures is one call. Painter's order is kept exactly, so UI drawn
// back to front stays correct; sorting by texture would not.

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
    uint8_t slot;  // the batch's texture slot it samples
    uint8_t padding[2];
};
static_assert(sizeof(QuadVertex) == 28);

class QuadBatch {
public:
    // 16-bit indices address 65 536 vertices of a batch: 16 384 quads.
    static constexpr uint32_t kMaxVerticesPerBatch = 65536;
    static constexpr uint32_t kMaxQuadsPerBatch = kMaxVerticesPerBatch / 4;
    // Textures one batch samples: half the 16 texture units every GLES 3 device has.
    static constexpr int kTextureSlots = 8;

    struct Batch {
        TextureId textures[kTextureSlots] = {};  // in the order they joined; 0: free
        int textureCount = 0;
        bool clipped = false;
        Rect clip;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;  // into Indices(); each index counts from firstVertex
        uint32_t indexCount = 0;

        bool Holds(TextureId id) const {
            for (int i = 0; i < textureCount; ++i)
                if (textures[i] == id) return true;
            return false;
        }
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

    // Whatever is added next opens a new batch, as after geometry drawn in between.
    void Break() { sealed_ = !batches_.empty(); }
    // Appends another batch's geometry as batches of their own (after a Break), in its order.
    void Append(const QuadBatch& other);
    // Replaces vertices [first, first + size) in place, keeping their modes and slots; vertices
    // past the end are left out.
    void ReplaceVertices(uint32_t first, std::span<const QuadVertex> vertices);

    const std::vector<QuadVertex>& Vertices() const { return vertices_; }
    const std::vector<uint16_t>& Indices() const { return indices_; }
    const std::vector<Batch>& Batches() const { return batches_; }
    uint32_t VertexCount() const { return static_cast<uint32_t>(vertices_.size()); }
    uint32_t TriangleCount() const { return static_cast<uint32_t>(indices_.size() / 3); }
    bool Empty() const { return indices_.empty(); }

    static QuadMode ModeOf(const QuadStyle& style);

private:
    // The batch that takes `vertexCount` more vertices in `style`, opened if need be, and the
    // slot of the style's texture in it (0 for plain colour).
    Batch& Open(const QuadStyle& style, size_t vertexCount, uint8_t& slot);

    std::vector<QuadVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Batch> batches_;
    bool sealed_ = false;
};

}  // namespace engine::gl
