#pragma once
// The building kit of the authored world: a Kit adds shaped, painted pieces under one parent
// object, and each piece is placed in a chain, so a builder reads as a description of the scene:
//
//   Kit room(e, root);
//   room.Box("Counter", {5.0f, 0.94f, 0.7f}, shop_palette::kWoodDark).At(0, 0.47f, 0.9f);
//   Kit shelf = room.Group("Shelf").At(-2, 1.6f, 3.3f);
//   shelf.Cylinder("Jar", 0.08f, 0.2f, shop_palette::kSky).At(0.3f, 0.1f, 0);
//
// Pieces are low-poly and flat-shaded; meshes of equal shape are built once and shared, and so
// are the materials of equal colour (Paint, Glow). A renderer that game code recolours makes its
// own instance first, so sharing never leaks a change to other pieces.
//
// The object templates of the lock, key and box are authored closer to the metal: smooth meshes
// re-shaped so that each object's pivot sits where the game's code expects it (the lower end of a
// stacked part, the upper end of a spring) and its stretch axis points the right way, each with a
// named material of its own that the game's code may recolour (NewPaint, NewUnlit):
//
//   engine::SceneObject& spring = Child(pin, "Spring", {0, top, 0}, kLocalZUp);
//   Show(spring, LengthAlongLocalZ(*HangingFromPivot(*coil)), NewPaint(kSpring, "Spring"));

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace content {

// The lit material of a colour, shared by every piece painted with it.
std::shared_ptr<engine::Material> Paint(engine::Color color);
// A material that glows in its colour (lamp bulbs, window panes), shared per colour.
std::shared_ptr<engine::Material> Glow(engine::Color color);
// A lit material of its own, not shared.
std::shared_ptr<engine::Material> NewPaint(engine::Color color, std::string name);
// An unlit material of its own, for marks that must read the same under any light.
std::shared_ptr<engine::Material> NewUnlit(engine::Color color, std::string name);

// Shared low-poly meshes, built once per shape.
namespace shapes {
std::shared_ptr<const engine::Mesh> Box(engine::Vec3 size, float round = 0);
std::shared_ptr<const engine::Mesh> Cylinder(
    float radius, float height, int segments = 12,
    engine::MeshBuilder::Axis axis = engine::MeshBuilder::Axis::Y);
std::shared_ptr<const engine::Mesh> Sphere(float radius, int segments = 10);
std::shared_ptr<const engine::Mesh> Capsule(
    float radius, float height, int segments = 10,
    engine::MeshBuilder::Axis axis = engine::MeshBuilder::Axis::Y);
std::shared_ptr<const engine::Mesh> Cone(
    float radius, float height, int segments = 12,
    engine::MeshBuilder::Axis axis = engine::MeshBuilder::Axis::Y);
std::shared_ptr<const engine::Mesh> Torus(
    float major, float minor, int majorSegments = 16, int minorSegments = 6,
    engine::MeshBuilder::Axis axis = engine::MeshBuilder::Axis::Y);
// An outline in the XY plane extruded along z.
std::shared_ptr<const engine::Mesh> Extrusion(std::span<const engine::Vec2> outline, float depth);
// The same mesh with a face normal per triangle.
std::shared_ptr<engine::Mesh> Faceted(const engine::Mesh& mesh);
}  // namespace shapes

// --- Re-shaping meshes ---------------------------------------------------------------------------

// The mesh built by `build` under `key`, built once per process and shared after that (in the
// same store as the shapes above, but kept as built: smooth).
std::shared_ptr<const engine::Mesh> Memo(
    const std::string& key, const std::function<std::shared_ptr<engine::Mesh>()>& build);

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
// The Euler angles of an object whose local z points along world y.
constexpr engine::Vec3 kLocalZUp{-90, 0, 0};

// One mesh holding every given mesh (all in sub-mesh 0), for an object that must carry a single
// renderer of several primitive shapes. When any of them has vertex colours the result keeps
// them, and the others' vertices are white: one draw of several colours under a white material.
std::shared_ptr<engine::Mesh> Combined(std::span<const std::shared_ptr<const engine::Mesh>> meshes);
// A copy of `mesh` whose every vertex has `color` (which a material's colour multiplies).
std::shared_ptr<engine::Mesh> Tinted(const engine::Mesh& mesh, engine::Color color);

// A coil spring: a wire of `wireRadius` wound `turns` times around the y axis at `coilRadius`,
// from y = 0 up to y = height.
std::shared_ptr<engine::Mesh> CoilSpring(float coilRadius, float wireRadius, float height,
                                         int turns);

// --- Objects of the templates
// ---------------------------------------------------------------------

// A child object at a local position and local Euler angles (degrees).
engine::SceneObject& Child(engine::SceneObject& parent, std::string name,
                           engine::Vec3 localPosition = {}, engine::Vec3 localEuler = {});

// Puts a mesh renderer with `mesh` and `material` on `object`.
engine::MeshRenderer& Show(engine::SceneObject& object, std::shared_ptr<const engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material);

// --- Pieces of the scenes
// -------------------------------------------------------------------------

// One piece in the scene, for placing it where it was made.
class Piece {
public:
    explicit Piece(engine::SceneObject& object) : object_(&object) {}

    Piece& At(float x, float y, float z);
    Piece& At(engine::Vec3 p) { return At(p.x, p.y, p.z); }
    Piece& Turn(float x, float y, float z);
    Piece& Scale(float x, float y, float z);
    Piece& Scale(float uniform) { return Scale(uniform, uniform, uniform); }
    Piece& Layer(int layer);
    Piece& Hidden();

    engine::SceneObject& Object() const { return *object_; }
    engine::MeshRenderer* Renderer() const;
    operator engine::SceneObject&() const { return *object_; }

private:
    engine::SceneObject* object_;
};

class Kit {
public:
    Kit(engine::Engine& engine, engine::SceneObject& parent) : engine_(&engine), parent_(&parent) {}

    // An empty child, and a kit that builds under it.
    Kit Group(std::string name, engine::Vec3 at = {}, engine::Vec3 turn = {});

    Piece Empty(std::string name);
    Piece Box(std::string name, engine::Vec3 size, engine::Color color, float round = 0);
    Piece Cylinder(std::string name, float radius, float height, engine::Color color,
                   int segments = 12,
                   engine::MeshBuilder::Axis axis = engine::MeshBuilder::Axis::Y);
    Piece Sphere(std::string name, float radius, engine::Color color, int segments = 10);
    Piece Capsule(std::string name, float radius, float height, engine::Color color,
                  engine::MeshBuilder::Axis axis = engine::MeshBuilder::Axis::Y);
    Piece Cone(std::string name, float radius, float height, engine::Color color, int segments = 12,
               engine::MeshBuilder::Axis axis = engine::MeshBuilder::Axis::Y);
    Piece Torus(std::string name, float major, float minor, engine::Color color,
                engine::MeshBuilder::Axis axis = engine::MeshBuilder::Axis::Y);
    // A glowing sphere: a lamp's bulb, a fairy light.
    Piece Bulb(std::string name, float radius, engine::Color color);
    Piece Mesh(std::string name, std::shared_ptr<const engine::Mesh> mesh,
               std::shared_ptr<engine::Material> material);
    Piece Mesh(std::string name, std::shared_ptr<const engine::Mesh> mesh,
               std::vector<std::shared_ptr<engine::Material>> materials);

    engine::SceneObject& Root() const { return *parent_; }
    engine::Engine& GetEngine() const { return *engine_; }
    // Pieces made from now on are put on this layer (the parent's layer to begin with).
    void SetLayer(int layer) { layer_ = layer; }

private:
    engine::SceneObject& Child(std::string name);

    engine::Engine* engine_;
    engine::SceneObject* parent_;
    int layer_ = -1;
};

}  // namespace content
