/*
 * Builds triangle meshes for solids, extruded outlines and swept paths. A shape function checks
 * its sizes, raises segment counts that are too low, and fills a local Builder with vertices first
 * and triangles after, since Triangle reads the positions it is given. Builder::Finish then turns
 * the solid to the wanted axis and moves the lists into a shared Mesh. Ring-shaped solids take
 * their points from RingDirection, whose direction of travel matches the winding that Grid and
 * AddDisc expect. Extrude relies on Triangulate for its caps, while Tube and Ribbon clean their
 * path with PathWithValues before TransportFrames orients it. Unusable input gives nullptr, or an
 * empty index list from Triangulate.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Quat.h"

namespace engine::MeshBuilder {
namespace {

constexpr float kTwoPi = 2.0f * kPi;

// Carries a solid built around Y over to another axis by a cyclic exchange of coordinates, a
// rotation, so windings and normals stay outward.
Vec3 FromY(Vec3 v, Axis axis) {
    // Y must land on the requested axis: (0, 1, 0) becomes (1, 0, 0) for X and (0, 0, 1) for Z.
    // Swapping just two coordinates would be a mirror and would turn the triangles inside out.
    switch (axis) {
        case Axis::X:
            return {v.y, v.z, v.x};
        case Axis::Z:
            return {v.z, v.x, v.y};
        case Axis::Y:
            break;
    }
    return v;
}

// Vertex and index lists being filled, then handed over as a Mesh.
struct Builder {
    // The three vertex lists run in parallel: entry i of each describes vertex i. Add keeps their
    // lengths equal, which Mesh requires of its attributes.
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<uint32_t> indices;

    // Returns the new vertex's index for use in Triangle and Quad. Texture coordinates are clamped
    // to 0..1, so rounding in a caller's division cannot push them just past an edge.
    uint32_t Add(Vec3 p, Vec3 n, Vec2 t) {
        positions.push_back(p);
        normals.push_back(n);
        uv.push_back({mathf::Clamp01(t.x), mathf::Clamp01(t.y)});
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // Triangles that collapse to a line or a point (at a sphere's poles) are left out.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        // The cross product is zero when two corners coincide or all three lie on a line. The test
        // is for exact zero, so callers must make collapsed points equal to the last bit; a nearly
        // collapsed sliver is kept.
        const Vec3 n = Vec3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (n.SqrLength() == 0.0f) return;
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners go around the outline in front-face order and the split runs along a-c. If one
    // side has shrunk to a point, one of the two triangles is dropped and the other still fills
    // the gap.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Quads over a (cols + 1) x (rows + 1) block of vertices laid out row by row from `first`;
    // the surface's derivative along a row crossed with the one along a column points outward.
    void Grid(uint32_t first, int cols, int rows) {
        // A row holds cols + 1 vertices, one more than its quads, so with cols = 4 the vertex at
        // column 2 of row 1 is first + 7.
        const auto at = [&](int col, int row) {
            return first + static_cast<uint32_t>(row * (cols + 1) + col);
        };
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                Quad(at(col, row), at(col + 1, row), at(col + 1, row + 1), at(col, row + 1));
    }

    // Moves the lists out, so a Builder is finished once and not filled again afterwards.
    std::shared_ptr<Mesh> Finish(std::string name, Axis axis = Axis::Y) {
        if (axis != Axis::Y) {
            for (Vec3& p : positions) p = FromY(p, axis);
            for (Vec3& n : normals) n = FromY(n, axis);
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->name = std::move(name);
        // Positions go in first: setting a different vertex count drops the other attributes and
        // the triangles, so anything set earlier would be lost.
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::span<const uint32_t>(indices));
        return mesh;
    }
};

// A box face: the outward normal n and the face's texture axes u (right) and v (up) as seen
// from outside in the engine's left-handed view, so u x v = -n.
struct Face {
    Vec3 n, u, v;
};
constexpr Face kBoxFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

// Written as "greater than zero" so that a NaN component fails as well as a zero or negative one.
bool Positive(Vec3 size) {
    return size.x > 0 && size.y > 0 && size.z > 0;
}

// The length of v along a unit axis.
float Along(Vec3 v, Vec3 axis) {
    // The sign is dropped because face axes may point either way: half sizes (1, 2, 3) along (0,
    // 0, -1) give 3.
    return std::fabs(Vec3::Dot(v, axis));
}

Vec3 Clamp(Vec3 p, Vec3 limit) {
    return {mathf::Clamp(p.x, -limit.x, limit.x), mathf::Clamp(p.y, -limit.y, limit.y),
            mathf::Clamp(p.z, -limit.z, limit.z)};
}

// Positions along one face axis of a rounded box, from -half to +half. Each face carries the half
// of every edge arc next to it (0 to 45 degrees); the samples are the tangents of evenly spaced
// angles, so that the arcs are evenly divided and neighbouring faces meet on the 45 degree line.
std::vector<float> RoundedSamples(float half, float inner, float radius, int segments) {
    std::vector<float> s;
    // Gives the distance past the flat part at which step k lies. The last step returns the radius
    // itself, as tan of 45 degrees is 1 and the computed value could be slightly off.
    const auto offset = [&](int k) {
        return k == segments ? radius
                             : radius * std::tan(0.25f * kPi * static_cast<float>(k) /
                                                 static_cast<float>(segments));
    };
    // For half 1, inner 0.5, radius 0.5 and two segments the samples are -1, -0.707, -0.5, 0.5,
    // 0.707 and 1. The wide middle step is the flat part of the face.
    for (int k = segments; k >= 0; --k) s.push_back(-(inner + offset(k)));
    for (int k = 0; k <= segments; ++k) {
        const float x = inner + offset(k);
        // With no flat part, the negative run has already added the middle sample; a second one
        // would make a strip of zero width. The list then has 2 * segments + 1 entries instead of
        // 2 * segments + 2.
        if (k == 0 && inner <= 0) continue;  // both arcs meet in the middle
        s.push_back(x);
    }
    // inner + radius may differ from half by rounding. Fixing both ends keeps the border samples
    // on the box's true edge, where the neighbouring face has its own.
    s.front() = -half;
    s.back() = half;
    return s;
}

// Step i of `segments` around a ring about Y, as (x, z), with the seam closing exactly.
Vec2 RingDirection(int i, int segments) {
    // Both ends return the same constant because cos and sin of a rounded full turn would miss the
    // start slightly and leave a crack.
    if (i == 0 || i == segments) return {1, 0};
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    // Negating the sine makes the ring run from +X towards -Z, counter-clockwise about +Y. With
    // rows going upward, this is the order in which Grid's quads face outward.
    return {std::cos(a), -std::sin(a)};
}

// A fan around a centre vertex. It adds its own rim vertices instead of sharing the wall's,
// because the disc needs a flat normal there to keep the edge hard.
void AddDisc(Builder& b, float radius, float y, int segments, bool facingUp) {
    const Vec3 n{0, facingUp ? 1.0f : -1.0f, 0};
    const uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    const uint32_t ring = static_cast<uint32_t>(b.positions.size());
    for (int i = 0; i <= segments; ++i) {
        const Vec2 d = RingDirection(i, segments);
        b.Add({radius * d.x, y, radius * d.y}, n, {0.5f + 0.5f * d.x, 0.5f - 0.5f * d.y});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t j = ring + static_cast<uint32_t>(i);
        // The ring runs counter-clockwise about +Y, so the upper disc takes it as it comes and the
        // lower one swaps the two rim corners to face down.
        if (facingUp)
            b.Triangle(centre, j, j + 1);
        else
            b.Triangle(centre, j + 1, j);
    }
}

// The z component of the 3D cross product: positive when b lies counter-clockwise from a, zero
// when they are parallel.
float Cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The outline's points without repeats (a closing point equal to the first included), as
// indices into the outline.
std::vector<uint32_t> DistinctPoints(std::span<const Vec2> polygon) {
    // Only consecutive repeats are removed, by exact comparison. A point visited again later in
    // the outline stays, and IsSimple rejects the outline for it.
    std::vector<uint32_t> idx;
    for (uint32_t i = 0; i < polygon.size(); ++i)
        if (idx.empty() || !(polygon[i] == polygon[idx.back()])) idx.push_back(i);
    while (idx.size() > 1 && polygon[idx.front()] == polygon[idx.back()]) idx.pop_back();
    return idx;
}

bool SegmentsTouch(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
    // Each value tells on which side of one segment's line an endpoint of the other lies. Strictly
    // opposite signs in both pairs mean a true crossing.
    const float d1 = Cross2(q2 - q1, p1 - q1), d2 = Cross2(q2 - q1, p2 - q1);
    const float d3 = Cross2(p2 - p1, q1 - p1), d4 = Cross2(p2 - p1, q2 - p1);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // A bounding-box check, which is enough only because it is used after the matching cross
    // product was zero, when the point already lies on the segment's line.
    const auto onSegment = [](Vec2 a, Vec2 b, Vec2 p) {
        return std::fmin(a.x, b.x) <= p.x && p.x <= std::fmax(a.x, b.x) &&
               std::fmin(a.y, b.y) <= p.y && p.y <= std::fmax(a.y, b.y);
    };
    // Catches contact without crossing: an endpoint resting on the other segment, or collinear
    // segments that overlap.
    return (d1 == 0 && onSegment(q1, q2, p1)) || (d2 == 0 && onSegment(q1, q2, p2)) ||
           (d3 == 0 && onSegment(p1, p2, q1)) || (d4 == 0 && onSegment(p1, p2, q2));
}

// No two edges that are not neighbours touch.
bool IsSimple(std::span<const Vec2> polygon, const std::vector<uint32_t>& idx) {
    const size_t n = idx.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner and would count as touching. The last edge is also
            // a neighbour of the first, hence the second test.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsTouch(polygon[idx[i]], polygon[idx[(i + 1) % n]], polygon[idx[j]],
                              polygon[idx[(j + 1) % n]]))
                return false;
        }
    return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Expects a counter-clockwise triangle. Points on the border count as inside, so an ear whose
    // edge runs through another corner is not cut.
    return Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0;
}

// Frames carried along a polyline without twisting (parallel transport): tangent, normal and
// binormal = tangent x normal per point.
struct Frame {
    Vec3 t, n, b;
};

// The indices of the path's points without repeats (points closer than a micrometre to the
// last one kept are dropped).
std::vector<size_t> DistinctPath(std::span<const Vec3> path) {
    std::vector<size_t> kept;
    for (size_t i = 0; i < path.size(); ++i)
        if (kept.empty() || (path[i] - path[kept.back()]).SqrLength() > 1e-12f) kept.push_back(i);
    return kept;
}

// Removes from the hint its part along t, which must have unit length, and normalizes the rest. A
// hint almost parallel to t leaves too little to normalize, so the world axes are tried next; a
// unit t cannot be parallel to more than one of them.
Vec3 Perpendicular(Vec3 t, Vec3 hint) {
    for (Vec3 h : {hint, Vec3::Up(), Vec3::Right(), Vec3::Forward()}) {
        const Vec3 n = h - t * Vec3::Dot(h, t);
        if (n.SqrLength() > 1e-8f) return n.Normalized();
    }
    return Vec3::Up();
}

// Needs at least one point, with no consecutive repeats; PathWithValues ensures both. The hint
// `up` sets the first normal, and the later ones follow from it.
std::vector<Frame> TransportFrames(const std::vector<Vec3>& p, Vec3 up) {
    const size_t count = p.size();
    std::vector<Frame> frames(count);
    for (size_t i = 0; i < count; ++i) {
        const Vec3 in = i > 0 ? (p[i] - p[i - 1]).Normalized() : Vec3{};
        const Vec3 out = i + 1 < count ? (p[i + 1] - p[i]).Normalized() : Vec3{};
        // An inner point takes the direction halfway between its two segments. At either end one
        // of them is zero, so the tangent is that of the single segment there.
        Vec3 t = (in + out).Normalized();
        if (t.SqrLength() == 0) t = in.SqrLength() > 0 ? in : out;  // the path turns back
        frames[i].t = t;
    }
    frames[0].n = Perpendicular(frames[0].t, up);
    for (size_t i = 1; i < count; ++i) {
        const Vec3 a = frames[i - 1].t, b = frames[i].t;
        Vec3 n = frames[i - 1].n;
        const Vec3 axis = Vec3::Cross(a, b);
        // Turns the previous normal by the same rotation that takes the old tangent to the new
        // one. On a straight stretch the cross product has no usable direction and the normal is
        // carried over unchanged.
        if (axis.SqrLength() > 1e-12f) {
            const float angle = std::atan2(axis.Length(), Vec3::Dot(a, b)) * kRad2Deg;
            n = Quat::AngleAxis(angle, axis.Normalized()) * n;
        }
        // Removes the small error each rotation leaves, so the normal stays perpendicular to the
        // tangent along a long path.
        frames[i].n = Perpendicular(b, n);
    }
    for (Frame& f : frames) f.b = Vec3::Cross(f.t, f.n);
    return frames;
}

// Cumulative length along the path, 0 at the start.
std::vector<float> ArcLengths(const std::vector<Vec3>& p) {
    std::vector<float> s(p.size(), 0.0f);
    for (size_t i = 1; i < p.size(); ++i) s[i] = s[i - 1] + Vec3::Distance(p[i], p[i - 1]);
    return s;
}

// The kept path points and one value for each, from a list of one value per original point or
// a single value for all; false when the list fits neither or holds a negative value.
bool PathWithValues(std::span<const Vec3> path, std::span<const float> values,
                    std::vector<Vec3>& points, std::vector<float>& perPoint) {
    if (values.size() != 1 && values.size() != path.size()) return false;
    // Negating v >= 0 also refuses NaN, which a test for v < 0 would let through.
    if (std::any_of(values.begin(), values.end(), [](float v) { return !(v >= 0); })) return false;
    for (size_t i : DistinctPath(path)) {
        points.push_back(path[i]);
        // Values are looked up by the original index, so a point keeps its own value when repeats
        // before it were dropped.
        perPoint.push_back(values.size() == 1 ? values[0] : values[i]);
    }
    // Fewer than two distinct points have no direction or length, and callers divide by the
    // length.
    return points.size() >= 2;
}

}  // namespace

// --- Solids -------------------------------------------------------------------------------------

std::shared_ptr<Mesh> Box(Vec3 size) {
    if (!Positive(size)) return nullptr;
    const Vec3 h = size * 0.5f;
    Builder b;
    // Faces do not share corners, giving 24 vertices, so each face keeps its flat normal and full
    // 0..1 texture range.
    for (const Face& f : kBoxFaces) {
        const Vec3 c = f.n * Along(h, f.n);
        const Vec3 u = f.u * Along(h, f.u), v = f.v * Along(h, f.v);
        const uint32_t a = b.Add(c - u - v, f.n, {0, 0});
        const uint32_t p = b.Add(c + u - v, f.n, {1, 0});
        const uint32_t q = b.Add(c + u + v, f.n, {1, 1});
        const uint32_t d = b.Add(c - u + v, f.n, {0, 1});
        // u x v = -n: the outward turn runs a, q, p.
        b.Triangle(a, q, p);
        b.Triangle(a, d, q);
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> RoundedBox(Vec3 size, float radius, int segments) {
    if (!Positive(size)) return nullptr;
    const Vec3 h = size * 0.5f;
    // A radius above the smallest half size would make the inner box negative, so it is limited to
    // that size. A zero or negative radius gives a plain box.
    const float r = std::clamp(radius, 0.0f, std::fmin(h.x, std::fmin(h.y, h.z)));
    if (r <= 0.0f) return Box(size);
    segments = std::max(segments, 1);
    const Vec3 inner = h - Vec3{r, r, r};
    Builder b;
    for (const Face& f : kBoxFaces) {
        const std::vector<float> su = RoundedSamples(Along(h, f.u), Along(inner, f.u), r, segments);
        const std::vector<float> sv = RoundedSamples(Along(h, f.v), Along(inner, f.v), r, segments);
        const uint32_t first = static_cast<uint32_t>(b.positions.size());
        const float hu = Along(h, f.u), hv = Along(h, f.v);
        for (float y : sv)
            for (float x : su) {
                const Vec3 onBox = f.n * Along(h, f.n) + f.u * x + f.v * y;
                // The nearest point of the inner box gives the direction of the surface. With half
                // size 1 and radius 0.5, the point (1, 0.707, 0) has core (0.5, 0.5, 0), a normal
                // at 22.5 degrees and ends at about (0.962, 0.691, 0). On the flat part the point
                // stays where it was.
                const Vec3 core = Clamp(onBox, inner);
                const Vec3 n = (onBox - core).Normalized();
                b.Add(core + n * r, n, {(x + hu) / (2 * hu), (y + hv) / (2 * hv)});
            }
        // u x v = -n, so the grid's quads are taken in the opposite turn.
        const int cols = static_cast<int>(su.size()) - 1, rows = static_cast<int>(sv.size()) - 1;
        const auto at = [&](int col, int row) {
            return first + static_cast<uint32_t>(row * (cols + 1) + col);
        };
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                b.Quad(at(col, row), at(col, row + 1), at(col + 1, row + 1), at(col + 1, row));
    }
    return b.Finish("RoundedBox");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, bool caps, Axis axis) {
    if (radius <= 0 || height <= 0) return nullptr;
    segments = std::max(segments, 3);
    const float hh = height * 0.5f;
    Builder b;
    const uint32_t first = static_cast<uint32_t>(b.positions.size());
    // Two rings of segments + 1 vertices. The first direction is repeated at the end so that u can
    // reach 1 there instead of jumping back to 0 within the last quad.
    for (int row = 0; row <= 1; ++row)
        for (int i = 0; i <= segments; ++i) {
            const Vec2 d = RingDirection(i, segments);
            b.Add({radius * d.x, row == 0 ? -hh : hh, radius * d.y}, {d.x, 0, d.y},
                  {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(row)});
        }
    b.Grid(first, segments, 1);
    if (caps) {
        AddDisc(b, radius, hh, segments, true);
        AddDisc(b, radius, -hh, segments, false);
    }
    return b.Finish("Cylinder", axis);
}

std::shared_ptr<Mesh> Sphere(float radius, int longitudeSegments, int latitudeSegments) {
    if (radius <= 0) return nullptr;
    const int cols = std::max(longitudeSegments, 3), rows = std::max(latitudeSegments, 2);
    Builder b;
    for (int row = 0; row <= rows; ++row) {
        const float lat = kPi * (static_cast<float>(row) / static_cast<float>(rows) - 0.5f);
        // The cosine of a rounded 90 degrees is not quite zero. Forcing it makes all vertices of a
        // pole row coincide exactly, so Builder drops the collapsed half of each quad there.
        const float cl = (row == 0 || row == rows) ? 0.0f : std::cos(lat);
        const float sl = row == 0 ? -1.0f : (row == rows ? 1.0f : std::sin(lat));
        for (int i = 0; i <= cols; ++i) {
            const Vec2 d = RingDirection(i, cols);
            const Vec3 n{cl * d.x, sl, cl * d.y};
            b.Add(n * radius, n,
                  {static_cast<float>(i) / static_cast<float>(cols),
                   static_cast<float>(row) / static_cast<float>(rows)});
        }
    }
    b.Grid(0, cols, rows);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int hemisphereRings,
                              Axis axis) {
    if (radius <= 0) return nullptr;
    const int cols = std::max(segments, 3), rings = std::max(hemisphereRings, 1);
    // The height includes both half spheres. Anything below the diameter is raised to it, giving a
    // plain sphere: the equator rings then coincide and the quads between them are dropped.
    const float total = std::fmax(height, 2 * radius);
    const float half = total * 0.5f - radius;  // half the straight part
    Builder b;
    // Rings 0..rings are the lower half sphere, rings+1..2*rings+1 the upper; the two equator
    // rings bound the straight part.
    const int rows = 2 * rings + 1;
    for (int row = 0; row <= rows; ++row) {
        const bool upper = row > rings;
        const int k = upper ? row - rings - 1 : row;
        // With two rings per half the rows lie at -90, -45, 0, 0, 45 and 90 degrees; the equator
        // appears twice, once for each end of the straight part.
        const float lat = 0.5f * kPi *
                          (upper ? static_cast<float>(k) / static_cast<float>(rings)
                                 : static_cast<float>(k) / static_cast<float>(rings) - 1.0f);
        const float cl = (row == 0 || row == rows) ? 0.0f : std::cos(lat);
        const float sl = row == 0 ? -1.0f : (row == rows ? 1.0f : std::sin(lat));
        const float y = sl * radius + (upper ? half : -half);
        for (int i = 0; i <= cols; ++i) {
            const Vec2 d = RingDirection(i, cols);
            const Vec3 n{cl * d.x, sl, cl * d.y};
            // v follows the actual height rather than the row number, so the texture is not
            // squeezed or stretched along the straight part.
            b.Add({n.x * radius, y, n.z * radius}, n,
                  {static_cast<float>(i) / static_cast<float>(cols), (y + total * 0.5f) / total});
        }
    }
    b.Grid(0, cols, rows);
    return b.Finish("Capsule", axis);
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments, bool cap, Axis axis) {
    if (radius <= 0 || height <= 0) return nullptr;
    segments = std::max(segments, 3);
    const float hh = height * 0.5f;
    const float slant = std::sqrt(radius * radius + height * height);
    Builder b;
    for (int i = 0; i < segments; ++i) {
        const Vec2 d0 = RingDirection(i, segments), d1 = RingDirection(i + 1, segments);
        const float mid = kTwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        const Vec2 dm{std::cos(mid), -std::sin(mid)};
        const auto normal = [&](Vec2 d) {
            // Perpendicular to the slope and of unit length: for radius 3 and height 4 the slant
            // is 5 and the normal at angle 0 is (0.8, 0.6, 0), at right angles to the slope (-3,
            // 4, 0).
            return Vec3{height * d.x, radius, height * d.y} / slant;
        };
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const uint32_t a = b.Add({radius * d0.x, -hh, radius * d0.y}, normal(d0), {u0, 0});
        const uint32_t c = b.Add({radius * d1.x, -hh, radius * d1.y}, normal(d1), {u1, 0});
        // Every segment has its own apex vertex with the normal of its middle angle, as a single
        // shared tip could hold just one normal for all sides.
        const uint32_t apex = b.Add({0, hh, 0}, normal(dm), {(u0 + u1) * 0.5f, 1});
        b.Triangle(a, c, apex);
    }
    if (cap) AddDisc(b, radius, -hh, segments, false);
    return b.Finish("Cone", axis);
}

std::shared_ptr<Mesh> Plane(float width, float depth, int widthSegments, int depthSegments) {
    if (width <= 0 || depth <= 0) return nullptr;
    const int cols = std::max(widthSegments, 1), rows = std::max(depthSegments, 1);
    Builder b;
    // Each grid row holds one x and runs along +Z, so that the grid faces +Y.
    for (int i = 0; i <= cols; ++i)
        for (int j = 0; j <= rows; ++j) {
            const float u = static_cast<float>(i) / static_cast<float>(cols);
            const float v = static_cast<float>(j) / static_cast<float>(rows);
            b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vec3::Up(), {u, v});
        }
    // The counts are swapped because a grid row here runs along the depth and has rows + 1
    // vertices. Z cross X is +Y, so the quads face up.
    b.Grid(0, rows, cols);
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Quad(float width, float height) {
    if (width <= 0 || height <= 0) return nullptr;
    const float hw = width * 0.5f, hh = height * 0.5f;
    Builder b;
    const Vec3 n = Vec3::Back();
    const uint32_t a = b.Add({-hw, -hh, 0}, n, {0, 0});
    const uint32_t p = b.Add({-hw, hh, 0}, n, {0, 1});
    const uint32_t q = b.Add({hw, hh, 0}, n, {1, 1});
    const uint32_t d = b.Add({hw, -hh, 0}, n, {1, 0});
    // Going up the left side first turns the corners about -Z, so the front is seen by a viewer
    // looking along +Z, with u to the right and v up.
    b.Quad(a, p, q, d);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments,
                            int minorSegments, Axis axis) {
    if (majorRadius <= 0 || minorRadius <= 0) return nullptr;
    const int cols = std::max(majorSegments, 3), rows = std::max(minorSegments, 3);
    Builder b;
    for (int j = 0; j <= rows; ++j) {
        const Vec2 tube = RingDirection(j, rows);  // (cos, -sin) of the tube angle
        // The sign is turned back so the tube angle starts at the outer rim and rises towards +Y,
        // which keeps Grid's quads outward.
        const float cp = tube.x, sp = -tube.y;
        for (int i = 0; i <= cols; ++i) {
            const Vec2 d = RingDirection(i, cols);
            const Vec3 n{cp * d.x, sp, cp * d.y};
            const Vec3 centre{majorRadius * d.x, 0, majorRadius * d.y};
            b.Add(centre + n * minorRadius, n,
                  {static_cast<float>(i) / static_cast<float>(cols),
                   static_cast<float>(j) / static_cast<float>(rows)});
        }
    }
    b.Grid(0, cols, rows);
    return b.Finish("Torus", axis);
}

// --- Outlines -----------------------------------------------------------------------------------

float SignedArea(std::span<const Vec2> polygon) {
    // Positive for a counter-clockwise outline, negative for a clockwise one, zero for an empty
    // one. The unit square sums to 2 and gives 1. Doubles hold each product of two floats exactly,
    // which matters when large terms nearly cancel.
    double twice = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(twice * 0.5);
}

// Ear clipping: cuts off one convex corner at a time until three remain. The indices refer to the
// caller's outline, and the triangles turn counter-clockwise whichever way the outline ran. Fewer
// than three distinct points, a self-touching outline or zero area give an empty list.
std::vector<uint32_t> Triangulate(std::span<const Vec2> polygon) {
    std::vector<uint32_t> idx = DistinctPoints(polygon);
    if (idx.size() < 3 || !IsSimple(polygon, idx)) return {};
    std::vector<Vec2> pts;
    for (uint32_t i : idx) pts.push_back(polygon[i]);
    const float area = SignedArea(pts);
    if (area == 0.0f) return {};
    if (area < 0) std::reverse(idx.begin(), idx.end());

    std::vector<uint32_t> out;
    out.reserve((idx.size() - 2) * 3);
    while (idx.size() > 3) {
        const size_t n = idx.size();
        bool clipped = false;
        // For (0,0), (1,0), (2,0), (2,2), (0,2) the first pass cuts triangle 4, 0, 1, the second
        // 4, 1, 2, and 2, 3, 4 is left for the end. Each pass removes one corner, so the loop must
        // finish.
        for (size_t i = 0; i < n && !clipped; ++i) {
            const uint32_t ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            const float turn = Cross2(b - a, c - b);
            if (turn < 0) continue;  // reflex corner
            if (turn > 0) {
                bool empty = true;
                for (size_t k = 0; k < n && empty; ++k) {
                    const uint32_t ip = idx[k];
                    if (ip == ia || ip == ib || ip == ic) continue;
                    const Vec2 p = polygon[ip];
                    if (p == a || p == b || p == c) continue;
                    if (InTriangle(p, a, b, c)) empty = false;
                }
                if (!empty) continue;
                out.insert(out.end(), {ia, ib, ic});
            }
            // A corner on a straight line is dropped without a triangle.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // With no corner left to cut, the partial result is discarded, so callers see either a
        // full triangulation or an empty list.
        if (!clipped) return {};
    }
    // The last three corners may lie on one line, and then they add no triangle.
    if (Cross2(polygon[idx[1]] - polygon[idx[0]], polygon[idx[2]] - polygon[idx[1]]) > 0)
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

std::shared_ptr<Mesh> Extrude(std::span<const Vec2> outline, float depth) {
    if (depth <= 0) return nullptr;
    std::vector<uint32_t> order = DistinctPoints(outline);
    const std::vector<uint32_t> caps = Triangulate(outline);
    if (caps.empty()) return nullptr;
    std::vector<Vec2> pts;
    for (uint32_t i : order) pts.push_back(outline[i]);
    // Triangulate orders its own copy of the indices, so the walls need the same reversal here;
    // their normals assume a counter-clockwise outline.
    if (SignedArea(pts) < 0) std::reverse(order.begin(), order.end());

    Vec2 lo = outline[order[0]], hi = lo;
    for (uint32_t i : order) {
        lo = {std::fmin(lo.x, outline[i].x), std::fmin(lo.y, outline[i].y)};
        hi = {std::fmax(hi.x, outline[i].x), std::fmax(hi.y, outline[i].y)};
    }
    const Vec2 extent = hi - lo;
    const auto planar = [&](Vec2 p) {
        return Vec2{extent.x > 0 ? (p.x - lo.x) / extent.x : 0,
                    extent.y > 0 ? (p.y - lo.y) / extent.y : 0};
    };
    const float hz = depth * 0.5f;
    Builder b;

    // Caps: the front (+Z) keeps the triangles' counter-clockwise turn, the back reverses it.
    std::vector<uint32_t> front(outline.size()), back(outline.size());
    for (uint32_t i : order) {
        front[i] = b.Add(Vec3(outline[i], hz), Vec3::Forward(), planar(outline[i]));
        back[i] = b.Add(Vec3(outline[i], -hz), Vec3::Back(), planar(outline[i]));
    }
    for (size_t t = 0; t + 2 < caps.size(); t += 3) {
        b.Triangle(front[caps[t]], front[caps[t + 1]], front[caps[t + 2]]);
        b.Triangle(back[caps[t]], back[caps[t + 2]], back[caps[t + 1]]);
    }

    // Walls: one quad per edge, facing to the right of the counter-clockwise edge.
    float perimeter = 0;
    for (size_t i = 0; i < order.size(); ++i)
        perimeter += (outline[order[(i + 1) % order.size()]] - outline[order[i]]).Length();
    float run = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const Vec2 p = outline[order[i]], q = outline[order[(i + 1) % order.size()]];
        const Vec2 e = q - p;
        const float len = e.Length();
        // For a bottom edge running along +X this gives (0, -1, 0), away from the interior. The
        // length is not zero because repeated points are gone.
        const Vec3 n = Vec3{e.y, -e.x, 0} / len;
        const float u0 = run / perimeter, u1 = (run + len) / perimeter;
        run += len;
        const uint32_t a = b.Add(Vec3(p, -hz), n, {u0, 0});
        const uint32_t c = b.Add(Vec3(q, -hz), n, {u1, 0});
        const uint32_t d = b.Add(Vec3(q, hz), n, {u1, 1});
        const uint32_t f = b.Add(Vec3(p, hz), n, {u0, 1});
        b.Quad(a, c, d, f);
    }
    return b.Finish("Extrusion");
}

// --- Paths --------------------------------------------------------------------------------------

std::shared_ptr<Mesh> Tube(std::span<const Vec3> path, std::span<const float> radii, int sides,
                           bool caps) {
    std::vector<Vec3> p;
    std::vector<float> r;
    if (!PathWithValues(path, radii, p, r)) return nullptr;
    sides = std::max(sides, 3);
    const std::vector<Frame> frames = TransportFrames(p, Vec3::Up());
    const std::vector<float> s = ArcLengths(p);
    const float length = s.back();
    Builder b;
    for (size_t i = 0; i < p.size(); ++i) {
        // A radius that changes along the path tilts the surface: n = u - t * dr/ds.
        const size_t i0 = i > 0 ? i - 1 : i, i1 = i + 1 < p.size() ? i + 1 : i;
        // The change of radius between the neighbours, one-sided at the ends. Shrinking from 1 to
        // 0 over a length of 1 gives -1, which tilts the normal 45 degrees forward along the path.
        const float slope = (r[i1] - r[i0]) / (s[i1] - s[i0]);
        for (int j = 0; j <= sides; ++j) {
            const Vec2 d = RingDirection(j, sides);
            // As d.y is a negated sine, this is n * cos + b * sin, a ring counter-clockwise about
            // the tangent. A zero radius is allowed: the ring becomes a point and the tube ends in
            // a tip.
            const Vec3 u = frames[i].n * d.x - frames[i].b * d.y;
            const Vec3 n = (u - frames[i].t * slope).Normalized();
            b.Add(p[i] + u * r[i], n,
                  {static_cast<float>(j) / static_cast<float>(sides), s[i] / length});
        }
    }
    b.Grid(0, sides, static_cast<int>(p.size()) - 1);
    if (caps)
        for (size_t end : {size_t{0}, p.size() - 1}) {
            const bool last = end != 0;
            const Frame& f = frames[end];
            // Caps face away from the tube, so the one at the start looks back along the path and
            // takes its triangles in the opposite turn.
            const Vec3 n = last ? f.t : -f.t;
            const uint32_t centre = b.Add(p[end], n, {0.5f, 0.5f});
            const uint32_t ring = static_cast<uint32_t>(b.positions.size());
            for (int j = 0; j <= sides; ++j) {
                const Vec2 d = RingDirection(j, sides);
                b.Add(p[end] + (f.n * d.x - f.b * d.y) * r[end], n,
                      {0.5f + 0.5f * d.x, 0.5f - 0.5f * d.y});
            }
            for (int j = 0; j < sides; ++j) {
                const uint32_t k = ring + static_cast<uint32_t>(j);
                if (last)
                    b.Triangle(centre, k, k + 1);
                else
                    b.Triangle(centre, k + 1, k);
            }
        }
    return b.Finish("Tube");
}

std::shared_ptr<Mesh> Ribbon(std::span<const Vec3> path, std::span<const float> widths, Vec3 up) {
    std::vector<Vec3> p;
    std::vector<float> w;
    if (!PathWithValues(path, widths, p, w)) return nullptr;
    // The strip's front faces the frame normals, so `up` chooses the visible side at the start;
    // where it runs along the path, another axis is used.
    const std::vector<Frame> frames = TransportFrames(p, up);
    const std::vector<float> s = ArcLengths(p);
    Builder b;
    for (size_t i = 0; i < p.size(); ++i) {
        // Left and right edges: side = t x n, so (left, right, next right) turns about n.
        const Vec3 side = Vec3::Cross(frames[i].t, frames[i].n) * (w[i] * 0.5f);
        const float v = s[i] / s.back();
        b.Add(p[i] - side, frames[i].n, {0, v});
        b.Add(p[i] + side, frames[i].n, {1, v});
    }
    // One quad per path segment. A zero width is accepted and narrows the strip to a point there.
    b.Grid(0, 1, static_cast<int>(p.size()) - 1);
    return b.Finish("Ribbon");
}

}  // namespace engine::MeshBuilder
