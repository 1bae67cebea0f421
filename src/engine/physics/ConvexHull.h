#pragma once
// A convex polyhedron built from a cloud of points: its corner vertices, its faces as planes
// with their polygon outlines, and its edges with the two faces that meet at each. Ray tests use
// the planes; contacts use the outlines and edges.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"

namespace engine {

// The points x with Dot(normal, x) <= offset lie inside.
struct Plane {
    Vec3 normal;
    float offset = 0;

    float Distance(Vec3 p) const { return Vec3::Dot(normal, p) - offset; }
};

class ConvexHull {
public:
    struct Face {
        Plane plane;
        uint32_t first = 0;  // into FaceVertices(); the outline winds counter-clockwise about
        uint32_t count = 0;  // the outward normal (right-hand rule)
    };
    struct Edge {
        uint32_t a = 0, b = 0;          // vertex indices
        uint32_t faceA = 0, faceB = 0;  // the faces that meet at the edge
    };

    ConvexHull() = default;

    // The hull of `points`. Points on or inside the hull are dropped, coplanar triangles are
    // merged into one face. Flat, straight or single-point clouds are thickened by a sliver
    // (1e-3 of their size, at least 1e-4) so that every hull has a volume. Empty input gives
    // an empty hull.
    static ConvexHull Build(std::span<const Vec3> points);
    // The box centred on `center` with half-size `extents`.
    static ConvexHull Box(Vec3 center, Vec3 extents);

    bool Empty() const { return vertices_.empty(); }
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<Face>& Faces() const { return faces_; }
    const std::vector<uint32_t>& FaceVertices() const { return faceVertices_; }
    const std::vector<Edge>& Edges() const { return edges_; }
    const Bounds& LocalBounds() const { return bounds_; }
    // A point strictly inside (the average of the vertices).
    Vec3 InteriorPoint() const { return interior_; }

    bool Contains(Vec3 p) const;
    // Entry distance along `direction` (not necessarily unit) from `origin`, and the entered
    // face. False when the line misses, when the hull lies behind, or when `origin` is inside.
    bool RayEntry(Vec3 origin, Vec3 direction, float& t, int& face) const;

private:
    std::vector<Vec3> vertices_;
    std::vector<Face> faces_;
    std::vector<uint32_t> faceVertices_;
    std::vector<Edge> edges_;
    Bounds bounds_;
    Vec3 interior_;
};

}  // namespace engine
