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

void QuadBatch::Clear() {
    vertices_.clear();
    batches_.clear();
}

void QuadBatch::Add(const Quad& quad, TextureId texture) {
    const uint32_t index = QuadCount();
    if (batches_.empty() || batches_.back().texture != texture ||
        batches_.back().quadCount >= kMaxQuadsPerBatch)
        batches_.push_back({texture, index, 0});
    ++batches_.back().quadCount;

    const float u[4] = {quad.uv.x, quad.uv.XMax(), quad.uv.XMax(), quad.uv.x};
    const float v[4] = {quad.uv.y, quad.uv.y, quad.uv.YMax(), quad.uv.YMax()};
    const uint8_t r = ToByte(quad.color.r), g = ToByte(quad.color.g), b = ToByte(quad.color.b),
                  a = ToByte(quad.color.a);
    for (int i = 0; i < 4; ++i) {
        const Vec3& c = quad.corners[i];
        vertices_.push_back({c.x, c.y, c.z, u[i], v[i], r, g, b, a});
    }
}

void QuadBatch::Add(std::span<const Quad> quads, TextureId texture) {
    for (const Quad& q : quads) Add(q, texture);
}

std::vector<uint16_t> QuadBatch::MakeIndices() {
    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuadsPerBatch * 6);
    for (uint32_t q = 0; q < kMaxQuadsPerBatch; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        for (uint16_t k : {0, 1, 2, 2, 3, 0}) indices.push_back(static_cast<uint16_t>(base + k));
    }
    return indices;
}

}  // namespace engine::gl
