#include "engine/physics/Collider.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Narrowphase.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// A local surface normal carried to world space (by the inverse transpose, which keeps it
// perpendicular to the surface under non-uniform scale).
Vec3 NormalToWorld(const Mat4& inverse, Vec3 n) {
    const Vec3 w{inverse.m[0][0] * n.x + inverse.m[0][1] * n.y + inverse.m[0][2] * n.z,
                 inverse.m[1][0] * n.x + inverse.m[1][1] * n.y + inverse.m[1][2] * n.z,
                 inverse.m[2][0] * n.x + inverse.m[2][1] * n.y + inverse.m[2][2] * n.z};
    return w.Normalized();
}

float LargestAxisScale(const Mat4& m) {
    float best = 0;
    for (int c = 0; c < 3; ++c)
        best = std::fmax(best, Vec3{m.m[c][0], m.m[c][1], m.m[c][2]}.Length());
    return best;
}

}  // namespace

// --- Collider -----------------------------------------------------------------------------------

void Collider::OnEnable() {
    PhysicsWorld& world = GetEngine().GetService<PhysicsWorld>();
    *world_ = &world;
    world.Register(*this);
}

void Collider::OnDisable() {
    if (*world_ != nullptr) (*world_)->Unregister(*this);
    *world_ = nullptr;
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();  // a trigger adds no mass to its body
}

void Collider::ShapeChanged() {
    placement_->valid = false;
    placement_->polytopeValid = false;
    if (*world_ != nullptr) (*world_)->ShapesChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const SceneObject* o = &Owner(); o != nullptr; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* body = ComponentCast<Rigidbody>(c.get()); body != nullptr && body->IsAlive())
                return body->IsActiveAndEnabled() ? body : nullptr;
    return nullptr;
}

const Collider::WorldPlacement& Collider::Placement() const {
    WorldPlacement& p = *placement_;
    const Node& node = GetNode();
    // A clean node whose matrix was not recomputed since holds the very matrix of last time.
    if (p.valid && !node.WorldDirty() && node.WorldVersion() == p.nodeVersion) return p;
    const Mat4& m = node.LocalToWorld();
    p.nodeVersion = node.WorldVersion();
    if (p.valid && std::memcmp(&m, &p.matrix, sizeof(Mat4)) == 0) return p;
    p.matrix = m;
    p.inverse = GetNode().WorldToLocal();
    p.valid = true;
    ++p.count;
    p.polytopeValid = false;
    p.mirrored = Mat3::FromMat4(m).Determinant() < 0;
    if (shape_ == Shape::Sphere) {
        const auto& s = static_cast<const SphereCollider&>(*this);
        p.sphereCenter = m.MultiplyPoint3x4(s.Center());
        p.sphereRadius = std::fabs(s.Radius()) * LargestAxisScale(m);
        p.bounds = {p.sphereCenter, Vec3::One() * p.sphereRadius};
    } else if (const ConvexHull* hull = LocalHull()) {
        p.bounds = hull->LocalBounds().Transformed(m);
    } else {
        p.bounds = {m.MultiplyPoint3x4({}), {}};
    }
    return p;
}

Vec3 Collider::FaceNormal(size_t face, size_t faceCount, Vec3 local) const {
    WorldPlacement& p = *placement_;
    if (p.faceNormals.size() != faceCount) {  // first use, or a new shape
        p.faceNormals.assign(faceCount, {});
        p.faceNormalCounts.assign(faceCount, p.count - 1);
    }
    if (p.faceNormalCounts[face] != p.count) {
        p.faceNormals[face] = NormalToWorld(p.inverse, local);
        p.faceNormalCounts[face] = p.count;
    }
    return p.faceNormals[face];
}

const Collider::WorldPlacement& Collider::PolytopePlacement() const {
    Placement();
    WorldPlacement& p = *placement_;
    if (p.polytopeValid) return p;
    p.polytopeValid = true;
    const ConvexHull* hull = LocalHull();
    if (hull == nullptr) {
        p.vertices.clear();
        p.planes.clear();
        return p;
    }
    const auto& local = hull->Vertices();
    p.vertices.resize(local.size());
    for (size_t i = 0; i < local.size(); ++i) p.vertices[i] = p.matrix.MultiplyPoint3x4(local[i]);
    const auto& faces = hull->Faces();
    p.planes.resize(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        const Vec3 n = NormalToWorld(p.inverse, faces[i].plane.normal);
        float offset = -std::numeric_limits<float>::infinity();
        for (uint32_t k = 0; k < faces[i].count; ++k)
            offset = std::fmax(offset,
                               Vec3::Dot(n, p.vertices[hull->FaceVertices()[faces[i].first + k]]));
        p.planes[i] = {n, offset};
    }
    p.interior = p.matrix.MultiplyPoint3x4(hull->InteriorPoint());
    return p;
}

PolytopeView Collider::WorldPolytope() const {
    if (shape_ == Shape::Sphere || LocalHull() == nullptr) return {};
    const WorldPlacement& p = PolytopePlacement();
    return {LocalHull(), p.vertices, p.planes, p.interior, p.mirrored};
}

SphereView Collider::WorldSphere() const {
    const WorldPlacement& p = Placement();
    return {p.sphereCenter, p.sphereRadius};
}

Bounds Collider::WorldBounds() const {
    return Placement().bounds;
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    if (shape_ == Shape::Sphere) {
        const WorldPlacement& p = Placement();
        const Vec3 d = point - p.sphereCenter;
        const float len = d.Length();
        return len <= p.sphereRadius ? point : p.sphereCenter + d * (p.sphereRadius / len);
    }
    const PolytopeView view = WorldPolytope();
    if (view.hull == nullptr) return Placement().bounds.center;
    bool inside = false;
    const Vec3 q = ClosestPointOnPolytope(view, point, inside);
    return inside ? point : q;
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!IsActiveAndEnabled() || !(maxDistance >= 0)) return false;
    const Vec3 direction = ray.direction.Normalized();
    if (direction.SqrLength() == 0) return false;
    float distance = 0;
    Vec3 normal;
    if (!RayTest(ray.origin, direction, maxDistance, distance, normal)) return false;
    hit = {ray.origin + direction * distance, normal, distance, const_cast<Collider*>(this)};
    return true;
}

// --- BoxCollider --------------------------------------------------------------------------------

BoxCollider::BoxCollider(Vec3 center, Vec3 size)
    : Collider(Shape::Box),
      center_(center),
      size_(size),
      hull_(ConvexHull::Box(center, Vec3::Scale(size, Vec3::One() * 0.5f))) {}

void BoxCollider::SetCenter(Vec3 center) {
    center_ = center;
    hull_ = ConvexHull::Box(center_, size_ * 0.5f);
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    hull_ = ConvexHull::Box(center_, size_ * 0.5f);
    ShapeChanged();
}

bool BoxCollider::RayTest(Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                          Vec3& normal) const {
    const WorldPlacement& p = Placement();
    const Vec3 o = p.inverse.MultiplyPoint3x4(origin);
    const Vec3 d = p.inverse.MultiplyVector(direction);
    const Vec3 half{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f,
                    std::fabs(size_.z) * 0.5f};
    const Vec3 lo = center_ - half, hi = center_ + half;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0;
    auto slab = [&](int i, float from, float dir, float l, float h) {
        if (dir == 0) {
            if (from < l || from > h) exit = -std::numeric_limits<float>::infinity();
            return;
        }
        const float inv = 1.0f / dir;
        float t0 = (l - from) * inv, t1 = (h - from) * inv;
        float s = -1;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) enter = t0, axis = i, side = s;
        if (t1 < exit) exit = t1;
    };
    slab(0, o.x, d.x, lo.x, hi.x);
    slab(1, o.y, d.y, lo.y, hi.y);
    slab(2, o.z, d.z, lo.z, hi.z);
    if (axis < 0 || enter > exit || enter < 0 || enter > maxDistance) return false;
    Vec3 n;
    n[axis] = side;
    distance = enter;
    normal = NormalToWorld(p.inverse, n);
    return true;
}

// --- SphereCollider -----------------------------------------------------------------------------

SphereCollider::SphereCollider(Vec3 center, float radius)
    : Collider(Shape::Sphere), center_(center), radius_(radius) {}

void SphereCollider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

bool SphereCollider::RayTest(Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                             Vec3& normal) const {
    const WorldPlacement& p = Placement();
    const float r = p.sphereRadius;
    if (r <= 0) return false;
    const Vec3 m = origin - p.sphereCenter;
    const float c = Vec3::Dot(m, m) - r * r;
    if (c < 0) return false;  // starts inside
    const float b = Vec3::Dot(m, direction);
    if (b > 0) return false;  // on or outside the surface, heading away
    const float disc = b * b - c;
    if (disc < 0) return false;
    const float t = std::fmax(-b - std::sqrt(disc), 0.0f);
    if (t > maxDistance) return false;
    distance = t;
    normal = (origin + direction * t - p.sphereCenter).Normalized();
    return true;
}

// --- MeshCollider -------------------------------------------------------------------------------

MeshCollider::MeshCollider() : Collider(Shape::Mesh), mesh_(std::make_shared<MeshData>()) {}

MeshCollider::MeshCollider(std::span<const Vec3> vertices, std::span<const uint32_t> triangles,
                           bool convex)
    : MeshCollider() {
    convex_ = convex;
    SetMesh(vertices, triangles);
}

void MeshCollider::SetMesh(std::span<const Vec3> vertices, std::span<const uint32_t> triangles) {
    auto data = std::make_shared<MeshData>();
    data->vertices.assign(vertices.begin(), vertices.end());
    // Whole triangles only, and only those whose indices name a vertex.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        if (triangles[i] < vertices.size() && triangles[i + 1] < vertices.size() &&
            triangles[i + 2] < vertices.size())
            data->triangles.insert(data->triangles.end(), triangles.begin() + i,
                                   triangles.begin() + i + 3);
    data->hull = ConvexHull::Build(vertices);
    mesh_ = std::move(data);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

bool MeshCollider::RayTest(Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                           Vec3& normal) const {
    const WorldPlacement& p = Placement();
    const Vec3 o = p.inverse.MultiplyPoint3x4(origin);
    const Vec3 d = p.inverse.MultiplyVector(direction);
    if (convex_ || mesh_->triangles.empty()) {
        float t = 0;
        int face = -1;
        if (!mesh_->hull.RayEntry(o, d, t, face) || t > maxDistance) return false;
        distance = t;
        const auto& faces = mesh_->hull.Faces();
        normal = FaceNormal(static_cast<size_t>(face), faces.size(), faces[face].plane.normal);
        return true;
    }
    // Triangles, either side (Moller-Trumbore); t is shared by the local and the world ray.
    const auto& v = mesh_->vertices;
    const auto& tris = mesh_->triangles;
    bool found = false;
    float best = maxDistance;
    Vec3 bestNormal;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec3 a = v[tris[i]], e1 = v[tris[i + 1]] - a, e2 = v[tris[i + 2]] - a;
        const Vec3 pv = Vec3::Cross(d, e2);
        const float det = Vec3::Dot(e1, pv);
        if (std::fabs(det) < 1e-12f) continue;
        const float inv = 1.0f / det;
        const Vec3 tv = o - a;
        const float u = Vec3::Dot(tv, pv) * inv;
        if (u < 0 || u > 1) continue;
        const Vec3 qv = Vec3::Cross(tv, e1);
        const float w = Vec3::Dot(d, qv) * inv;
        if (w < 0 || u + w > 1) continue;
        const float t = Vec3::Dot(e2, qv) * inv;
        if (t < 0 || t > best || (found && t == best)) continue;
        found = true;
        best = t;
        bestNormal = Vec3::Cross(e1, e2);
    }
    if (!found) return false;
    distance = best;
    normal = NormalToWorld(p.inverse, bestNormal);
    if (Vec3::Dot(normal, direction) > 0) normal = -normal;
    return true;
}

}  // namespace engine
