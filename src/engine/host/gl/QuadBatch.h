#pragma once
// Collects quads in the order they are drawn and cuts them into batches: a new batch starts
// whenever the texture changes (or a batch is full), and each batch is one draw call. Painter's
// order is kept exactly, so UI drawn back to front stays correct; sorting by texture would not.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/host/gl/GpuTypes.h"

namespace engine::gl {

struct QuadVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};
static_assert(sizeof(QuadVertex) == 24);

class QuadBatch {
public:
    // 16-bit indices address 65 536 vertices: 16 384 quads.
    static constexpr uint32_t kMaxQuadsPerBatch = 16384;

    struct Batch {
        TextureId texture;
        uint32_t firstQuad;
        uint32_t quadCount;
    };

    void Clear();
    void Add(const Quad& quad, TextureId texture);
    void Add(std::span<const Quad> quads, TextureId texture);

    const std::vector<QuadVertex>& Vertices() const { return vertices_; }
    const std::vector<Batch>& Batches() const { return batches_; }
    uint32_t QuadCount() const { return static_cast<uint32_t>(vertices_.size() / 4); }
    bool Empty() const { return vertices_.empty(); }

    // Indices for kMaxQuadsPerBatch quads: two triangles per quad, counter-clockwise.
    static std::vector<uint16_t> MakeIndices();

private:
    std::vector<QuadVertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace engine::gl
