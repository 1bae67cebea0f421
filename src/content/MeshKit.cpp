#include "content/MeshKit.h"

#include <cmath>
#include <map>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace content {

engine::SceneObject& Child(engine::SceneObject& parent, std::string name,
                           engine::Vec3 localPosition, engine::Vec3 localEuler) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(std::move(name), &parent);
    o.GetNode().SetLocalPosition(localPosition);
    o.GetNode().SetLocalEulerAngles(localEuler);
    return o;
}

std::shared_ptr<const engine::Mesh> Memo(
    const std::string& key, const std::function<std::shared_ptr<engine::Mesh>()>& build) {
    static std::map<std::string, std::shared_ptr<const engine::Mesh>, std::less<>> cache;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, build()).first;
    return it->second;
}

engine::MeshRenderer& Show(engine::SceneObject& object, std::shared_ptr<const engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material) {
    return object.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

std::shared_ptr<engine::Mesh> Transformed(const engine::Mesh& mesh, const engine::Mat4& m) {
    auto out = std::make_shared<engine::Mesh>(mesh);
    std::vector<engine::Vec3> vertices;
    vertices.reserve(mesh.VertexCount());
    for (const engine::Vec3& v : mesh.Vertices()) vertices.push_back(m.MultiplyPoint3x4(v));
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

std::shared_ptr<engine::Mesh> StandingOnPivot(const engine::Mesh& mesh) {
    return Moved(mesh, {0, -mesh.Bounds().Min().y, 0});
}

std::shared_ptr<engine::Mesh> HangingFromPivot(const engine::Mesh& mesh) {
    return Moved(mesh, {0, -mesh.Bounds().Max().y, 0});
}

std::shared_ptr<engine::Mesh> LengthAlongLocalZ(const engine::Mesh& mesh) {
    return Transformed(mesh, engine::Mat4::Rotate(engine::Quat::Euler(90, 0, 0)));
}

std::shared_ptr<engine::Mesh> Combined(
    std::span<const std::shared_ptr<const engine::Mesh>> meshes) {
    std::vector<engine::Vec3> vertices, normals;
    std::vector<engine::Vec2> uv;
    std::vector<uint32_t> triangles;
    for (const auto& m : meshes) {
        if (!m) continue;
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), m->Vertices().begin(), m->Vertices().end());
        normals.insert(normals.end(), m->Normals().begin(), m->Normals().end());
        uv.insert(uv.end(), m->UV().begin(), m->UV().end());
        for (uint32_t i : m->AllTriangles()) triangles.push_back(base + i);
    }
    auto out = std::make_shared<engine::Mesh>();
    out->SetVertices(std::move(vertices));
    if (normals.size() == out->VertexCount()) out->SetNormals(std::move(normals));
    if (uv.size() == out->VertexCount()) out->SetUV(std::move(uv));
    out->SetTriangles(std::span<const uint32_t>(triangles));
    return out;
}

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

}  // namespace content
