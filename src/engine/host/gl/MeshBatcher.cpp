#include "engine/host/gl/MeshBatcher.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/Mesh.h"
#include "engine/render/ResourceKey.h"

namespace engine::gl {
namespace {

// Rounds to the nearest byte; cheaper than lround in the per-vertex loops.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

float Determinant3(const Mat4& m) {
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
           m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
           m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

}  // namespace

MeshBatcher::Style MeshBatcher::StyleOf(const MaterialParams& m) {
    const Color e = m.emission ? m.emissionColor : Color::Black();
    return {m.texture, m.lit, m.emission, e.r, e.g, e.b, m.doubleSided};
}

MaterialParams MeshBatcher::ParamsOf(const MaterialParams& m) {
    MaterialParams p = m;
    p.color = Color::White();  // each vertex carries its part's colour
    p.transparent = false;
    return p;
}

size_t MeshBatcher::ChunkCount() const {
    size_t n = 0;
    for (const auto& [camera, pass] : passes_) n += pass.chunks.size();
    return n;
}

// --- Passes -------------------------------------------------------------------------------------

void MeshBatcher::BeginPass(uint64_t camera) {
    pass_ = &passes_[camera];
    pass_->frame = frame_;
    settled_.clear();
    for (auto& [style, parts] : moving_) parts.clear();
}

void MeshBatcher::AddSettled(const Part& part) {
    if (pass_ != nullptr && part.mesh != nullptr) settled_.push_back(part);
}

const MeshBatcher::Part* MeshBatcher::FindSettled(uint64_t key) const {
    auto it = std::lower_bound(settled_.begin(), settled_.end(), key,
                               [](const Part& p, uint64_t k) { return p.key < k; });
    return it != settled_.end() && it->key == key ? &*it : nullptr;
}

void MeshBatcher::AddMoving(const Part& part) {
    if (pass_ == nullptr || part.mesh == nullptr) return;
    const Style style = StyleOf(part.material);
    moving_[style].push_back(part);
    movingParams_[style] = ParamsOf(part.material);
}

void MeshBatcher::Remove(PassState& pass, uint64_t key) {
    const size_t* where = pass.where.Find(key);
    if (where == nullptr) return;
    Chunk& chunk = pass.chunks[*where];
    auto m = std::find_if(chunk.members.begin(), chunk.members.end(),
                          [key](const Member& x) { return x.key == key; });
    if (m != chunk.members.end()) {
        chunk.vertices -= m->vertices;
        chunk.members.erase(m);
        chunk.dirty = true;
    }
    pass.where.Erase(key);
}

void MeshBatcher::EndPass(RenderDevice& device) {
    if (pass_ == nullptr) return;
    PassState& pass = *pass_;

    // Members that changed, left or are no longer settled go; the newly settled join a chunk of
    // their style with room.
    std::sort(settled_.begin(), settled_.end(),
              [](const Part& a, const Part& b) { return a.key < b.key; });
    leaving_.clear();
    for (const Chunk& chunk : pass.chunks)
        for (const Member& m : chunk.members) {
            const Part* p = FindSettled(m.key);
            if (p == nullptr || p->signature != m.signature) leaving_.push_back(m.key);
        }
    for (uint64_t key : leaving_) Remove(pass, key);
    for (const Part& part : settled_) {
        const uint64_t key = part.key;
        if (pass.where.Find(key) != nullptr) continue;
        const auto vertices = static_cast<uint32_t>(part.mesh->VertexCount());
        const Style style = StyleOf(part.material);
        size_t index = pass.chunks.size();
        for (size_t i = 0; i < pass.chunks.size(); ++i) {
            const Chunk& c = pass.chunks[i];
            if (c.style == style &&
                (c.members.empty() || c.vertices + vertices <= kChunkVertices)) {
                index = i;
                break;
            }
        }
        if (index == pass.chunks.size()) {
            Chunk c;
            c.style = style;
            c.params = ParamsOf(part.material);
            c.id = ResourceKey::NextId();
            pass.chunks.push_back(std::move(c));
        }
        Chunk& chunk = pass.chunks[index];
        chunk.members.push_back({key, part.signature, vertices});
        chunk.vertices += vertices;
        chunk.dirty = true;
        pass.where.Set(key, index);
    }

    // Empty chunks give their mesh back.
    const size_t before = pass.chunks.size();
    std::erase_if(pass.chunks, [&](const Chunk& c) {
        if (!c.members.empty()) return false;
        device.ReleaseMesh(c.id);
        return true;
    });
    if (pass.chunks.size() != before) {
        pass.where.Clear();
        for (size_t i = 0; i < pass.chunks.size(); ++i)
            for (const Member& m : pass.chunks[i].members) pass.where.Set(m.key, i);
    }

    for (Chunk& chunk : pass.chunks) {
        if (chunk.dirty) {
            scratch_.vertices.clear();
            scratch_.indices.clear();
            for (const Member& m : chunk.members) {
                const Part& p = *FindSettled(m.key);
                AppendTransformed(scratch_, *p.mesh, p.subMesh, p.model, p.material.color);
            }
            device.UploadMesh(chunk.id, scratch_, ++chunk.revision);
            chunk.dirty = false;
            ++builtThisFrame_;
        }
        device.DrawMesh(chunk.id, Mat4::Identity(), chunk.params);
    }

    for (auto& [style, m] : pass.moving) m.used = false;
    for (const auto& [style, parts] : moving_) {
        if (parts.empty()) continue;
        Moving& m = pass.moving[style];
        if (m.id == 0) m.id = ResourceKey::NextId();
        m.used = true;
        scratch_.vertices.clear();
        scratch_.indices.clear();
        for (const Part& p : parts)
            AppendTransformed(scratch_, *p.mesh, p.subMesh, p.model, p.material.color);
        device.UploadMesh(m.id, scratch_, ++m.revision);
        device.DrawMesh(m.id, Mat4::Identity(), movingParams_.at(style));
    }
    std::erase_if(pass.moving, [&](const auto& entry) {
        if (entry.second.used) return false;
        device.ReleaseMesh(entry.second.id);
        return true;
    });
    settled_.clear();
    pass_ = nullptr;
}

void MeshBatcher::EndFrame(RenderDevice& device) {
    std::erase_if(passes_, [&](auto& entry) {
        if (entry.second.frame == frame_) return false;
        for (const Chunk& c : entry.second.chunks) device.ReleaseMesh(c.id);
        for (const auto& [style, m] : entry.second.moving) device.ReleaseMesh(m.id);
        return true;
    });
    built_ = builtThisFrame_;
    builtThisFrame_ = 0;
    ++frame_;
}

void MeshBatcher::Clear(RenderDevice& device) {
    for (auto& [camera, pass] : passes_) {
        for (const Chunk& c : pass.chunks) device.ReleaseMesh(c.id);
        for (const auto& [style, m] : pass.moving) device.ReleaseMesh(m.id);
    }
    passes_.clear();
}

// --- Geometry -----------------------------------------------------------------------------------

void MeshBatcher::AppendTransformed(MeshData& out, const Mesh& source, int subMesh,
                                    const Mat4& model, Color tint) {
    const Mesh* mesh = &source;
    // Made only for a mesh without normals: a default Mesh allocates its first sub-mesh.
    std::optional<Mesh> withNormals;
    if (source.Normals().size() != source.VertexCount()) {
        withNormals.emplace(source);
        withNormals->RecalculateNormals(Mesh::Shading::Smooth);
        mesh = &*withNormals;
    }
    const std::vector<uint32_t>& triangles = mesh->Triangles(subMesh);
    if (triangles.empty()) return;
    const auto& positions = mesh->Vertices();
    const auto& normals = mesh->Normals();
    const auto& uv = mesh->UV();
    const auto& colors = mesh->Colors();
    const Mat4 n = model.Inverse().Transposed();
    const bool mirrored = Determinant3(model) < 0;

    const uint8_t plain[4] = {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    auto append = [&](uint32_t i) {
        GpuVertex v;
        v.position = model.MultiplyPoint3x4(positions[i]);
        const Vec3 a = normals[i];
        v.normal = Vec3{n.m[0][0] * a.x + n.m[1][0] * a.y + n.m[2][0] * a.z,
                        n.m[0][1] * a.x + n.m[1][1] * a.y + n.m[2][1] * a.z,
                        n.m[0][2] * a.x + n.m[1][2] * a.y + n.m[2][2] * a.z}
                       .Normalized();
        if (i < uv.size()) v.uv = uv[i];
        if (i < colors.size()) {
            const Color c = tint * colors[i];
            v.color[0] = ToByte(c.r);
            v.color[1] = ToByte(c.g);
            v.color[2] = ToByte(c.b);
            v.color[3] = ToByte(c.a);
        } else {
            std::copy(plain, plain + 4, v.color);
        }
        out.vertices.push_back(v);
    };

    const auto base = static_cast<uint32_t>(out.vertices.size());
    // Kept from call to call: chunks are built from many parts, often in several frames running.
    static thread_local std::vector<uint32_t> remap;
    const bool whole = mesh->SubMeshCount() == 1;
    if (whole) {
        for (uint32_t i = 0; i < positions.size(); ++i) append(i);
    } else {
        // Only the vertices this sub-mesh uses.
        remap.assign(positions.size(), ~0u);
        for (uint32_t i : triangles)
            if (remap[i] == ~0u) {
                remap[i] = static_cast<uint32_t>(out.vertices.size()) - base;
                append(i);
            }
    }
    auto index = [&](uint32_t i) { return base + (whole ? i : remap[i]); };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = index(triangles[t]), b = index(triangles[t + 1]),
                       c = index(triangles[t + 2]);
        // The engine's front faces appear clockwise on screen, the GPU layer's counter-clockwise;
        // a mirroring placement has already turned them once.
        out.indices.insert(out.indices.end(), {a, mirrored ? b : c, mirrored ? c : b});
    }
}

}  // namespace engine::gl
