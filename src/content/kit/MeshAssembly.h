#pragma once
// Joins primitive meshes into one mesh with material slots: each piece is placed (moved, turned,
// scaled) into the assembly's space and its triangles go into the sub-mesh of its slot. A piece
// may keep only some of its triangles (a hair shell is the part of a sphere above the brow), in
// which case only the vertices those triangles use are taken over.
//
//   MeshAssembly body;
//   body.Add(*MeshBuilder::Sphere(0.19f), kSkin, {0, 1.52f, 0});
//   body.Add(*MeshBuilder::Sphere(0.2f), kHair, {0, 1.54f, -0.01f}, {}, {1, 1, 1},
//            [](Vec3 c) { return c.y > 0.02f; });
//   auto mesh = body.Build("Body", true);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Mesh.h"

namespace content {

class MeshAssembly {
public:
    // Chooses a triangle by its centroid, in the piece's own space (before placing).
    using Keep = std::function<bool(engine::Vec3 centroid)>;

    MeshAssembly& Add(const engine::Mesh& mesh, int slot, engine::Vec3 at = {},
                      engine::Vec3 euler = {}, engine::Vec3 scale = engine::Vec3::One(),
                      const Keep& keep = {});
    MeshAssembly& Add(const std::shared_ptr<engine::Mesh>& mesh, int slot, engine::Vec3 at = {},
                      engine::Vec3 euler = {}, engine::Vec3 scale = engine::Vec3::One(),
                      const Keep& keep = {}) {
        return mesh ? Add(*mesh, slot, at, euler, scale, keep) : *this;
    }

    bool Empty() const { return vertices_.empty(); }
    // The sub-mesh count is the highest slot used + 1 (at least `minSlots`). `flat` gives every
    // triangle its own face normal: the faceted low-poly look.
    std::shared_ptr<engine::Mesh> Build(std::string name, bool flat, int minSlots = 1) const;

private:
    std::vector<engine::Vec3> vertices_;
    std::vector<engine::Vec2> uv_;
    std::vector<std::vector<uint32_t>> slots_;
};

}  // namespace content
