/*
 * Gathers placed triangles from many meshes into one vertex list, with an index list per material
 * slot. Add appends and can be chained; Build only reads the lists, so more pieces may follow it.
 * Source normals are not taken over, as Build computes them afresh from the finished triangles.
 */
#include "content/kit/MeshAssembly.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"

namespace content {

using engine::Vec3;

MeshAssembly& MeshAssembly::Add(const engine::Mesh& mesh, int slot, Vec3 at, Vec3 euler, Vec3 scale,
                                const Keep& keep) {
    // A negative slot leaves the piece out while the chain carries on.
    if (slot < 0) return *this;
    const engine::Mat4 m = engine::Mat4::TRS(at, engine::Quat::Euler(euler), scale);
    // A mirroring scale turns every triangle inside out; swapping two corners turns it back.
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    // Using slot 3 first creates lists 0 to 3, the lower ones empty.
    if (slots_.size() <= static_cast<size_t>(slot)) slots_.resize(static_cast<size_t>(slot) + 1);
    std::vector<uint32_t>& out = slots_[static_cast<size_t>(slot)];
    // Lives for one call, so triangles within a piece share vertices but separate pieces do not.
    std::unordered_map<uint32_t, uint32_t> taken;
    const auto& src = mesh.Vertices();
    const auto& uv = mesh.UV();
    auto take = [&](uint32_t i) {
        auto it = taken.find(i);
        if (it != taken.end()) return it->second;
        const auto index = static_cast<uint32_t>(vertices_.size());
        vertices_.push_back(m.MultiplyPoint3x4(src[i]));
        uv_.push_back(i < uv.size() ? uv[i] : engine::Vec2{});
        taken.emplace(i, index);
        return index;
    };
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const std::vector<uint32_t>& tris = mesh.Triangles(s);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
            // Tested before take, so a rejected triangle adds no vertices.
            if (keep && !keep((src[a] + src[b] + src[c]) / 3.0f)) continue;
            const uint32_t ia = take(a), ib = take(b), ic = take(c);
            out.insert(out.end(), {ia, mirrored ? ic : ib, mirrored ? ib : ic});
        }
    }
    return *this;
}

std::shared_ptr<engine::Mesh> MeshAssembly::Build(std::string name, bool flat, int minSlots) const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = std::move(name);
    mesh->SetVertices(vertices_);
    mesh->SetUV(uv_);
    // Two lists with minSlots 4 give four sub-meshes, the last two without triangles.
    const int count = std::max(minSlots, static_cast<int>(slots_.size()));
    mesh->SetSubMeshCount(count);
    for (size_t s = 0; s < slots_.size(); ++s)
        mesh->SetTriangles(std::span<const uint32_t>(slots_[s]), static_cast<int>(s));
    if (flat)
        mesh->RecalculateNormals(engine::Mesh::Shading::Flat);
    else
        mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace content
