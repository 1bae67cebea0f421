#pragma once
// Extrudes a rectangular cross-section along a path of reference points into a mesh: the
// points run along the top centre of the strip, `width` across it and `height` below it.
//
// Generate makes one closed box per pair of neighbouring points; GenerateToTexture makes one
// continuous solid with shared vertices, textured along its length. In both the width lies
// across the path's heading at each point (along x for a path along z) and turns with it.

#include <memory>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Mesh.h"

namespace PaxLib {

class GenerateMeshFromReferencePointsService {
public:
    GenerateMeshFromReferencePointsService() = delete;

    // 24 vertices and 36 indices per pair of points; an empty mesh for fewer than 2 points.
    static std::shared_ptr<engine::Mesh> Generate(const std::vector<engine::Vec3>& points,
                                                  float width, float height);
    // 4 vertices per point; caps at both ends; an empty mesh for no points.
    static std::shared_ptr<engine::Mesh> GenerateToTexture(const std::vector<engine::Vec3>& points,
                                                           float width, float height);
};

}  // namespace PaxLib
