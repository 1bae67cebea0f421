#pragma once
// Colliders: the shapes on scene objects that ray casts hit and rigid bodies touch. A box, a
// sphere or a convex mesh, placed by the object's Node (rotation and non-uniform scale
// included); the object's layer decides which ray masks see it.
//
// A collider is in the physics world while it is active and enabled: it registers with the
// engine's PhysicsWorld in OnEnable and leaves in OnDisable, which the engine also runs before
// destroying it. It belongs to the nearest enabled Rigidbody on its object or an ancestor;
// without one it is static.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
#include "engine/physics/ConvexHull.h"
#include "engine/physics/Narrowphase.h"
#include "engine/physics/Transient.h"

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

// Surface properties; two touching colliders use the average of theirs.
struct PhysicsMaterial {
    float friction = 0.6f;  // Coulomb coefficient
    float bounciness = 0;   // 0: no bounce, 1: no loss of normal speed
};

// The result of a ray cast. The collider pointer stays valid until the end of the frame
// (destruction is deferred); keep a Handle to hold it longer.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;  // unit, facing the ray
    float distance = 0;
    Collider* collider = nullptr;
};

class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Mesh };

    Shape GetShape() const { return shape_; }

    // A trigger reports overlaps (OnTriggerEnter/Exit) instead of pushing bodies apart, and
    // ray casts skip it unless asked to hit triggers.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    const PhysicsMaterial& Material() const { return material_; }
    void SetMaterial(const PhysicsMaterial& material) { material_ = material; }

    // The enabled Rigidbody this collider moves with, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // The world-space box around the collider.
    Bounds WorldBounds() const;
    // The point of the collider nearest to `point` (the point itself when inside).
    Vec3 ClosestPoint(Vec3 point) const;
    // This collider alone. A ray that starts inside the collider does not hit it; one that
    // starts on its surface heading in hits at distance 0. `direction` need not be unit.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

protected:
    explicit Collider(Shape shape) : shape_(shape) {}
    Collider(const Collider&) = default;

    void OnEnable() override;
    void OnDisable() override;

    // A derived class calls this after it changes its geometry.
    void ShapeChanged();

    // The local convex shape of boxes and meshes (null for spheres).
    virtual const ConvexHull* LocalHull() const { return nullptr; }
    // The world ray test of the shape: `direction` is unit; fills the distance and the unit
    // world normal of the entered surface.
    virtual bool RayTest(Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                         Vec3& normal) const = 0;

    // The world placement as last refreshed.
    struct WorldPlacement {
        Mat4 matrix;
        Mat4 inverse;
        Bounds bounds;
        Vec3 sphereCenter;
        float sphereRadius = 0;
        bool valid = false;
        // The world polytope of a box or mesh, built on demand for contacts.
        std::vector<Vec3> vertices;
        std::vector<Plane> planes;
        Vec3 interior;
        bool polytopeValid = false;
        bool mirrored = false;  // the matrix turns space inside out (negative scale)
        // Counts the refreshes: what is derived from one placement is tagged with its count.
        uint32_t count = 0;
        uint32_t nodeVersion = 0;  // the node's WorldVersion when last checked
        // The world normals of a hull's faces, each worked out when a ray first enters that
        // face at this placement (a pin's rays enter the same face one after another), tagged
        // with the placement's count.
        std::vector<Vec3> faceNormals;
        std::vector<uint32_t> faceNormalCounts;
    };
    const WorldPlacement& Placement() const;
    // The unit world normal of face `face` of `faceCount`, whose local normal is `local`, at the
    // current placement; the same bits as carrying `local` to world space each time.
    Vec3 FaceNormal(size_t face, size_t faceCount, Vec3 local) const;
    const WorldPlacement& PolytopePlacement() const;
    // The shape in world space for contact generation (a null hull for spheres and empty
    // meshes).
    PolytopeView WorldPolytope() const;
    SphereView WorldSphere() const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    Shape shape_;
    bool isTrigger_ = false;
    PhysicsMaterial material_;
    mutable Transient<WorldPlacement> placement_;  // refreshed when the Node moves
    Transient<PhysicsWorld*> world_;
};

// An oriented box: `center` and `size` in the object's local space.
class BoxCollider final : public Collider {
public:
    explicit BoxCollider(Vec3 center = {}, Vec3 size = Vec3::One());

    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

protected:
    const ConvexHull* LocalHull() const override { return &hull_; }
    bool RayTest(Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                 Vec3& normal) const override;

private:
    Vec3 center_;
    Vec3 size_;
    ConvexHull hull_;
};

// A sphere: `center` in local space; the world radius is `radius` times the largest axis of
// the object's scale, so a sphere stays round however its object is stretched.
class SphereCollider final : public Collider {
public:
    explicit SphereCollider(Vec3 center = {}, float radius = 0.5f);

    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    bool RayTest(Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                 Vec3& normal) const override;

private:
    Vec3 center_;
    float radius_;
};

// A mesh given by its vertices (and optionally its triangles, three indices each) in local
// space. A convex mesh collider is the convex hull of the vertices, stored as planes, so ray
// tests against it are exact. A non-convex one is hit by rays on its triangles, either side;
// in contacts and trigger overlaps it stands in for its convex hull. Copies share the mesh.
class MeshCollider final : public Collider {
public:
    MeshCollider();
    explicit MeshCollider(std::span<const Vec3> vertices, std::span<const uint32_t> triangles = {},
                          bool convex = true);

    void SetMesh(std::span<const Vec3> vertices, std::span<const uint32_t> triangles = {});
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);
    const ConvexHull& Hull() const { return mesh_->hull; }

protected:
    const ConvexHull* LocalHull() const override {
        return mesh_->hull.Empty() ? nullptr : &mesh_->hull;
    }
    bool RayTest(Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                 Vec3& normal) const override;

private:
    struct MeshData {
        std::vector<Vec3> vertices;
        std::vector<uint32_t> triangles;
        ConvexHull hull;
    };
    std::shared_ptr<const MeshData> mesh_;
    bool convex_ = true;
};

}  // namespace engine
