#include "engine/host/gl/QuadBatch.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Quad Quad::FromRect(Rect rect, Color color, Rect uv, float z) {
    Quad q;
    q.corners[0] = {rect.x, rect.y, z};
    q.corners[1] = {rect.XMax(), rect.y, z};
    q.corners[2] = {rect.XMax(), rect.YMax(), z};
    q.corners[3] = {rect.x, rect.YMax(), z};
    q.uv = uv;
    q.color = color;
    return q;
}

QuadMode QuadBatch::ModeOf(const QuadStyle& style) {
    if (style.texture == 0) return QuadMode::Solid;
    return style.text ? QuadMode::Text : QuadMode::Textured;
}

void QuadBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    sealed_ = false;
}

void QuadBatch::ReplaceVertices(uint32_t first, std::span<const QuadVertex> vertices) {
    for (size_t i = 0; i < vertices.size() && first + i < vertices_.size(); ++i) {
        QuadVertex& v = vertices_[first + i];
        const uint8_t mode = v.mode, slot = v.slot;
        v = vertices[i];
        v.mode = mode;
        v.slot = slot;
    }
}

void QuadBatch::Append(const QuadBatch& other) {
    const auto vertexBase = VertexCount();
    const auto indexBase = static_cast<uint32_t>(indices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    indices_.insert(indices_.end(), other.indices_.begin(), other.indices_.end());
    for (Batch b : other.batches_) {
        b.firstVertex += vertexBase;
        b.firstIndex += indexBase;
        batches_.push_back(b);
    }
    sealed_ = !batches_.empty();
}

QuadBatch::Batch& QuadBatch::Open(const QuadStyle& style, size_t vertexCount, uint8_t& slot) {
    const TextureId texture = style.texture;
    bool fits = !batches_.empty() && !sealed_;
    if (fits) {
        const Batch& b = batches_.back();
        fits = b.vertexCount + vertexCount <= kMaxVerticesPerBatch && b.clipped == style.clipped &&
               (!style.clipped || b.clip == style.clip) &&
               (texture == 0 || b.textureCount < kTextureSlots || b.Holds(texture));
    }
    if (!fits) {
        Batch b;
        b.clipped = style.clipped;
        b.clip = style.clipped ? style.clip : Rect{};
        b.firstVertex = VertexCount();
        b.firstIndex = static_cast<uint32_t>(indices_.size());
        batches_.push_back(b);
        sealed_ = false;
    }
    Batch& b = batches_.back();
    slot = 0;
    if (texture != 0) {
        while (slot < b.textureCount && b.textures[slot] != texture) ++slot;
        if (slot == b.textureCount) b.textures[b.textureCount++] = texture;
    }
    return b;
}

void QuadBatch::Add(const Quad& quad, const QuadStyle& style) {
    uint8_t slot = 0;
    Batch& b = Open(style, 4, slot);
    const auto base = static_cast<uint16_t>(b.vertexCount);
    const float u[4] = {quad.uv.x, quad.uv.XMax(), quad.uv.XMax(), quad.uv.x};
    const float v[4] = {quad.uv.y, quad.uv.y, quad.uv.YMax(), quad.uv.YMax()};
    const uint8_t r = ToByte(quad.color.r), g = ToByte(quad.color.g), bl = ToByte(quad.color.b),
                  a = ToByte(quad.color.a);
    const auto mode = static_cast<uint8_t>(ModeOf(style));
    for (int i = 0; i < 4; ++i) {
        const Vec3& c = quad.corners[i];
        vertices_.push_back({c.x, c.y, c.z, u[i], v[i], r, g, bl, a, mode, slot, {}});
    }
    for (uint16_t k : {0, 1, 2, 2, 3, 0}) indices_.push_back(static_cast<uint16_t>(base + k));
    b.vertexCount += 4;
    b.indexCount += 6;
}

void QuadBatch::Add(std::span<const Quad> quads, const QuadStyle& style) {
    for (const Quad& q : quads) Add(q, style);
}

void QuadBatch::AddTriangles(std::span<const QuadVertex> vertices,
                             std::span<const uint32_t> indices, const QuadStyle& style) {
    const auto mode = static_cast<uint8_t>(ModeOf(style));
    const size_t n = vertices.size();
    auto valid = [n](const uint32_t* t) { return t[0] < n && t[1] < n && t[2] < n; };
    uint8_t slot = 0;
    if (n <= kMaxVerticesPerBatch) {
        Batch& b = Open(style, n, slot);
        const uint32_t base = b.vertexCount;
        for (QuadVertex v : vertices) {
            v.mode = mode;
            v.slot = slot;
            vertices_.push_back(v);
        }
        b.vertexCount += static_cast<uint32_t>(n);
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            if (!valid(&indices[t])) continue;
            for (size_t k = 0; k < 3; ++k)
                indices_.push_back(static_cast<uint16_t>(base + indices[t + k]));
            b.indexCount += 3;
        }
        return;
    }
    // Too many vertices for 16-bit indices: each triangle gets its own three.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (!valid(&indices[t])) continue;
        Batch& b = Open(style, 3, slot);
        for (size_t k = 0; k < 3; ++k) {
            QuadVertex v = vertices[indices[t + k]];
            v.mode = mode;
            v.slot = slot;
            vertices_.push_back(v);
            indices_.push_back(static_cast<uint16_t>(b.vertexCount + k));
        }
        b.vertexCount += 3;
        b.indexCount += 3;
    }
}

}  // namespace engine::gl
