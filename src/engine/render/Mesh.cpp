#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

#include "engine/core/BitCast.h"

namespace engine {
namespace {
const std::vector<uint32_t> kNoTriangles;

template <class Index>
bool IndicesValid(std::span<const Index> indices, size_t vertexCount) {
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(),
                       [&](Index i) { return static_cast<size_t>(i) < vertexCount; });
}

Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) {
    return Vec3::Cross(b - a, c - a);
}

// Positions compared by their bits (with -0 taken as 0), a total order even for odd values.
using PositionKey = std::array<uint32_t, 3>;
PositionKey KeyOf(Vec3 p) {
    auto bits = [](float f) { return f == 0.0f ? 0u : engine::BitCast<uint32_t>(f); };
    return {bits(p.x), bits(p.y), bits(p.z)};
}
}  // namespace

void Mesh::SetVertices(std::vector<Vec3> vertices) {
    if (vertices.size() != vertices_.size()) {
        normals_.clear();
        uv_.clear();
        colors_.clear();
        for (auto& s : subMeshes_) s.clear();
        indexCount_ = 0;
    }
    vertices_ = std::move(vertices);
    RecalculateBounds();
    key_.Touch();
}

bool Mesh::SetNormals(std::vector<Vec3> normals) {
    if (!normals.empty() && normals.size() != vertices_.size()) return false;
    normals_ = std::move(normals);
    key_.Touch();
    return true;
}

bool Mesh::SetUV(std::vector<Vec2> uv) {
    if (!uv.empty() && uv.size() != vertices_.size()) return false;
    uv_ = std::move(uv);
    key_.Touch();
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (!colors.empty() && colors.size() != vertices_.size()) return false;
    colors_ = std::move(colors);
    key_.Touch();
    return true;
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<size_t>(std::max(count, 1)));
    CountIndices();
    key_.Touch();
}

bool Mesh::SetTriangles(std::span<const uint32_t> indices, int subMesh) {
    if (subMesh < 0 || !IndicesValid(indices, vertices_.size())) return false;
    if (subMesh >= SubMeshCount()) SetSubMeshCount(subMesh + 1);
    subMeshes_[static_cast<size_t>(subMesh)].assign(indices.begin(), indices.end());
    CountIndices();
    key_.Touch();
    return true;
}

bool Mesh::SetTriangles(std::span<const uint16_t> indices, int subMesh) {
    if (subMesh < 0 || !IndicesValid(indices, vertices_.size())) return false;
    if (subMesh >= SubMeshCount()) SetSubMeshCount(subMesh + 1);
    subMeshes_[static_cast<size_t>(subMesh)].assign(indices.begin(), indices.end());
    CountIndices();
    key_.Touch();
    return true;
}

const std::vector<uint32_t>& Mesh::Triangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) return kNoTriangles;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<uint32_t> Mesh::AllTriangles() const {
    std::vector<uint32_t> all;
    all.reserve(IndexCount());
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::CountIndices() {
    indexCount_ = 0;
    for (const auto& s : subMeshes_) indexCount_ += s.size();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Plain compares, inline: Vec3::Min and Max go through the library's fmin and fmax, a call
    // per coordinate, and every mesh made at start passes through here. Like those, a NaN
    // coordinate is passed over and of two equal values the vertex's is kept.
    const auto lower = [](float a, float b) { return a < b || b != b ? a : b; };
    const auto upper = [](float a, float b) { return a > b || b != b ? a : b; };
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = {lower(lo.x, v.x), lower(lo.y, v.y), lower(lo.z, v.z)};
        hi = {upper(hi.x, v.x), upper(hi.y, v.y), upper(hi.z, v.z)};
    }
    bounds_ = engine::Bounds::FromMinMax(lo, hi);
}

std::vector<Vec3> Mesh::AngleWeightedNormalSums() const {
    std::vector<Vec3> sums(vertices_.size());
    for (const auto& s : subMeshes_)
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            const Vec3 n =
                FaceNormal(vertices_[s[t]], vertices_[s[t + 1]], vertices_[s[t + 2]]).Normalized();
            for (size_t k = 0; k < 3; ++k) {
                const Vec3 p = vertices_[s[t + k]];
                const Vec3 a = (vertices_[s[t + (k + 1) % 3]] - p).Normalized();
                const Vec3 b = (vertices_[s[t + (k + 2) % 3]] - p).Normalized();
                sums[s[t + k]] += n * std::acos(std::clamp(Vec3::Dot(a, b), -1.0f, 1.0f));
            }
        }
    return sums;
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> sums = AngleWeightedNormalSums();
    for (Vec3& n : sums) n = n.Normalized();
    normals_ = std::move(sums);
    key_.Touch();
}

void Mesh::RecalculateNormals(Shading shading) {
    if (shading == Shading::Smooth) {
        // Vertices split at one position (a texture seam) share the sum of all their faces.
        const std::vector<Vec3> sums = AngleWeightedNormalSums();
        std::vector<std::pair<PositionKey, uint32_t>> order(vertices_.size());
        for (uint32_t i = 0; i < vertices_.size(); ++i) order[i] = {KeyOf(vertices_[i]), i};
        std::sort(order.begin(), order.end());
        normals_.assign(vertices_.size(), Vec3{});
        for (size_t begin = 0; begin < order.size();) {
            size_t end = begin + 1;
            while (end < order.size() && order[end].first == order[begin].first) ++end;
            Vec3 sum;
            for (size_t i = begin; i < end; ++i) sum += sums[order[i].second];
            const Vec3 n = sum.Normalized();
            for (size_t i = begin; i < end; ++i) normals_[order[i].second] = n;
            begin = end;
        }
        key_.Touch();
        return;
    }

    // Flat: one new vertex per triangle corner, so that no corner is shared.
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    const size_t total = IndexCount();
    positions.reserve(total);
    normals.reserve(total);
    if (!uv_.empty()) uv.reserve(total);
    if (!colors_.empty()) colors.reserve(total);
    std::vector<std::vector<uint32_t>> subMeshes(subMeshes_.size());
    for (size_t m = 0; m < subMeshes_.size(); ++m) {
        const auto& s = subMeshes_[m];
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            const Vec3 n =
                FaceNormal(vertices_[s[t]], vertices_[s[t + 1]], vertices_[s[t + 2]]).Normalized();
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t src = s[t + k];
                subMeshes[m].push_back(static_cast<uint32_t>(positions.size()));
                positions.push_back(vertices_[src]);
                normals.push_back(n);
                if (!uv_.empty()) uv.push_back(uv_[src]);
                if (!colors_.empty()) colors.push_back(colors_[src]);
            }
        }
    }
    vertices_ = std::move(positions);
    normals_ = std::move(normals);
    uv_ = std::move(uv);
    colors_ = std::move(colors);
    subMeshes_ = std::move(subMeshes);
    CountIndices();
    RecalculateBounds();
    key_.Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    subMeshes_.assign(1, {});
    indexCount_ = 0;
    bounds_ = {};
    key_.Touch();
}

}  // namespace engine
