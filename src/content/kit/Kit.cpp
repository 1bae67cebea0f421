/*
 * Supplies the materials, meshes and scene objects that builders put together. Shape functions
 * look in one process-wide mesh map and build only on a miss, while Paint and Glow do the same
 * with a material map. Kit's shape methods join such a mesh and material on a new child object and
 * return a Piece for placing it. The re-shaping functions work on copies, so a shared mesh can be
 * passed to them without changing. Neither map has a lock or drops entries, so calls must not
 * overlap across threads.
 */
#include "content/kit/Kit.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/math/Quat.h"

namespace content {

using engine::Color;
using engine::Vec3;
namespace mb = engine::MeshBuilder;

namespace {

// Three decimals decide which colours count as equal: red 0.5001 and 0.5004 both print as 0.500,
// so whichever was made first serves both. The kind in front keeps a painted and a glowing
// material of one colour apart in the same map.
std::string ColorKey(const char* kind, Color c) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s %.3f %.3f %.3f %.3f", kind, c.r, c.g, c.b, c.a);
    return buffer;
}

// Keys of built shapes: their builder's name and its arguments.
template <class... Args>
std::string ShapeKey(const char* kind, Args... args) {
    // Every argument goes through double so that counts and axis numbers share one format: a box
    // of 1 by 2 by 3 without rounding becomes "box 1.0000 2.0000 3.0000 0.0000". Sizes that agree
    // to four decimals share a mesh.
    std::string key = kind;
    char buffer[32];
    ((std::snprintf(buffer, sizeof buffer, " %.4f", static_cast<double>(args)), key += buffer),
     ...);
    return key;
}

// A static inside the function is made on the first call, so static initialisers elsewhere can use
// it whatever their order.
std::map<std::string, std::shared_ptr<engine::Material>>& Materials() {
    static std::map<std::string, std::shared_ptr<engine::Material>> materials;
    return materials;
}

std::map<std::string, std::shared_ptr<const engine::Mesh>>& Meshes() {
    static std::map<std::string, std::shared_ptr<const engine::Mesh>> meshes;
    return meshes;
}

// Runs make only on a miss and stores a faceted copy of its result. The key must hold every
// argument that changes the shape, because a hit returns the stored mesh without looking at make.
template <class Make>
std::shared_ptr<const engine::Mesh> Shared(const std::string& key, Make make) {
    auto& meshes = Meshes();
    if (auto it = meshes.find(key); it != meshes.end()) return it->second;
    std::shared_ptr<engine::Mesh> built = make();
    std::shared_ptr<const engine::Mesh> mesh =
        built ? std::shared_ptr<const engine::Mesh>(shapes::Faceted(*built)) : nullptr;
    // A null result is stored too, so a failed build is not tried again for that key.
    meshes.emplace(key, mesh);
    return mesh;
}

}  // namespace

// The key doubles as the material's name. Callers receive the stored material itself, so writing
// to it directly changes every piece painted in that colour.
std::shared_ptr<engine::Material> Paint(Color color) {
    auto& materials = Materials();
    const std::string key = ColorKey("paint", color);
    if (auto it = materials.find(key); it != materials.end()) return it->second;
    auto m = engine::Material::Create(key, color);
    materials.emplace(key, m);
    return m;
}

std::shared_ptr<engine::Material> Glow(Color color) {
    auto& materials = Materials();
    const std::string key = ColorKey("glow", color);
    if (auto it = materials.find(key); it != materials.end()) return it->second;
    auto m = engine::Material::Create(key, color, engine::Material::Shader::Unlit);
    m->EnableKeyword(engine::Material::kEmissionKeyword);
    m->emissionColor = color;
    materials.emplace(key, m);
    return m;
}

std::shared_ptr<engine::Material> NewPaint(Color color, std::string name) {
    return engine::Material::Create(std::move(name), color);
}

std::shared_ptr<engine::Material> NewUnlit(Color color, std::string name) {
    return engine::Material::Create(std::move(name), color, engine::Material::Shader::Unlit);
}

namespace shapes {

// Copies first because the argument may be a stored mesh that other pieces are showing.
std::shared_ptr<engine::Mesh> Faceted(const engine::Mesh& mesh) {
    auto copy = std::make_shared<engine::Mesh>(mesh);
    copy->RecalculateNormals(engine::Mesh::Shading::Flat);
    copy->RecalculateBounds();
    return copy;
}

// Any rounding of zero or less gives the plain box, though 0 and -1 make different keys and so
// separate meshes. The fixed 2 is left out of the key; if it became a parameter it would have to
// join it, as would the constants in the shapes below.
std::shared_ptr<const engine::Mesh> Box(Vec3 size, float round) {
    return Shared(ShapeKey("box", size.x, size.y, size.z, round),
                  [&] { return round > 0 ? mb::RoundedBox(size, round, 2) : mb::Box(size); });
}

std::shared_ptr<const engine::Mesh> Cylinder(float radius, float height, int segments,
                                             mb::Axis axis) {
    return Shared(ShapeKey("cylinder", radius, height, segments, static_cast<int>(axis)),
                  [&] { return mb::Cylinder(radius, height, segments, true, axis); });
}

// The third argument is two thirds of the segments, rounded down and at least 4: 10 segments give
// 6, and 5 give 4 rather than 3.
std::shared_ptr<const engine::Mesh> Sphere(float radius, int segments) {
    return Shared(ShapeKey("sphere", radius, segments),
                  [&] { return mb::Sphere(radius, segments, std::max(4, segments * 2 / 3)); });
}

std::shared_ptr<const engine::Mesh> Capsule(float radius, float height, int segments,
                                            mb::Axis axis) {
    return Shared(ShapeKey("capsule", radius, height, segments, static_cast<int>(axis)),
                  [&] { return mb::Capsule(radius, height, segments, 3, axis); });
}

std::shared_ptr<const engine::Mesh> Cone(float radius, float height, int segments, mb::Axis axis) {
    return Shared(ShapeKey("cone", radius, height, segments, static_cast<int>(axis)),
                  [&] { return mb::Cone(radius, height, segments, true, axis); });
}

std::shared_ptr<const engine::Mesh> Torus(float major, float minor, int majorSegments,
                                          int minorSegments, mb::Axis axis) {
    return Shared(
        ShapeKey("torus", major, minor, majorSegments, minorSegments, static_cast<int>(axis)),
        [&] { return mb::Torus(major, minor, majorSegments, minorSegments, axis); });
}

// The key lists the depth and then each point in order, so the same outline begun at another
// corner is built as a second mesh. Capturing the outline by reference is fine, as Shared calls
// the builder before it returns.
std::shared_ptr<const engine::Mesh> Extrusion(std::span<const engine::Vec2> outline, float depth) {
    std::string key = ShapeKey("extrusion", depth);
    for (const engine::Vec2& p : outline) key += ShapeKey("", p.x, p.y);
    return Shared(key, [&] { return mb::Extrude(outline, depth); });
}

}  // namespace shapes

// Sets no layer, unlike Kit::Child, so a template that needs one has to set it afterwards.
engine::SceneObject& Child(engine::SceneObject& parent, std::string name,
                           engine::Vec3 localPosition, engine::Vec3 localEuler) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(std::move(name), &parent);
    o.GetNode().SetLocalPosition(localPosition);
    o.GetNode().SetLocalEulerAngles(localEuler);
    return o;
}

// On a hit build is ignored, so the key must name everything the result depends on. The prefix
// keeps a caller's key from meeting a shape's key and getting a faceted mesh. The entry is added
// after build returns, so build may itself use shapes or Memo under another key.
std::shared_ptr<const engine::Mesh> Memo(
    const std::string& key, const std::function<std::shared_ptr<engine::Mesh>()>& build) {
    auto& meshes = Meshes();
    const std::string memoKey = "memo " + key;
    if (auto it = meshes.find(memoKey); it != meshes.end()) return it->second;
    std::shared_ptr<const engine::Mesh> mesh = build();
    meshes.emplace(memoKey, mesh);
    return mesh;
}

engine::MeshRenderer& Show(engine::SceneObject& object, std::shared_ptr<const engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material) {
    return object.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

// Starting from a full copy carries over triangles, UVs and colours; only positions and normals
// are replaced.
std::shared_ptr<engine::Mesh> Transformed(const engine::Mesh& mesh, const engine::Mat4& m) {
    auto out = std::make_shared<engine::Mesh>(mesh);
    std::vector<engine::Vec3> vertices;
    vertices.reserve(mesh.VertexCount());
    for (const engine::Vec3& v : mesh.Vertices()) vertices.push_back(m.MultiplyPoint3x4(v));
    // Plain multiplication would tilt normals under uneven scale. With x doubled, a slope along
    // (1,-1,0) becomes (2,-1,0); its normal (1,1,0) becomes (0.5,1,0), still at right angles. The
    // matrix must have an inverse, so no axis may be scaled to zero.
    const engine::Mat4 normalMatrix = m.Inverse().Transposed();
    std::vector<engine::Vec3> normals;
    normals.reserve(mesh.Normals().size());
    for (const engine::Vec3& n : mesh.Normals())
        normals.push_back(normalMatrix.MultiplyVector(n).Normalized());
    out->SetVertices(std::move(vertices));
    out->SetNormals(std::move(normals));
    return out;
}

std::shared_ptr<engine::Mesh> Moved(const engine::Mesh& mesh, engine::Vec3 offset) {
    return Transformed(mesh, engine::Mat4::Translate(offset));
}

// Relies on the mesh's bounds matching its vertices. A box from y = -0.5 to 0.5 moves up 0.5 and
// spans 0 to 1; HangingFromPivot would put it at -1 to 0.
std::shared_ptr<engine::Mesh> StandingOnPivot(const engine::Mesh& mesh) {
    return Moved(mesh, {0, -mesh.Bounds().Min().y, 0});
}

std::shared_ptr<engine::Mesh> HangingFromPivot(const engine::Mesh& mesh) {
    return Moved(mesh, {0, -mesh.Bounds().Max().y, 0});
}

// This turn is the opposite of kLocalZUp: a tip at (0,1,0) is stored at (0,0,1), and the object's
// own turn brings it back to (0,1,0).
std::shared_ptr<engine::Mesh> LengthAlongLocalZ(const engine::Mesh& mesh) {
    return Transformed(mesh, engine::Mat4::Rotate(engine::Quat::Euler(90, 0, 0)));
}

// Null entries are skipped. Whether any mesh has colours is settled first, since uncoloured meshes
// ahead of a coloured one need white entries as well.
std::shared_ptr<engine::Mesh> Combined(
    std::span<const std::shared_ptr<const engine::Mesh>> meshes) {
    std::vector<engine::Vec3> vertices, normals;
    std::vector<engine::Vec2> uv;
    std::vector<engine::Color> colors;
    std::vector<uint32_t> triangles;
    bool anyColors = false;
    for (const auto& m : meshes) anyColors = anyColors || (m && !m->Colors().empty());
    for (const auto& m : meshes) {
        if (!m) continue;
        // Indices of each mesh start at zero, so they are shifted past the vertices already
        // gathered: after a mesh of 24, index 0 becomes 24. It must be read before the insert
        // below.
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), m->Vertices().begin(), m->Vertices().end());
        normals.insert(normals.end(), m->Normals().begin(), m->Normals().end());
        uv.insert(uv.end(), m->UV().begin(), m->UV().end());
        if (anyColors) {
            // This mesh's vertices are already in the list, so resizing to its length adds exactly
            // the missing whites: 24 coloured and then 10 plain vertices grow the colours from 24
            // to 34.
            if (m->Colors().size() == m->VertexCount())
                colors.insert(colors.end(), m->Colors().begin(), m->Colors().end());
            else
                colors.resize(vertices.size(), engine::Color::White());
        }
        for (uint32_t i : m->AllTriangles()) triangles.push_back(base + i);
    }
    auto out = std::make_shared<engine::Mesh>();
    out->SetVertices(std::move(vertices));
    // Normals and UVs are kept only when they cover every vertex. One mesh of 10 without UVs
    // beside one of 24 with them leaves 24 for 34, and the result has none.
    if (normals.size() == out->VertexCount()) out->SetNormals(std::move(normals));
    if (uv.size() == out->VertexCount()) out->SetUV(std::move(uv));
    if (anyColors) out->SetColors(std::move(colors));
    out->SetTriangles(std::span<const uint32_t>(triangles));
    return out;
}

// Colours already in the mesh are replaced, not multiplied.
std::shared_ptr<engine::Mesh> Tinted(const engine::Mesh& mesh, engine::Color color) {
    auto out = std::make_shared<engine::Mesh>(mesh);
    out->SetColors(std::vector<engine::Color>(out->VertexCount(), color));
    return out;
}

// Three turns make 42 steps and 43 points, both ends included; point 14 is one full turn round at
// a third of the height. At least one turn is required, because t divides by the step count.
std::shared_ptr<engine::Mesh> CoilSpring(float coilRadius, float wireRadius, float height,
                                         int turns) {
    constexpr int kStepsPerTurn = 14;
    const int steps = turns * kStepsPerTurn;
    std::vector<engine::Vec3> path;
    path.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float a = t * static_cast<float>(turns) * 2.0f * engine::kPi;
        path.push_back({coilRadius * std::cos(a), t * height, coilRadius * std::sin(a)});
    }
    const float radius[] = {wireRadius};
    return engine::MeshBuilder::Tube(path, radius, 6, true);
}

// The placing methods overwrite local values instead of adding to them, so a second At replaces
// the first. A Piece is only a pointer to its object: copies move the same object, and none may
// outlive it.
Piece& Piece::At(float x, float y, float z) {
    object_->GetNode().SetLocalPosition({x, y, z});
    return *this;
}

Piece& Piece::Turn(float x, float y, float z) {
    object_->GetNode().SetLocalEulerAngles({x, y, z});
    return *this;
}

Piece& Piece::Scale(float x, float y, float z) {
    object_->GetNode().SetLocalScale({x, y, z});
    return *this;
}

// Replaces the layer that Kit::Child gave the object.
Piece& Piece::Layer(int layer) {
    object_->SetLayer(layer);
    return *this;
}

Piece& Piece::Hidden() {
    object_->SetActive(false);
    return *this;
}

engine::MeshRenderer* Piece::Renderer() const {
    return object_->GetComponent<engine::MeshRenderer>();
}

// Without SetLayer, layer_ is -1 and the parent's layer is read at the moment of creation, so
// moving the parent to another layer later is not followed here. SetLayer with a negative number
// returns to this behaviour.
engine::SceneObject& Kit::Child(std::string name) {
    engine::SceneObject& o = engine_->CreateObject(std::move(name), parent_);
    o.SetLayer(layer_ >= 0 ? layer_ : parent_->Layer());
    return o;
}

// The layer choice is copied, so a SetLayer on either kit afterwards does not reach the other.
Kit Kit::Group(std::string name, Vec3 at, Vec3 turn) {
    engine::SceneObject& o = Child(std::move(name));
    o.GetNode().SetLocalPosition(at);
    o.GetNode().SetLocalEulerAngles(turn);
    Kit kit(*engine_, o);
    kit.layer_ = layer_;
    return kit;
}

Piece Kit::Empty(std::string name) {
    return Piece(Child(std::move(name)));
}

Piece Kit::Mesh(std::string name, std::shared_ptr<const engine::Mesh> mesh,
                std::shared_ptr<engine::Material> material) {
    engine::SceneObject& o = Child(std::move(name));
    o.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return Piece(o);
}

Piece Kit::Mesh(std::string name, std::shared_ptr<const engine::Mesh> mesh,
                std::vector<std::shared_ptr<engine::Material>> materials) {
    engine::SceneObject& o = Child(std::move(name));
    auto& r = o.AddComponent<engine::MeshRenderer>(std::move(mesh));
    r.SetSharedMaterials(std::move(materials));
    return Piece(o);
}

// Ten equal boxes are ten objects with one mesh and one material between them, which is why a
// single piece must not be recoloured through its shared material.
Piece Kit::Box(std::string name, Vec3 size, Color color, float round) {
    return Mesh(std::move(name), shapes::Box(size, round), Paint(color));
}

Piece Kit::Cylinder(std::string name, float radius, float height, Color color, int segments,
                    mb::Axis axis) {
    return Mesh(std::move(name), shapes::Cylinder(radius, height, segments, axis), Paint(color));
}

Piece Kit::Sphere(std::string name, float radius, Color color, int segments) {
    return Mesh(std::move(name), shapes::Sphere(radius, segments), Paint(color));
}

Piece Kit::Capsule(std::string name, float radius, float height, Color color, mb::Axis axis) {
    return Mesh(std::move(name), shapes::Capsule(radius, height, 10, axis), Paint(color));
}

Piece Kit::Cone(std::string name, float radius, float height, Color color, int segments,
                mb::Axis axis) {
    return Mesh(std::move(name), shapes::Cone(radius, height, segments, axis), Paint(color));
}

// The segment counts are fixed here; a finer ring needs shapes::Torus passed to Mesh.
Piece Kit::Torus(std::string name, float major, float minor, Color color, mb::Axis axis) {
    return Mesh(std::move(name), shapes::Torus(major, minor, 16, 6, axis), Paint(color));
}

Piece Kit::Bulb(std::string name, float radius, Color color) {
    return Mesh(std::move(name), shapes::Sphere(radius, 8), Glow(color));
}

}  // namespace content
