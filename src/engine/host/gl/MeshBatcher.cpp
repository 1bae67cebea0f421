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

// The triangles of a sub-mesh whose vertices were appended from `base` on (all of them, or
// through `remap`).
void AppendTriangles(MeshData& out, const std::vector<uint32_t>& triangles, uint32_t base,
                     bool whole, const std::vector<uint32_t>& remap, bool mirrored) {
    auto index = [&](uint32_t i) { return base + (whole ? i : remap[i]); };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = index(triangles[t]), b = index(triangles[t + 1]),
                       c = index(triangles[t + 2]);
        // The engine's front faces appear clockwise on screen, the GPU layer's counter-clockwise;
        // a mirroring placement has already turned them once.
        out.indices.insert(out.indices.end(), {a, mirrored ? b : c, mirrored ? c : b});
    }
}

// Appends the vertices a sub-mesh uses (every vertex of a mesh with one sub-mesh) through
// `append`, then its triangles.
template <class Append>
void AppendSubMesh(MeshData& out, const Mesh& mesh, const std::vector<uint32_t>& triangles,
                   bool mirrored, Append&& append) {
    const auto base = static_cast<uint32_t>(out.vertices.size());
    // Kept from call to call: chunks are built from many parts, often in several frames running.
    static thread_local std::vector<uint32_t> remap;
    const bool whole = mesh.SubMeshCount() == 1;
    if (whole) {
        for (uint32_t i = 0; i < mesh.Vertices().size(); ++i) append(i);
    } else {
        remap.assign(mesh.Vertices().size(), ~0u);
        for (uint32_t i : triangles)
            if (remap[i] == ~0u) {
                remap[i] = static_cast<uint32_t>(out.vertices.size()) - base;
                append(i);
            }
    }
    AppendTriangles(out, triangles, base, whole, remap, mirrored);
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

size_t MeshBatcher::GroupCount() const {
    size_t n = 0;
    for (const auto& [camera, pass] : passes_) n += pass.groups.size();
    return n;
}

// --- Passes -------------------------------------------------------------------------------------

bool MeshBatcher::BeginPass(uint64_t camera, uint64_t settledVersion) {
    pass_ = &passes_[camera];
    pass_->frame = frame_;
    settledGiven_ = settledVersion == 0 || pass_->settledVersion != settledVersion;
    pass_->settledVersion = settledVersion;
    settled_.clear();
    moving_.clear();
    return settledGiven_;
}

void MeshBatcher::AddSettled(const Part& part) {
    if (pass_ != nullptr && settledGiven_ && part.mesh != nullptr) settled_.push_back(part);
}

const MeshBatcher::Part* MeshBatcher::Find(const std::vector<Part>& parts, uint64_t key) {
    auto it = std::lower_bound(parts.begin(), parts.end(), key,
                               [](const Part& p, uint64_t k) { return p.key < k; });
    return it != parts.end() && it->key == key ? &*it : nullptr;
}

void MeshBatcher::AddMoving(const Part& part) {
    if (pass_ != nullptr && part.mesh != nullptr) moving_.push_back(part);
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
    if (settledGiven_) UpdateChunks(pass, device);
    for (const Chunk& chunk : pass.chunks)
        device.DrawMesh(chunk.id, Mat4::Identity(), chunk.params);
    UpdateGroups(pass, device);
    settled_.clear();
    pass_ = nullptr;
}

void MeshBatcher::UpdateChunks(PassState& pass, RenderDevice& device) {
    // Members that changed, left or are no longer settled go; the newly settled join a chunk of
    // their style with room.
    std::sort(settled_.begin(), settled_.end(),
              [](const Part& a, const Part& b) { return a.key < b.key; });
    leaving_.clear();
    for (const Chunk& chunk : pass.chunks)
        for (const Member& m : chunk.members) {
            const Part* p = Find(settled_, m.key);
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

    for (Chunk& chunk : pass.chunks)
        if (chunk.dirty) {
            scratch_.vertices.clear();
            scratch_.indices.clear();
            for (const Member& m : chunk.members) {
                const Part& p = *Find(settled_, m.key);
                AppendTransformed(scratch_, *p.mesh, p.subMesh, p.model, p.material.color);
            }
            device.UploadMesh(chunk.id, scratch_, ++chunk.revision);
            chunk.dirty = false;
            ++builtThisFrame_;
        }
}

void MeshBatcher::EndFrame(RenderDevice& device) {
    std::erase_if(passes_, [&](auto& entry) {
        if (entry.second.frame == frame_) return false;
        for (const Chunk& c : entry.second.chunks) device.ReleaseMesh(c.id);
        for (const Group& g : entry.second.groups) device.ReleaseMesh(g.id);
        return true;
    });
    built_ = builtThisFrame_;
    builtThisFrame_ = 0;
    groupsBuilt_ = groupsBuiltThisFrame_;
    groupsBuiltThisFrame_ = 0;
    ++frame_;
}

void MeshBatcher::Clear(RenderDevice& device) {
    for (auto& [camera, pass] : passes_) {
        for (const Chunk& c : pass.chunks) device.ReleaseMesh(c.id);
        for (const Group& g : pass.groups) device.ReleaseMesh(g.id);
    }
    passes_.clear();
}

// --- Palette groups -----------------------------------------------------------------------------

MeshBatcher::Style MeshBatcher::GroupStyleOf(const MaterialParams& m) {
    // Emission and lighting travel in the palette.
    return {m.texture, true, false, 0.0f, 0.0f, 0.0f, m.doubleSided};
}

void MeshBatcher::UpdateGroups(PassState& pass, RenderDevice& device) {
    // Each part finds its member: in the place the part at its position in the list had last
    // frame (the moving parts come in much the same order every frame), else by its key. A
    // member whose part draws another way, or whose geometry or handedness changed (its faces
    // are wound in the group's buffer), goes at once and its part joins anew; one whose part is
    // away (hidden, blinking, resting in a chunk) keeps its slot, drawn as nothing, for
    // kGroupGraceFrames. Either way the group is built again without it.
    constexpr size_t kNowhere = ~size_t{0};
    pass.places.resize(moving_.size(), kNowhere);
    for (Group& g : pass.groups) g.parts.assign(g.members.size(), nullptr);
    joining_.clear();
    bool changed = false;
    for (size_t i = 0; i < moving_.size(); ++i) {
        const Part& part = moving_[i];
        size_t place = pass.places[i];
        const bool hinted = place != kNowhere && (place >> 8) < pass.groups.size() &&
                            (place & 0xFF) < pass.groups[place >> 8].members.size() &&
                            pass.groups[place >> 8].members[place & 0xFF].key == part.key;
        if (!hinted) {
            const size_t* found = pass.inGroup.Find(part.key);
            place = found != nullptr ? *found : kNowhere;
            pass.places[i] = place;
        }
        if (place == kNowhere) {
            joining_.push_back(i);
            continue;
        }
        Group& g = pass.groups[place >> 8];
        GroupMember& m = g.members[place & 0xFF];
        m.seen = frame_;
        m.changed = !(GroupStyleOf(part.material) == g.style && part.mesh->Id() == m.meshId &&
                      part.mesh->Revision() == m.meshRevision && part.subMesh == m.subMesh &&
                      (Determinant3(part.model) < 0) == m.mirrored);
        if (m.changed) {
            joining_.push_back(i);
            changed = true;
        } else {
            g.parts[place & 0xFF] = &part;
        }
    }
    for (Group& g : pass.groups) {
        const size_t before = g.members.size();
        std::erase_if(g.members, [&](const GroupMember& m) {
            const bool stays = !m.changed && frame_ - m.seen <= kGroupGraceFrames;
            if (!stays) g.vertices -= m.vertices;
            return !stays;
        });
        if (g.members.size() != before) {
            g.dirty = true;
            changed = true;
        }
    }
    // An empty group stays, drawing nothing, for the next group of any style to take over with
    // its buffers and id: groups come and go as parts do, and making one anew would allocate.
    // Parts new to the pass join, in the order of their keys, the smallest group of their style
    // with a free slot and room: the group they make build again is the cheapest one.
    std::sort(joining_.begin(), joining_.end(),
              [this](size_t a, size_t b) { return moving_[a].key < moving_[b].key; });
    for (size_t joiner : joining_) {
        const Part& part = moving_[joiner];
        const auto vertices = static_cast<uint32_t>(part.mesh->VertexCount());
        const Style style = GroupStyleOf(part.material);
        size_t index = pass.groups.size();
        for (size_t i = 0; i < pass.groups.size(); ++i) {
            const Group& g = pass.groups[i];
            if (g.style == style && g.members.size() < static_cast<size_t>(kPaletteSlots) &&
                g.vertices + vertices <= kChunkVertices &&
                (index == pass.groups.size() || g.vertices < pass.groups[index].vertices))
                index = i;
        }
        if (index == pass.groups.size()) {
            index = std::find_if(pass.groups.begin(), pass.groups.end(),
                                 [](const Group& g) { return g.members.empty(); }) -
                    pass.groups.begin();
            if (index == pass.groups.size()) {
                pass.groups.emplace_back();
                pass.groups.back().id = ResourceKey::NextId();
            }
            Group& g = pass.groups[index];
            g.style = style;
            g.params = ParamsOf(part.material);
            g.params.lit = true;
            g.params.emission = false;
            g.params.emissionColor = Color::Black();
            g.vertices = 0;
        }
        Group& g = pass.groups[index];
        g.members.push_back({part.key, part.mesh->Id(), part.mesh->Revision(), part.subMesh,
                             Determinant3(part.model) < 0, vertices, frame_, false,
                             part.owner != nullptr ? std::weak_ptr<const Mesh>(*part.owner)
                                                   : std::weak_ptr<const Mesh>()});
        g.vertices += vertices;
        g.dirty = true;
        changed = true;
    }
    // A group built again keeps the members that are away while their meshes live unchanged.
    for (Group& g : pass.groups)
        if (g.dirty)
            std::erase_if(g.members, [&](const GroupMember& m) {
                if (m.seen == frame_) return false;
                const std::shared_ptr<const Mesh> mesh = m.mesh.lock();
                if (mesh && mesh->Revision() == m.meshRevision) return false;
                g.vertices -= m.vertices;
                changed = true;
                return true;
            });
    if (changed) {
        // Members moved: every part finds its place again.
        pass.inGroup.Clear();
        for (size_t i = 0; i < pass.groups.size(); ++i) {
            Group& g = pass.groups[i];
            g.parts.assign(g.members.size(), nullptr);
            for (size_t slot = 0; slot < g.members.size(); ++slot)
                pass.inGroup.Set(g.members[slot].key, i << 8 | slot);
        }
        for (size_t i = 0; i < moving_.size(); ++i) {
            const size_t* found = pass.inGroup.Find(moving_[i].key);
            pass.places[i] = found != nullptr ? *found : kNowhere;
            if (found != nullptr) pass.groups[*found >> 8].parts[*found & 0xFF] = &moving_[i];
        }
    }

    for (Group& g : pass.groups) {
        if (g.members.empty()) continue;
        if (g.dirty) {
            scratch_.vertices.clear();
            scratch_.indices.clear();
            for (size_t slot = 0; slot < g.members.size(); ++slot) {
                const GroupMember& m = g.members[slot];
                const Part* p = g.parts[slot];
                const std::shared_ptr<const Mesh> away = p == nullptr ? m.mesh.lock() : nullptr;
                AppendLocal(scratch_, p != nullptr ? *p->mesh : *away, m.subMesh,
                            static_cast<uint8_t>(slot), m.mirrored);
            }
            device.UploadMesh(g.id, scratch_, ++g.revision);
            g.dirty = false;
            ++groupsBuiltThisFrame_;
        }
        // A group whose parts are all away (resting in chunks, hidden), or that has none, draws
        // nothing.
        if (std::none_of(g.parts.begin(), g.parts.end(), [](const Part* p) { return p; })) continue;
        g.palette.resize(g.members.size());
        for (size_t slot = 0; slot < g.members.size(); ++slot) {
            const Part* p = g.parts[slot];
            g.palette[slot] = p == nullptr
                                  ? PaletteSlot::Hidden()
                                  : PaletteSlot::Of(p->model, p->material.color,
                                                    p->material.emission ? p->material.emissionColor
                                                                         : Color::Black(),
                                                    p->material.lit);
        }
        device.DrawPalette(g.id, g.palette, g.params);
    }
    moving_.clear();
}

// --- Geometry -----------------------------------------------------------------------------------

void MeshBatcher::AppendTransformed(MeshData& out, const Mesh& source, int subMesh,
                                    const Mat4& model, Color tint) {
    std::optional<Mesh> holder;
    const Mesh* mesh = &WithNormals(source, holder);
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

    AppendSubMesh(out, *mesh, triangles, mirrored, append);
}

void MeshBatcher::AppendLocal(MeshData& out, const Mesh& source, int subMesh, uint8_t slot,
                              bool mirrored) {
    std::optional<Mesh> holder;
    const Mesh* mesh = &WithNormals(source, holder);
    const std::vector<uint32_t>& triangles = mesh->Triangles(subMesh);
    if (triangles.empty()) return;
    auto append = [&](uint32_t i) {
        GpuVertex v = LocalVertex(*mesh, i);
        v.slot = slot;
        out.vertices.push_back(v);
    };
    AppendSubMesh(out, *mesh, triangles, mirrored, append);
}

const Mesh& MeshBatcher::WithNormals(const Mesh& source, std::optional<Mesh>& holder) {
    if (source.Normals().size() == source.VertexCount()) return source;
    holder.emplace(source);
    holder->RecalculateNormals(Mesh::Shading::Smooth);
    return *holder;
}

GpuVertex MeshBatcher::LocalVertex(const Mesh& mesh, size_t i) {
    GpuVertex v;
    v.position = mesh.Vertices()[i];
    v.normal = mesh.Normals()[i];
    if (i < mesh.UV().size()) v.uv = mesh.UV()[i];
    if (i < mesh.Colors().size()) {
        const Color& c = mesh.Colors()[i];
        v.color[0] = ToByte(c.r);
        v.color[1] = ToByte(c.g);
        v.color[2] = ToByte(c.b);
        v.color[3] = ToByte(c.a);
    }
    return v;
}

}  // namespace engine::gl
