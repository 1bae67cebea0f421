#include "engine/host/gl/DrawList.h"

#include <algorithm>

namespace engine::gl {

void DrawList::Add(MeshId mesh, const Mat4& model, const MaterialParams& material, int subMesh) {
    draws_.push_back({mesh, model, material, subMesh, 0, 0});
}

void DrawList::AddPalette(MeshId mesh, std::span<const PaletteSlot> palette,
                          const MaterialParams& material) {
    const auto first = static_cast<uint32_t>(palettes_.size());
    palettes_.insert(palettes_.end(), palette.begin(), palette.end());
    draws_.push_back(
        {mesh, Mat4::Identity(), material, 0, first, static_cast<uint32_t>(palette.size())});
}

const std::vector<uint32_t>& DrawList::Order(const Mat4& viewProjection) const {
    order_.clear();
    transparent_.clear();
    depth_.assign(draws_.size(), 0.0f);
    for (uint32_t i = 0; i < draws_.size(); ++i) {
        if (!draws_[i].material.transparent) {
            order_.push_back(i);
            continue;
        }
        const Vec4 origin{draws_[i].model.m[3][0], draws_[i].model.m[3][1], draws_[i].model.m[3][2],
                          1};
        const Vec4 clip = viewProjection * origin;
        // Clip z over w grows with distance for perspective and orthographic projections alike.
        depth_[i] = clip.w != 0 ? clip.z / clip.w : clip.z;
        transparent_.push_back(i);
    }
    // An insertion sort: stable, and unlike std::stable_sort it needs no buffer of its own; a
    // pass holds few transparent meshes.
    for (size_t i = 1; i < transparent_.size(); ++i) {
        const uint32_t moving = transparent_[i];
        size_t j = i;
        for (; j > 0 && depth_[transparent_[j - 1]] < depth_[moving]; --j)
            transparent_[j] = transparent_[j - 1];
        transparent_[j] = moving;
    }
    order_.insert(order_.end(), transparent_.begin(), transparent_.end());
    return order_;
}

}  // namespace engine::gl
