#pragma once
// Contact generation between pairs of world-space shapes (spheres and convex polytopes), and
// the closest point on a polytope. Polytopes are tested by separating axes (the faces of
// both, and the edge pairs whose arcs cross on the Gauss map); the deepest axis gives the
// normal, and a face axis yields up to four points by clipping the most anti-parallel face of
// the other shape against the side planes of the reference face.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/physics/ConvexHull.h"

namespace engine {

// A convex hull carried into world space: the hull's topology with world vertices and planes.
struct PolytopeView {
    const ConvexHull* hull = nullptr;
    std::span<const Vec3> vertices;
    std::span<const Plane> planes;
    Vec3 interior;
    bool mirrored = false;  // face outlines wind clockwise about their world normals
};

struct SphereView {
    Vec3 center;
    float radius = 0;
};

// Up to four contact points and the normal from the first shape to the second.
struct ContactManifold {
    static constexpr int kMaxPoints = 4;
    Vec3 normal;
    int count = 0;
    Vec3 points[kMaxPoints];        // world, midway between the two surfaces
    float separations[kMaxPoints];  // negative while the shapes overlap

    float MinSeparation() const;
};

// Holds the scratch buffers of the clipping, so that contact generation allocates nothing once
// they have grown to the largest face seen.
class Narrowphase {
public:
    // Each fills `out` with the points whose separation is below `margin` (speculative contacts
    // for margin > 0) and returns whether there is at least one.
    bool SphereSphere(const SphereView& a, const SphereView& b, float margin, ContactManifold& out);
    bool PolytopeSphere(const PolytopeView& a, const SphereView& b, float margin,
                        ContactManifold& out);
    bool PolytopePolytope(const PolytopeView& a, const PolytopeView& b, float margin,
                          ContactManifold& out);

    struct EdgeQuery {
        float separation = -std::numeric_limits<float>::infinity();
        int edgeA = -1, edgeB = -1;
        Vec3 normal;
    };

private:
    // The edge pair of `a` and `b` along whose cross product they lie farthest apart.
    EdgeQuery QueryEdges(const PolytopeView& a, const PolytopeView& b, float margin);
    void AddCandidate(Vec3 point, float separation);
    void Reduce(Vec3 normal, ContactManifold& out);

    std::vector<Vec3> polygon_;
    std::vector<Vec3> clipped_;
    std::vector<Vec3> candidates_;
    std::vector<float> candidateSeparations_;
    // The edge query's tables (see QueryEdges): the second shape's edges, the first shape's
    // faces against the second's arcs, and the second's faces against an arc of the first.
    struct EdgeB {
        Vec3 dxc;  // the unit normal of the plane of its arc: d x c of its negated face normals
        Vec3 point, direction;
        uint32_t faceC, faceD;  // the faces whose negated normals are c and d
    };
    std::vector<EdgeB> edgesB_;
    std::vector<float> sidesA_, sidesB_;
};

// The point of the polytope nearest to `point`; `inside` tells whether `point` is within.
Vec3 ClosestPointOnPolytope(const PolytopeView& poly, Vec3 point, bool& inside);

}  // namespace engine
