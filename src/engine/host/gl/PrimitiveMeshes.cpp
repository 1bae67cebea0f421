#include "engine/host/gl/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::gl {
namespace {

void SetColor(GpuVertex& v, Color c) {
    auto b = [](float x) {
        return static_cast<uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255));
    };
    v.color[0] = b(c.r);
    v.color[1] = b(c.g);
    v.color[2] = b(c.b);
    v.color[3] = b(c.a);
}

GpuVertex Vertex(Vec3 p, Vec3 n, Vec2 uv, Color c) {
    GpuVertex v;
    v.position = p;
    v.normal = n;
    v.uv = uv;
    SetColor(v, c);
    return v;
}

// Appends a quad (a, b, c, d counter-clockwise seen from the front) with one normal.
void AddFace(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color color) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back(Vertex(a, normal, {0, 0}, color));
    m.vertices.push_back(Vertex(b, normal, {1, 0}, color));
    m.vertices.push_back(Vertex(c, normal, {1, 1}, color));
    m.vertices.push_back(Vertex(d, normal, {0, 1}, color));
    for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) m.indices.push_back(base + k);
}

}  // namespace

PaletteSlot PaletteSlot::Of(const Mat4& model, Color tint, Color emission, bool lit) {
    PaletteSlot s;
    for (int r = 0; r < 3; ++r)
        s.rows[r] = {model.m[0][r], model.m[1][r], model.m[2][r], model.m[3][r]};
    s.tint = tint;
    s.emission = {emission.r, emission.g, emission.b};
    s.lit = lit ? 1.0f : 0.0f;
    return s;
}

Vec3 PaletteSlot::Apply(Vec3 p) const {
    auto row = [p](const Vec4& r) { return r.x * p.x + r.y * p.y + r.z * p.z + r.w; };
    return {row(rows[0]), row(rows[1]), row(rows[2])};
}

PaletteChange PaletteChange::Between(std::span<const PaletteSlot> before,
                                     std::span<const PaletteSlot> after) {
    PaletteChange c;
    uint32_t placementsEnd = 0, lookEnd = 0;
    bool placements = false, looks = false;
    for (uint32_t i = 0; i < after.size(); ++i) {
        const PaletteSlot& a = after[i];
        const bool fresh = i >= before.size();
        if (fresh || std::memcmp(a.rows, before[i].rows, sizeof a.rows) != 0) {
            if (!placements) c.placementsFirst = i;
            placements = true;
            placementsEnd = i + 1;
        }
        if (fresh || a.tint != before[i].tint || a.emission != before[i].emission ||
            a.lit != before[i].lit) {
            if (!looks) c.looksFirst = i;
            looks = true;
            lookEnd = i + 1;
        }
    }
    if (placements) c.placementsCount = placementsEnd - c.placementsFirst;
    if (looks) c.looksCount = lookEnd - c.looksFirst;
    return c;
}

Bounds MeshData::ComputeBounds() const {
    if (vertices.empty()) return {};
    Vec3 lo = vertices[0].position, hi = lo;
    for (const GpuVertex& v : vertices) {
        lo = Vec3::Min(lo, v.position);
        hi = Vec3::Max(hi, v.position);
    }
    return Bounds::FromMinMax(lo, hi);
}

MeshData MakeBox(Vec3 size, Color color) {
    const Vec3 h = size * 0.5f;
    MeshData m;
    // +X, -X, +Y, -Y, +Z, -Z; corners counter-clockwise seen from outside.
    AddFace(m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0},
            color);
    AddFace(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z},
            {-1, 0, 0}, color);
    AddFace(m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0},
            color);
    AddFace(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z},
            {0, -1, 0}, color);
    AddFace(m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1},
            color);
    AddFace(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
            {0, 0, -1}, color);
    return m;
}

MeshData MakeCylinder(float radius, float height, int segments, Color color) {
    segments = std::max(segments, 3);
    MeshData m;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    // Sides: a ring of shared vertices per height, the seam duplicated for its texture u.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 n{std::cos(a), 0, std::sin(a)};
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        m.vertices.push_back(Vertex({n.x * radius, y0, n.z * radius}, n, {u, 0}, color));
        m.vertices.push_back(Vertex({n.x * radius, y1, n.z * radius}, n, {u, 1}, color));
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        const uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        // Counter-clockwise seen from outside in the engine's left-handed space.
        for (uint32_t k : {b0, b1, t1, t1, t0, b0}) m.indices.push_back(k);
    }
    // Caps: a centre and a ring each, flat normals.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? y1 : y0;
        const Vec3 n{0, cap == 0 ? 1.0f : -1.0f, 0};
        const auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back(Vertex({0, y, 0}, n, {0.5f, 0.5f}, color));
        for (int i = 0; i < segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back(
                Vertex({c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}, color));
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            const uint32_t a = centre + 1 + i;
            const uint32_t b = centre + 1 + (i + 1) % static_cast<uint32_t>(segments);
            if (cap == 0) {
                m.indices.insert(m.indices.end(), {centre, a, b});
            } else {
                m.indices.insert(m.indices.end(), {centre, b, a});
            }
        }
    }
    return m;
}

MeshData MakeQuad(Vec2 size, Color color) {
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    MeshData m;
    // Facing -Z: counter-clockwise as seen from a camera on the -Z side looking along +Z, and
    // the texture reads left to right for that camera.
    AddFace(m, {-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, {0, 0, -1}, color);
    return m;
}

}  // namespace engine::gl
