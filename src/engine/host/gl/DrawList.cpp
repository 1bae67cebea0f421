/*
 * Stores the submitted draws and works out their drawing order as indices, leaving the stored
 * draws where they are.
 */
#include "engine/host/gl/DrawList.h"

#include <algorithm>

namespace engine::gl {

void DrawList::Add(MeshId mesh, const Mat4& model, const MaterialParams& material, int subMesh) {
    draws_.push_back({mesh, model, material, subMesh});
}

std::vector<uint32_t> DrawList::Order(const Mat4& viewProjection) const {
    std::vector<uint32_t> opaque, transparent;
    // Indexed like draws_, so the comparator can look depths up by draw index; opaque entries keep
    // an unused 0.
    std::vector<float> depth(draws_.size(), 0.0f);
    for (uint32_t i = 0; i < draws_.size(); ++i) {
        if (!draws_[i].material.transparent) {
            opaque.push_back(i);
            continue;
        }
        const Vec4 origin{draws_[i].model.m[3][0], draws_[i].model.m[3][1], draws_[i].model.m[3][2],
                          1};
        const Vec4 clip = viewProjection * origin;
        // Clip z over w grows with distance for perspective and orthographic projections alike.
        depth[i] = clip.w != 0 ? clip.z / clip.w : clip.z;
        transparent.push_back(i);
    }
    // Draws 1, 3 and 4 at depths 0.2, 0.9 and 0.9 come out as 3, 4, 1.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](uint32_t a, uint32_t b) { return depth[a] > depth[b]; });
    opaque.insert(opaque.end(), transparent.begin(), transparent.end());
    return opaque;
}

}  // namespace engine::gl
