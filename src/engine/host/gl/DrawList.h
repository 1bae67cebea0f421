#pragma once
// The meshes of one camera pass in the order they are drawn: opaque meshes first, in the order
// they were submitted (deterministic, and the depth buffer sorts them out), then transparent
// meshes from the farthest to the nearest so that blending composes correctly. A palette draw
// keeps its palette in the list until it is cleared.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/host/gl/GpuTypes.h"

namespace engine::gl {

struct MeshDraw {
    MeshId mesh = 0;
    Mat4 model;
    MaterialParams material;
    int subMesh = 0;
    // A palette draw's slots, in the list's palette store; none for a plain draw.
    uint32_t paletteFirst = 0;
    uint32_t paletteCount = 0;
};

class DrawList {
public:
    void Clear() {
        draws_.clear();
        palettes_.clear();
    }
    void Add(MeshId mesh, const Mat4& model, const MaterialParams& material, int subMesh = 0);
    // A palette draw (RenderDevice::DrawPalette): drawn with the opaque meshes when its
    // material is opaque.
    void AddPalette(MeshId mesh, std::span<const PaletteSlot> palette,
                    const MaterialParams& material);
    size_t Size() const { return draws_.size(); }
    bool Empty() const { return draws_.empty(); }

    // Indices into the submitted draws in drawing order for a camera with `viewProjection`.
    // Transparent meshes are ordered by the depth of their model origin; ties keep submission
    // order. The list is valid until the next call.
    const std::vector<uint32_t>& Order(const Mat4& viewProjection) const;
    const MeshDraw& At(uint32_t index) const { return draws_[index]; }
    std::span<const PaletteSlot> Palette(const MeshDraw& draw) const {
        return std::span<const PaletteSlot>(palettes_).subspan(draw.paletteFirst,
                                                               draw.paletteCount);
    }

private:
    std::vector<MeshDraw> draws_;
    std::vector<PaletteSlot> palettes_;
    // Reused by Order, so that ordering a pass allocates nothing once the buffers have grown.
    mutable std::vector<uint32_t> order_, transparent_;
    mutable std::vector<float> depth_;
};

}  // namespace engine::gl
