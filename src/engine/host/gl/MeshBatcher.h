#pragma once
// Merges a camera pass's opaque meshes into few draw calls. A scene built from primitives has
// hundreds of small parts that differ only in their placement and colour; drawn one by one they
// cost a draw call each. Parts whose material draws the same way (texture, lit or not, emission)
// are merged into one mesh in world space, their colours baked into the vertices:
//
//   settled parts  (unchanged for a while: the room, the shelves, the props) go into cached
//                  chunks of up to kChunkVertices vertices, rebuilt only when a member changes,
//                  leaves or joins; a chunk is one draw call for as long as it stays the same;
//   moving parts   go into palette groups of up to kPaletteSlots parts: a group's buffer holds
//                  its parts in their own space, each vertex naming its part's palette slot, and
//                  is built again only when a part joins or leaves it (or its mesh changes);
//                  each frame only the palette, the parts' placements, tints and emission, is
//                  sent, so a part that lights up or blinks keeps its place;
//   the rest       (moving meshes larger than kDynamicVertexLimit) the caller draws one by one.
//
// Chunks and groups are kept per camera; a camera that stops drawing gives them back at EndFrame.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/host/gl/RenderDevice.h"
#include "engine/math/Mat4.h"

namespace engine {
class Mesh;
}

namespace engine::gl {

class MeshBatcher {
public:
    static constexpr uint32_t kChunkVertices = 65536;
    static constexpr uint32_t kDynamicVertexLimit = 16384;
    // Frames a palette group keeps the slot of a part that is away.
    static constexpr int kGroupGraceFrames = 600;

    struct Part {
        uint64_t key = 0;        // stable for one renderer's sub-mesh
        uint64_t signature = 0;  // changes whenever the placement, mesh or material does
        const Mesh* mesh = nullptr;
        // The owner's handle on `mesh`, valid while the pass is open: a palette group keeps a
        // weak reference, so that it can build its buffer again while the part is away.
        const std::shared_ptr<const Mesh>* owner = nullptr;
        int subMesh = 0;
        Mat4 model;
        MaterialParams material;  // opaque
    };

    MeshBatcher() = default;
    MeshBatcher(const MeshBatcher&) = delete;
    MeshBatcher& operator=(const MeshBatcher&) = delete;

    // One camera pass, between the device's SetCamera and the next pass. `settledVersion`
    // changes whenever the settled parts of the pass may have (joined, left, changed); while it
    // is the one of the camera's last pass, its settled parts are those of that pass and need
    // not be given again (0: they are always given). Returns whether they are to be given.
    bool BeginPass(uint64_t camera, uint64_t settledVersion = 0);
    void AddSettled(const Part& part);
    void AddMoving(const Part& part);
    // Rebuilds what changed and draws the chunks and the moving parts' merge.
    void EndPass(RenderDevice& device);
    // Releases the chunks of cameras that drew nothing this frame.
    void EndFrame(RenderDevice& device);
    // Releases every GPU mesh the batcher holds.
    void Clear(RenderDevice& device);

    // Chunks rebuilt (uploaded again) in the last frame, and chunks held; palette groups built
    // in the last frame, and groups held.
    int ChunksBuilt() const { return built_; }
    size_t ChunkCount() const;
    int GroupsBuilt() const { return groupsBuilt_; }
    size_t GroupCount() const;

    // Appends a sub-mesh carried into world space by `model`, with `tint` multiplied into its
    // vertex colours and the winding turned to the GPU layer's (and back again under a mirroring
    // model matrix).
    static void AppendTransformed(MeshData& out, const Mesh& mesh, int subMesh, const Mat4& model,
                                  Color tint);
    // Appends a sub-mesh in its own space for a palette group: its vertices name `slot`, keep
    // their own colours (the slot's tint multiplies them), and its faces are wound for the GPU
    // layer as under a placement that mirrors or not.
    static void AppendLocal(MeshData& out, const Mesh& mesh, int subMesh, uint8_t slot,
                            bool mirrored);
    // The mesh to draw from: `source`, or a copy with smooth normals made in `holder` for a mesh
    // without normals (only then: a default Mesh allocates its first sub-mesh).
    static const Mesh& WithNormals(const Mesh& source, std::optional<Mesh>& holder);
    // Vertex `i` of a mesh with normals in its own space: position, normal, uv and colour.
    static GpuVertex LocalVertex(const Mesh& mesh, size_t i);

private:
    // What must be the same for parts to share a draw: everything of the material but its colour.
    using Style = std::tuple<TextureId, bool, bool, float, float, float, bool>;
    static Style StyleOf(const MaterialParams& m);
    static Style GroupStyleOf(const MaterialParams& m);
    static MaterialParams ParamsOf(const MaterialParams& m);

    struct Member {
        uint64_t key;
        uint64_t signature;
        uint32_t vertices;
    };
    struct Chunk {
        Style style;
        MaterialParams params;
        std::vector<Member> members;
        uint32_t vertices = 0;
        MeshId id = 0;
        uint64_t revision = 0;
        bool dirty = true;
    };
    struct GroupMember {
        uint64_t key;
        uint64_t meshId;
        uint64_t meshRevision;
        int subMesh;
        bool mirrored;
        uint32_t vertices;
        int64_t seen;  // the last frame its part was here
        bool changed;  // its part draws otherwise now: it goes
        std::weak_ptr<const Mesh> mesh;
    };
    struct Group {
        Style style;
        MaterialParams params;
        std::vector<GroupMember> members;  // slot i places member i
        std::vector<PaletteSlot> palette;
        std::vector<const Part*> parts;  // this pass's part of each slot, or null (away)
        uint32_t vertices = 0;
        MeshId id = 0;
        uint64_t revision = 0;
        bool dirty = true;
    };
    // Part key → chunk, as a sorted vector: parts join and leave chunks all the time, and a
    // node-based map would allocate for each of them.
    struct KeyIndex {
        std::vector<std::pair<uint64_t, size_t>> entries;

        std::vector<std::pair<uint64_t, size_t>>::iterator LowerBound(uint64_t key) {
            return std::lower_bound(entries.begin(), entries.end(), key,
                                    [](const auto& e, uint64_t k) { return e.first < k; });
        }
        const size_t* Find(uint64_t key) {
            auto it = LowerBound(key);
            return it != entries.end() && it->first == key ? &it->second : nullptr;
        }
        void Set(uint64_t key, size_t index) {
            auto it = LowerBound(key);
            if (it != entries.end() && it->first == key)
                it->second = index;
            else
                entries.insert(it, {key, index});
        }
        void Erase(uint64_t key) {
            auto it = LowerBound(key);
            if (it != entries.end() && it->first == key) entries.erase(it);
        }
        void Clear() { entries.clear(); }
    };
    struct PassState {
        std::vector<Chunk> chunks;
        KeyIndex where;  // part key → chunk
        std::vector<Group> groups;
        KeyIndex inGroup;  // part key → group index << 8 | slot
        // Where the moving part at each position of the pass's list was last seen: group
        // index << 8 | slot, or ~0.
        std::vector<size_t> places;
        int64_t frame = -1;
        uint64_t settledVersion = 0;  // the version its settled parts were last given at
    };

    void Remove(PassState& pass, uint64_t key);
    // Brings the pass's chunks to its settled parts, building again those that changed.
    void UpdateChunks(PassState& pass, RenderDevice& device);
    void UpdateGroups(PassState& pass, RenderDevice& device);

    std::unordered_map<uint64_t, PassState> passes_;
    PassState* pass_ = nullptr;
    bool settledGiven_ = true;  // this pass's settled parts are given
    static const Part* Find(const std::vector<Part>& parts, uint64_t key);

    std::vector<Part> settled_;    // this pass's settled parts, sorted at EndPass
    std::vector<Part> moving_;     // this pass's moving parts, in the order given
    std::vector<size_t> joining_;  // moving parts that join a group this pass
    MeshData scratch_;
    std::vector<uint64_t> leaving_;
    int64_t frame_ = 0;
    int built_ = 0, builtThisFrame_ = 0;
    int groupsBuilt_ = 0, groupsBuiltThisFrame_ = 0;
};

}  // namespace engine::gl
