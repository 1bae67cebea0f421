#pragma once
// Small tools that the content builders share: placing children, giving an object a mesh, and
// re-shaping primitive meshes so that an object's pivot sits where the game's code expects it
// (the lower end of a stacked part, the upper end of a spring) and its stretch axis points the
// right way.

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Mat4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

// A child object at a local position and local Euler angles (degrees).
engine::SceneObject& Child(engine::SceneObject& parent, std::string name,
                           engine::Vec3 localPosition = {}, engine::Vec3 localEuler = {});

// The mesh built by `build` under `key`, built once per process and shared after that: meshes
// are read-only once built, and the templates of every engine show the same shapes.
std::shared_ptr<const engine::Mesh> Memo(
    const std::string& key, const std::function<std::shared_ptr<engine::Mesh>()>& build);

// Puts a mesh renderer with `mesh` and `material` on `object`.
engine::MeshRenderer& Show(engine::SceneObject& object, std::shared_ptr<const engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material);

// A copy of `mesh` with every vertex carried through `m` (normals through its inverse
// transpose; a transform that mirrors space is not supported).
std::shared_ptr<engine::Mesh> Transformed(const engine::Mesh& mesh, const engine::Mat4& m);
std::shared_ptr<engine::Mesh> Moved(const engine::Mesh& mesh, engine::Vec3 offset);
// Moved so that its lowest point lies at y = 0: the object's pivot is the mesh's lower end.
std::shared_ptr<engine::Mesh> StandingOnPivot(const engine::Mesh& mesh);
// Moved so that its highest point lies at y = 0: the mesh hangs from the object's pivot.
std::shared_ptr<engine::Mesh> HangingFromPivot(const engine::Mesh& mesh);
// An upright mesh (its length along +y) re-expressed for an object turned -90° about x, whose
// local z points along world y: in the scene it looks as it did, but it stretches with the
// object's local z scale.
std::shared_ptr<engine::Mesh> LengthAlongLocalZ(const engine::Mesh& mesh);

// One mesh holding every given mesh (all in sub-mesh 0), for an object that must carry a single
// renderer of several primitive shapes.
std::shared_ptr<engine::Mesh> Combined(std::span<const std::shared_ptr<const engine::Mesh>> meshes);

// A coil spring: a wire of `wireRadius` wound `turns` times around the y axis at `coilRadius`,
// from y = 0 up to y = height.
std::shared_ptr<engine::Mesh> CoilSpring(float coilRadius, float wireRadius, float height,
                                         int turns);

// The Euler angles of an object whose local z points along world y.
constexpr engine::Vec3 kLocalZUp{-90, 0, 0};

}  // namespace content
