#pragma once
// The meshes of one camera pass in the order they are drawn: opaque meshes first, in the order
// they were submitted (deterministic, and the depth buffer sorts them out), then transparent
// meshes from the farthest to the nearest so that blending composes correctly.

#include <cstdint>
#include <vector>

#include "engine/host/gl/GpuTypes.h"

namespace engine::gl {

struct MeshDraw {
    MeshId mesh = 0;
    Mat4 model;
    MaterialParams material;
    int subMesh = 0;
};

class DrawList {
public:
    void Clear() { draws_.clear(); }
    void Add(MeshId mesh, const Mat4& model, const MaterialParams& material, int subMesh = 0);
    size_t Size() const { return draws_.size(); }
    bool Empty() const { return draws_.empty(); }

    // Indices into the submitted draws in drawing order for a camera with `viewProjection`.
    // Transparent meshes are ordered by the depth of their model origin; ties keep submission
    // order.
    std::vector<uint32_t> Order(const Mat4& viewProjection) const;
    const MeshDraw& At(uint32_t index) const { return draws_[index]; }

private:
    std::vector<MeshDraw> draws_;
};

}  // namespace engine::gl
