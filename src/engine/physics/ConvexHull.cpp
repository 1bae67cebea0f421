#include "engine/physics/ConvexHull.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// The hull is built in double precision: the visibility and coplanarity tests compare small
// distances, and float round-off would decide them at random on meshes with many vertices.
struct D3 {
    double x = 0, y = 0, z = 0;

    D3() = default;
    D3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit D3(Vec3 v) : x(v.x), y(v.y), z(v.z) {}
    D3 operator+(D3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(D3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double Length() const { return std::sqrt(x * x + y * y + z * z); }
    D3 Normalized() const {
        const double l = Length();
        return l > 0 ? *this * (1.0 / l) : D3{};
    }
    Vec3 ToVec3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
};
double Dot(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 Cross(D3 a, D3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct Triangle {
    int v[3];
    D3 normal;
    double offset;
    bool alive;
};

// The triangle a, b, c, wound counter-clockwise about its normal.
Triangle MakeTriangle(const std::vector<D3>& p, int a, int b, int c) {
    Triangle t{{a, b, c}, Cross(p[b] - p[a], p[c] - p[a]).Normalized(), 0, true};
    t.offset = Dot(t.normal, p[a]);
    return t;
}

// The same, turned to face away from `interior`.
Triangle MakeOutwardTriangle(const std::vector<D3>& p, int a, int b, int c, D3 interior) {
    Triangle t = MakeTriangle(p, a, b, c);
    return Dot(t.normal, interior - p[a]) > 0 ? MakeTriangle(p, a, c, b) : t;
}

// Adds points around a flat, straight or single-point cloud so that it has a volume.
std::vector<Vec3> Thicken(const std::vector<D3>& p, int i0, int i1, int i2, double scale) {
    const double t = std::max(scale * 1e-3, 1e-4) * 0.5;
    std::vector<D3> offsets;
    const D3 u = (p[i1] - p[i0]).Normalized();
    if (u.Length() == 0) {
        for (int i = 0; i < 8; ++i)
            offsets.push_back({i & 1 ? t : -t, i & 2 ? t : -t, i & 4 ? t : -t});
    } else {
        const D3 w = Cross(u, p[i2] - p[i0]);
        if (w.Length() <= scale * 1e-9) {
            // Straight: widen across the line in two directions.
            const D3 a = std::fabs(u.x) < 0.57 ? Cross(u, {1, 0, 0}).Normalized()
                                               : Cross(u, {0, 1, 0}).Normalized();
            const D3 b = Cross(u, a);
            for (int i = 0; i < 4; ++i)
                offsets.push_back(a * (i & 1 ? t : -t) + b * (i & 2 ? t : -t));
        } else {
            const D3 n = w.Normalized();
            offsets.push_back(n * t);
            offsets.push_back(n * -t);
        }
    }
    std::vector<Vec3> out;
    out.reserve(p.size() * offsets.size());
    for (const D3& q : p)
        for (const D3& o : offsets) out.push_back((q + o).ToVec3());
    return out;
}

struct DirectedEdge {
    uint32_t lo, hi;  // vertex indices, ordered
    uint32_t face;
    bool operator<(const DirectedEdge& o) const {
        return lo != o.lo ? lo < o.lo : (hi != o.hi ? hi < o.hi : face < o.face);
    }
};

}  // namespace

// Completes a hull from its vertices and its face outlines (each counter-clockwise about the
// outward normal): planes, edges with their faces, bounds and an interior point.
static void FinishHull(std::vector<Vec3>& vertices, std::vector<ConvexHull::Face>& faces,
                       std::vector<uint32_t>& loops, std::vector<ConvexHull::Edge>& edges,
                       Bounds& bounds, Vec3& interior) {
    D3 sum;
    for (const Vec3& v : vertices) sum = sum + D3(v);
    const D3 inside = sum * (1.0 / static_cast<double>(vertices.size()));
    interior = inside.ToVec3();

    for (auto& f : faces) {
        // Newell's normal is exact for planar outlines and robust for nearly planar ones.
        D3 n;
        D3 centre;
        for (uint32_t k = 0; k < f.count; ++k) {
            const D3 a(vertices[loops[f.first + k]]);
            const D3 b(vertices[loops[f.first + (k + 1) % f.count]]);
            n = n +
                D3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
            centre = centre + a;
        }
        n = n.Normalized();
        centre = centre * (1.0 / f.count);
        double offset = Dot(n, centre);
        if (Dot(n, inside) > offset) {
            // Wound the wrong way round (only on degenerate input): turn the outline over.
            std::reverse(loops.begin() + f.first, loops.begin() + f.first + f.count);
            n = n * -1.0;
            offset = -offset;
        }
        // The plane must hold every vertex of the outline: take the outermost.
        for (uint32_t k = 0; k < f.count; ++k)
            offset = std::max(offset, Dot(n, D3(vertices[loops[f.first + k]])));
        f.plane = {n.ToVec3(), static_cast<float>(offset)};
    }

    std::vector<DirectedEdge> directed;
    for (uint32_t fi = 0; fi < faces.size(); ++fi) {
        const auto& f = faces[fi];
        for (uint32_t k = 0; k < f.count; ++k) {
            const uint32_t a = loops[f.first + k], b = loops[f.first + (k + 1) % f.count];
            directed.push_back({std::min(a, b), std::max(a, b), fi});
        }
    }
    std::sort(directed.begin(), directed.end());
    edges.clear();
    for (size_t i = 0; i < directed.size();) {
        const DirectedEdge& e = directed[i];
        if (i + 1 < directed.size() && directed[i + 1].lo == e.lo && directed[i + 1].hi == e.hi) {
            edges.push_back({e.lo, e.hi, e.face, directed[i + 1].face});
            i += 2;
        } else {
            // An edge seen by one face only (round-off on a degenerate input): kept, and
            // marked by giving it the same face twice so contact code tests it unconditionally.
            edges.push_back({e.lo, e.hi, e.face, e.face});
            i += 1;
        }
    }

    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& v : vertices) {
        lo = Vec3::Min(lo, v);
        hi = Vec3::Max(hi, v);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

ConvexHull ConvexHull::Box(Vec3 center, Vec3 extents) {
    if (!(extents.x > 0 && extents.y > 0 && extents.z > 0)) {
        Vec3 corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] =
                center + Vec3{i & 1 ? extents.x : -extents.x, i & 2 ? extents.y : -extents.y,
                              i & 4 ? extents.z : -extents.z};
        return Build(corners);
    }
    ConvexHull h;
    for (int i = 0; i < 8; ++i)
        h.vertices_.push_back(center + Vec3{i & 1 ? extents.x : -extents.x,
                                            i & 2 ? extents.y : -extents.y,
                                            i & 4 ? extents.z : -extents.z});
    // Corner i has bit 0 set for +x, bit 1 for +y, bit 2 for +z.
    static constexpr uint32_t kLoops[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                              {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    for (const auto& loop : kLoops) {
        h.faces_.push_back({{}, static_cast<uint32_t>(h.faceVertices_.size()), 4});
        h.faceVertices_.insert(h.faceVertices_.end(), loop, loop + 4);
    }
    FinishHull(h.vertices_, h.faces_, h.faceVertices_, h.edges_, h.bounds_, h.interior_);
    return h;
}

ConvexHull ConvexHull::Build(std::span<const Vec3> points) {
    ConvexHull hull;
    if (points.empty()) return hull;

    std::vector<D3> p;
    p.reserve(points.size());
    D3 lo(points[0]), hi(points[0]);
    double magnitude = 0;
    for (const Vec3& v : points) {
        const D3 d(v);
        p.push_back(d);
        lo = {std::min(lo.x, d.x), std::min(lo.y, d.y), std::min(lo.z, d.z)};
        hi = {std::max(hi.x, d.x), std::max(hi.y, d.y), std::max(hi.z, d.z)};
        magnitude = std::max({magnitude, std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
    }
    const double scale = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    // Points closer than this to a face count as on it: float input carries about 1e-7 of its
    // magnitude in round-off.
    const double eps = 1e-6 * (scale + magnitude) + 1e-12;
    const double mergeTol = std::max(eps * 10.0, 1e-5 * scale);

    // The starting tetrahedron: an extreme point, the point farthest from it, the point
    // farthest from their line, the point farthest from their plane.
    const int n = static_cast<int>(p.size());
    int i0 = 0;
    for (int i = 1; i < n; ++i)
        if (p[i].x < p[i0].x) i0 = i;
    int i1 = i0;
    double best = 0;
    for (int i = 0; i < n; ++i)
        if (const double d = (p[i] - p[i0]).Length(); d > best) best = d, i1 = i;
    if (best <= mergeTol) return Build(Thicken(p, i0, i0, i0, scale));
    const D3 u = (p[i1] - p[i0]).Normalized();
    int i2 = i0;
    best = 0;
    for (int i = 0; i < n; ++i)
        if (const double d = Cross(u, p[i] - p[i0]).Length(); d > best) best = d, i2 = i;
    if (best <= mergeTol) return Build(Thicken(p, i0, i1, i0, scale));
    const D3 planeNormal = Cross(p[i1] - p[i0], p[i2] - p[i0]).Normalized();
    int i3 = i0;
    best = 0;
    for (int i = 0; i < n; ++i)
        if (const double d = std::fabs(Dot(planeNormal, p[i] - p[i0])); d > best) best = d, i3 = i;
    if (best <= mergeTol) return Build(Thicken(p, i0, i1, i2, scale));

    const D3 interior = (p[i0] + p[i1] + p[i2] + p[i3]) * 0.25;
    std::vector<Triangle> tris = {
        MakeOutwardTriangle(p, i0, i1, i2, interior), MakeOutwardTriangle(p, i0, i1, i3, interior),
        MakeOutwardTriangle(p, i0, i2, i3, interior), MakeOutwardTriangle(p, i1, i2, i3, interior)};

    // Incremental hull: each point outside removes the faces it sees and is joined to the
    // horizon of the rest.
    std::vector<int> visible;
    std::vector<std::pair<int, int>> horizon;
    for (int i = 0; i < n; ++i) {
        if (i == i0 || i == i1 || i == i2 || i == i3) continue;
        visible.clear();
        for (int t = 0; t < static_cast<int>(tris.size()); ++t)
            if (tris[t].alive && Dot(tris[t].normal, p[i]) - tris[t].offset > eps)
                visible.push_back(t);
        if (visible.empty()) continue;
        horizon.clear();
        for (int t : visible)
            for (int k = 0; k < 3; ++k) {
                const int a = tris[t].v[k], b = tris[t].v[(k + 1) % 3];
                bool shared = false;
                for (int o : visible) {
                    if (o == t) continue;
                    for (int m = 0; m < 3 && !shared; ++m)
                        shared = tris[o].v[m] == b && tris[o].v[(m + 1) % 3] == a;
                    if (shared) break;
                }
                if (!shared) horizon.emplace_back(a, b);
            }
        for (int t : visible) tris[t].alive = false;
        // Keeping the horizon edge's direction keeps every triangle wound outward.
        for (auto [a, b] : horizon) tris.push_back(MakeTriangle(p, a, b, i));
    }
    std::erase_if(tris, [](const Triangle& t) { return !t.alive; });

    // Neighbours across each triangle edge, found by sorting the undirected edges.
    const int nt = static_cast<int>(tris.size());
    std::vector<std::array<int, 3>> neighbour(nt, {-1, -1, -1});
    {
        struct E {
            int lo, hi, tri, k;
        };
        std::vector<E> list;
        list.reserve(nt * 3);
        for (int t = 0; t < nt; ++t)
            for (int k = 0; k < 3; ++k) {
                const int a = tris[t].v[k], b = tris[t].v[(k + 1) % 3];
                list.push_back({std::min(a, b), std::max(a, b), t, k});
            }
        std::sort(list.begin(), list.end(),
                  [](const E& x, const E& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
        for (size_t j = 0; j + 1 < list.size(); ++j)
            if (list[j].lo == list[j + 1].lo && list[j].hi == list[j + 1].hi) {
                neighbour[list[j].tri][list[j].k] = list[j + 1].tri;
                neighbour[list[j + 1].tri][list[j + 1].k] = list[j].tri;
                ++j;
            }
    }

    // Coplanar triangles become one face: flood from a seed over neighbours that lie in the
    // seed's plane (measured against the seed, so a finely curved surface is not merged).
    std::vector<int> group(nt, -1);
    int groups = 0;
    std::vector<int> stack;
    for (int seed = 0; seed < nt; ++seed) {
        if (group[seed] >= 0) continue;
        group[seed] = groups;
        stack.assign(1, seed);
        const Triangle& s = tris[seed];
        while (!stack.empty()) {
            const int t = stack.back();
            stack.pop_back();
            for (int k = 0; k < 3; ++k) {
                const int o = neighbour[t][k];
                if (o < 0 || group[o] >= 0) continue;
                bool coplanar = Dot(tris[o].normal, s.normal) > 0.999;
                for (int m = 0; m < 3 && coplanar; ++m)
                    coplanar = std::fabs(Dot(s.normal, p[tris[o].v[m]]) - s.offset) <= mergeTol;
                if (!coplanar) continue;
                group[o] = groups;
                stack.push_back(o);
            }
        }
        ++groups;
    }

    // Each face's outline: the edges of its triangles that border another face, chained.
    std::vector<std::vector<int>> outlines(groups);
    {
        std::vector<std::pair<int, int>> boundary;
        for (int g = 0; g < groups; ++g) {
            boundary.clear();
            for (int t = 0; t < nt; ++t) {
                if (group[t] != g) continue;
                for (int k = 0; k < 3; ++k) {
                    const int o = neighbour[t][k];
                    if (o >= 0 && group[o] == g) continue;
                    boundary.emplace_back(tris[t].v[k], tris[t].v[(k + 1) % 3]);
                }
            }
            if (boundary.empty()) continue;
            std::vector<int>& loop = outlines[g];
            loop.push_back(boundary[0].first);
            int current = boundary[0].second;
            for (size_t guard = 0; current != loop[0] && guard < boundary.size(); ++guard) {
                loop.push_back(current);
                int next = -1;
                for (auto [a, b] : boundary)
                    if (a == current) {
                        next = b;
                        break;
                    }
                if (next < 0) break;
                current = next;
            }
            // Drop corners that lie on the straight line through their neighbours.
            for (bool removed = true; removed && loop.size() > 3;) {
                removed = false;
                for (size_t k = 0; k < loop.size() && loop.size() > 3; ++k) {
                    const D3 a = p[loop[(k + loop.size() - 1) % loop.size()]];
                    const D3 v = p[loop[k]];
                    const D3 b = p[loop[(k + 1) % loop.size()]];
                    const D3 dir = (b - a).Normalized();
                    if (Cross(dir, v - a).Length() <= mergeTol) {
                        loop.erase(loop.begin() + static_cast<long>(k));
                        removed = true;
                    }
                }
            }
        }
    }

    std::vector<int> remap(n, -1);
    for (const auto& loop : outlines) {
        if (loop.size() < 3) continue;
        D3 area;
        for (size_t k = 0; k < loop.size(); ++k)
            area = area + Cross(p[loop[k]], p[loop[(k + 1) % loop.size()]]);
        if (area.Length() <= mergeTol * mergeTol) continue;  // a sliver from round-off
        hull.faces_.push_back({{},
                               static_cast<uint32_t>(hull.faceVertices_.size()),
                               static_cast<uint32_t>(loop.size())});
        for (int v : loop) {
            if (remap[v] < 0) {
                remap[v] = static_cast<int>(hull.vertices_.size());
                hull.vertices_.push_back(p[v].ToVec3());
            }
            hull.faceVertices_.push_back(static_cast<uint32_t>(remap[v]));
        }
    }
    FinishHull(hull.vertices_, hull.faces_, hull.faceVertices_, hull.edges_, hull.bounds_,
               hull.interior_);
    return hull;
}

bool ConvexHull::Contains(Vec3 p) const {
    if (faces_.empty()) return false;
    for (const Face& f : faces_)
        if (f.plane.Distance(p) > 0) return false;
    return true;
}

bool ConvexHull::RayEntry(Vec3 origin, Vec3 direction, float& t, int& face) const {
    if (faces_.empty()) return false;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int entered = -1;
    for (size_t i = 0; i < faces_.size(); ++i) {
        const Plane& pl = faces_[i].plane;
        const float s = pl.Distance(origin);
        const float denom = Vec3::Dot(pl.normal, direction);
        if (denom == 0) {
            if (s > 0) return false;
            continue;
        }
        const float hit = -s / denom;
        if (denom < 0) {
            if (hit > enter) enter = hit, entered = static_cast<int>(i);
        } else if (hit < exit) {
            exit = hit;
        }
        if (enter > exit) return false;
    }
    // No entering face, or an entry behind the origin: the origin is inside.
    if (entered < 0 || enter < 0) return false;
    t = enter;
    face = entered;
    return true;
}

}  // namespace engine
