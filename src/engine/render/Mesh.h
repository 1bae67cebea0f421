#pragma once
// A triangle mesh on the CPU side: positions, normals, texture coordinates, optional vertex
// colours and one index list per sub-mesh (one material slot each). Renderers share meshes
// through std::shared_ptr<const Mesh>; a mesh is built once and then read.
//
// Winding: a front face's corners (a, b, c) turn counter-clockwise by the right-hand rule about
// its outward normal, i.e. cross(b - a, c - a) points out of the surface. The engine's view
// space is left-handed (+Z forward), so on screen a front face appears clockwise; the GPU
// renderer selects its front face accordingly.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"
#include "engine/render/ResourceKey.h"

namespace engine {

class Mesh {
public:
    // The smallest index type that can address every vertex; the GPU renderer uploads with it.
    enum class IndexFormat { UInt16, UInt32 };
    enum class Shading {
        Smooth,  // corners at the same position share one normal, across split vertices too
        Flat,    // every triangle gets its own corners and its face normal
    };

    std::string name;

    // The identity a drawing host caches this mesh's GPU buffers under, and the count of changes
    // to its geometry (every setter and recalculation that alters it raises the revision).
    uint64_t Id() const { return key_.Id(); }
    uint64_t Revision() const { return key_.Revision(); }

    // --- Vertex data ----------------------------------------------------------------------------
    size_t VertexCount() const { return vertices_.size(); }
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    // Replaces the positions and recomputes the bounds. A different vertex count drops the other
    // attributes and the triangles, which no longer match.
    void SetVertices(std::vector<Vec3> vertices);
    const std::vector<Vec3>& Normals() const { return normals_; }
    const std::vector<Vec2>& UV() const { return uv_; }
    const std::vector<Color>& Colors() const { return colors_; }
    // Attributes are empty or hold one entry per vertex; a list of another length is refused
    // (false) and the mesh is left unchanged.
    bool SetNormals(std::vector<Vec3> normals);
    bool SetUV(std::vector<Vec2> uv);
    bool SetColors(std::vector<Color> colors);

    // --- Triangles ------------------------------------------------------------------------------
    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Grows with empty sub-meshes or drops the last ones; at least one sub-mesh remains.
    void SetSubMeshCount(int count);
    // Three indices per triangle. A list whose length is no multiple of three, that names a
    // vertex that does not exist or a negative sub-mesh is refused (false) and nothing changes;
    // the sub-mesh count grows to hold `subMesh`.
    bool SetTriangles(std::span<const uint32_t> indices, int subMesh = 0);
    bool SetTriangles(std::span<const uint16_t> indices, int subMesh = 0);
    bool SetTriangles(std::initializer_list<uint32_t> indices, int subMesh = 0) {
        return SetTriangles(std::span<const uint32_t>(indices.begin(), indices.size()), subMesh);
    }
    // The indices of one sub-mesh (empty for a sub-mesh that does not exist).
    const std::vector<uint32_t>& Triangles(int subMesh = 0) const;
    // Every sub-mesh's indices, in sub-mesh order.
    std::vector<uint32_t> AllTriangles() const;
    size_t IndexCount() const { return indexCount_; }
    IndexFormat GetIndexFormat() const {
        return vertices_.size() <= 65536 ? IndexFormat::UInt16 : IndexFormat::UInt32;
    }

    // --- Derived data ---------------------------------------------------------------------------
    // The box around every vertex, in the mesh's own space; a zero box for an empty mesh.
    const engine::Bounds& Bounds() const { return bounds_; }
    void RecalculateBounds();
    // Each vertex gets the mean of the faces that use it, weighted by the face's angle at that
    // corner (so the result does not depend on how faces are split into triangles); vertices
    // that are split (a box's corners) keep hard edges.
    void RecalculateNormals();
    void RecalculateNormals(Shading shading);
    void Clear();

private:
    std::vector<Vec3> AngleWeightedNormalSums() const;
    void CountIndices();

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> subMeshes_ = std::vector<std::vector<uint32_t>>(1);
    size_t indexCount_ = 0;  // over every sub-mesh, kept with them
    engine::Bounds bounds_;
    ResourceKey key_;
};

}  // namespace engine
