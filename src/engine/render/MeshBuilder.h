#pragma once
// Primitive meshes built in code: boxes, rounded boxes, cylinders, spheres, capsules, cones,
// planes, quads and tori; outlines extruded into solids (key profiles), tubes and ribbons swept
// along a path; and the ear-clipping triangulation behind the extrusions.
//
// Every builder takes sizes in world units, centres the solid on the origin (an extrusion keeps
// its outline's own coordinates and centres the depth), gives outward normals, winds front faces
// as Mesh.h describes and keeps texture coordinates in [0, 1]. Segment counts below their
// minimum are raised to it. A builder returns nullptr only for input it cannot shape (an outline
// that is not a simple polygon, a path without two distinct points, sizes that are not positive).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Mesh.h"

namespace engine::MeshBuilder {

// The long axis of a round solid (cylinder, cone, capsule) or the axis a torus turns around.
enum class Axis { X, Y, Z };

// 24 vertices (four per face, so edges stay hard) and 12 triangles.
std::shared_ptr<Mesh> Box(Vec3 size);
// A box of the given overall size whose edges and corners are quarter circles of `radius`
// (clamped to half the smallest side; 0 gives a plain box), `segments` steps per quarter.
std::shared_ptr<Mesh> RoundedBox(Vec3 size, float radius, int segments = 4);
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24, bool caps = true,
                               Axis axis = Axis::Y);
// A UV sphere: `longitudeSegments` around, `latitudeSegments` from pole to pole.
std::shared_ptr<Mesh> Sphere(float radius, int longitudeSegments = 24, int latitudeSegments = 16);
// `height` is the full length, caps included (at least twice the radius).
std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 24,
                              int hemisphereRings = 8, Axis axis = Axis::Y);
// The apex points along +axis; the base is a disc when `cap` is set.
std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 24, bool cap = true,
                           Axis axis = Axis::Y);
// In the XZ plane, facing +Y.
std::shared_ptr<Mesh> Plane(float width, float depth, int widthSegments = 1, int depthSegments = 1);
// In the XY plane, facing -Z (towards a camera that looks along +Z).
std::shared_ptr<Mesh> Quad(float width, float height);
// A ring of tube radius `minorRadius` whose centre line is a circle of `majorRadius` about axis.
std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments = 32,
                            int minorSegments = 12, Axis axis = Axis::Y);

// --- Outlines and paths -------------------------------------------------------------------------

// The enclosed area, positive when the outline turns counter-clockwise.
float SignedArea(std::span<const Vec2> polygon);
// Ear clipping of a simple polygon given in either turning direction (a closing point equal to
// the first and repeated points are allowed). Returns indices into `polygon`, three per
// triangle, every triangle counter-clockwise; empty when the polygon is degenerate or crosses
// itself.
std::vector<uint32_t> Triangulate(std::span<const Vec2> polygon);
// The outline (in the XY plane, either direction) extruded along Z from -depth/2 to +depth/2:
// two caps triangulated by ear clipping and a wall quad per edge, with hard edges.
std::shared_ptr<Mesh> Extrude(std::span<const Vec2> outline, float depth);
// A round tube along a polyline. `radii` holds one radius per path point, or a single radius for
// all; frames are carried along the path without twisting.
std::shared_ptr<Mesh> Tube(std::span<const Vec3> path, std::span<const float> radii, int sides = 12,
                           bool caps = true);
// A flat one-sided strip along a polyline, `widths` per point (or one for all), facing as close
// to `up` as the path allows.
std::shared_ptr<Mesh> Ribbon(std::span<const Vec3> path, std::span<const float> widths,
                             Vec3 up = Vec3::Up());

}  // namespace engine::MeshBuilder
