#include "engine/physics/Narrowphase.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Reference-axis selection prefers faces and the first shape unless another axis is clearly
// shallower: a stable choice keeps contact points from jumping between steps.
constexpr float kRelativeTolerance = 0.95f;
constexpr float kAbsoluteTolerance = 0.001f;

// Both thresholds shift the comparison towards the current choice when shapes overlap. With a
// current separation of -0.1 the candidate has to exceed -0.095 + 0.001 = -0.094, so an axis at
// -0.097 loses although it is slightly shallower.
bool Clearly(float candidate, float current) {
    return candidate > kRelativeTolerance * current + kAbsoluteTolerance;
}

Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 ab = b - a;
    const float len2 = ab.SqrLength();
    // A segment of zero length has no direction to project on, and dividing by len2 would give
    // NaN.
    if (len2 <= 0) return a;
    return a + ab * mathf::Clamp01(Vec3::Dot(p - a, ab) / len2);
}

// The closest points of segments p1-q1 and p2-q2.
void ClosestSegmentPoints(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    // Minimises the distance between p1 + d1 * s and p2 + d2 * t with s and t both held to [0, 1].
    // Segments shorter than about 1e-6 are treated as points, which keeps a and e out of the
    // divisions when they are nearly zero.
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = d1.SqrLength(), e = d2.SqrLength(), f = Vec3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) {
    } else if (a <= 1e-12f) {
        t = mathf::Clamp01(f / e);
    } else {
        const float c = Vec3::Dot(d1, r);
        if (e <= 1e-12f) {
            s = mathf::Clamp01(-c / a);
        } else {
            const float b = Vec3::Dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments denom vanishes and many pairs are equally close, so s = 0 is
            // picked and t follows from it.
            s = denom > 1e-12f ? mathf::Clamp01((b * f - c * e) / denom) : 0;
            // This is the best t for the chosen s, not yet clamped. If it falls outside the
            // segment, t is pinned to that end and s has to be solved again for the fixed end
            // point, since the earlier s belonged to the unclamped t.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = mathf::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = mathf::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vec3 FaceVertex(const PolytopeView& p, const ConvexHull::Face& f, uint32_t k) {
    // The index wraps, so callers can ask for vertex k + 1 of the last edge and get the first
    // vertex back. The outline must not be empty.
    return p.vertices[p.hull->FaceVertices()[f.first + k % f.count]];
}

// Projects the point on the face's plane and keeps the projection if it falls within the outline;
// otherwise the nearest point lies on the outline, and every edge is searched.
Vec3 ClosestPointOnFace(const PolytopeView& p, size_t face, Vec3 point) {
    const ConvexHull::Face& f = p.hull->Faces()[face];
    const Plane& pl = p.planes[face];
    const Vec3 projected = point - pl.normal * pl.Distance(point);
    // Mirroring reverses the order in which the outline runs about the outward normal, so the sign
    // of the edge tests is turned round for a mirrored view.
    const float wind = p.mirrored ? -1.0f : 1.0f;
    bool inside = true;
    for (uint32_t k = 0; k < f.count && inside; ++k) {
        const Vec3 a = FaceVertex(p, f, k), b = FaceVertex(p, f, k + 1);
        inside = Vec3::Dot(Vec3::Cross(b - a, projected - a), pl.normal) * wind >= 0;
    }
    if (inside) return projected;
    Vec3 best = FaceVertex(p, f, 0);
    float bestDistance = kInfinity;
    for (uint32_t k = 0; k < f.count; ++k) {
        const Vec3 q = ClosestOnSegment(FaceVertex(p, f, k), FaceVertex(p, f, k + 1), point);
        const float d = (q - point).SqrLength();
        if (d < bestDistance) bestDistance = d, best = q;
    }
    return best;
}

struct FaceQuery {
    float separation = -kInfinity;
    int face = -1;
};

// The face of `a` along whose normal `b` lies farthest out. A face's scan of `b` stops once its
// separation can no longer beat the best so far (the lowest vertex only gets lower), which
// leaves the answer as a full scan gives it.
FaceQuery QueryFaces(const PolytopeView& a, const PolytopeView& b, float margin) {
    FaceQuery q;
    for (size_t i = 0; i < a.planes.size(); ++i) {
        const Plane& pl = a.planes[i];
        float lowest = kInfinity;
        bool beaten = false;
        for (const Vec3& v : b.vertices) {
            const float d = Vec3::Dot(pl.normal, v);
            lowest = d < lowest ? d : lowest;
            if (lowest - pl.offset <= q.separation) {
                beaten = true;
                break;
            }
        }
        if (beaten) continue;
        const float s = lowest - pl.offset;
        if (s > q.separation) {
            q.separation = s;
            q.face = static_cast<int>(i);
            if (s > margin) return q;
        }
    }
    return q;
}

// Room for round-off in the depth that lets the edge search go: the shapes' coordinates carry
// errors of a few millionths of a metre, the clipping's tolerance up to a ten-thousandth.
constexpr float kDepthSlack = 2e-4f;

// How far inside `poly` the deepest of `points` lies: the least, over the points, of the
// greatest of its plane distances (negative inside); the scan stops at the first point found
// at or below `enough`. Infinite when there are no points.
float DeepestInside(const PolytopeView& poly, const std::vector<Vec3>& points, float enough) {
    float best = kInfinity;
    for (const Vec3& p : points) {
        float outside = -kInfinity;
        for (const Plane& pl : poly.planes) {
            const float d = pl.Distance(p);
            outside = d > outside ? d : outside;
            if (outside >= best) break;  // cannot be deeper than the best so far
        }
        best = outside < best ? outside : best;
        if (best <= enough) break;
    }
    return best;
}

// Whether every edge of the hull lies between two faces.
bool Closed(const ConvexHull& hull) {
    for (const ConvexHull::Edge& e : hull.Edges())
        if (e.faceA == e.faceB) return false;
    return true;
}

// How far (the sine of the angle) a face normal must lie from the plane of an arc to count as
// on one side of it. Face normals carry errors of a few ten-millionths; two faces of the two
// shapes that are parallel (pins stacked end to end, a part lying on the floor) put an end of
// one arc on the other arc's plane, and round-off must not decide which side.
constexpr float kArcSide = 1e-5f;

// Whether x and y lie clearly on either side of zero.
bool Opposite(float x, float y) {
    return (x > kArcSide && y < -kArcSide) || (x < -kArcSide && y > kArcSide);
}

// Whether the arcs a-b and c-d (face normals of two edges, the second shape's negated) cross
// properly on the unit sphere, that is whether the two edges build a face of the Minkowski
// difference: c and d lie on either side of the plane of arc a-b, a and b on either side of
// the plane of arc c-d, each clearly, and both arcs in one hemisphere. The test reads
// cba = Dot(c, b x a), dba = Dot(d, b x a), adc = Dot(a, d x c) and bdc = Dot(b, d x c), the
// crosses normalised. Arcs that only touch (sharing an end, or an end on the other arc) or
// lie on one great circle (parallel edges) do not cross: the axis of such a pair is a face
// normal of one shape, or lies within a few hundred-thousandths of a radian of one, or is not
// defined by the edges at all; the faces give its separation.
bool ArcsCross(float cba, float dba, float adc, float bdc) {
    return Opposite(cba, dba) && Opposite(adc, bdc) && cba * bdc > 0;
}

}  // namespace

// The arcs test reads, for every pair of edges, where the two face normals of each edge lie
// from the plane of the other edge's arc. Those sides are worked out once per face and arc
// instead (each face normal of the first shape against each arc of the second, once per call;
// each face normal of the second against an arc of the first, once per edge), and each pair
// reads its four from the tables, the cheap half first. They are the very products of the
// pairwise test, so the pairs kept, and their order, are those of testing pair after pair.
Narrowphase::EdgeQuery Narrowphase::QueryEdges(const PolytopeView& a, const PolytopeView& b,
                                               float margin) {
    EdgeQuery q;
    const auto& edgesA = a.hull->Edges();
    const auto& edgesB = b.hull->Edges();
    const size_t nB = edgesB.size(), facesA = a.planes.size(), facesB = b.planes.size();
    // The second shape's edges: d x c of the negated normals c and d of its two faces, which
    // faces those are, and the edge's line.
    edgesB_.resize(nB);
    for (size_t j = 0; j < nB; ++j) {
        const ConvexHull::Edge& eb = edgesB[j];
        EdgeB& g = edgesB_[j];
        const Vec3 c = -b.planes[eb.faceA].normal, d = -b.planes[eb.faceB].normal;
        g.dxc = Vec3::Cross(d, c).Normalized();  // zero for a flat hull's two sides
        g.point = b.vertices[eb.a];
        g.direction = b.vertices[eb.b] - g.point;
        g.faceC = eb.faceA;
        g.faceD = eb.faceB;
    }
    // adc and bdc: each face normal of the first shape against the plane of each arc of the
    // second, one row of the second's edges per face.
    sidesA_.resize(facesA * nB);
    for (size_t f = 0; f < facesA; ++f) {
        const Vec3 n = a.planes[f].normal;
        float* row = &sidesA_[f * nB];
        for (size_t j = 0; j < nB; ++j) row[j] = Vec3::Dot(n, edgesB_[j].dxc);
    }
    sidesB_.resize(facesB);

    for (size_t i = 0; i < edgesA.size(); ++i) {
        const ConvexHull::Edge& ea = edgesA[i];
        const Vec3 pa = a.vertices[ea.a];
        const Vec3 da = a.vertices[ea.b] - pa;
        const bool singleA = ea.faceA == ea.faceB;
        if (!singleA) {
            // cba and dba: each face of the second shape against this arc's plane. A negated
            // normal gives the negated dot product exactly.
            const Vec3 bxa =
                Vec3::Cross(a.planes[ea.faceB].normal, a.planes[ea.faceA].normal).Normalized();
            for (size_t f = 0; f < facesB; ++f) sidesB_[f] = -Vec3::Dot(b.planes[f].normal, bxa);
        }
        const float* adcRow = &sidesA_[ea.faceA * nB];
        const float* bdcRow = &sidesA_[ea.faceB * nB];
        for (size_t j = 0; j < nB; ++j) {
            const EdgeB& g = edgesB_[j];
            if (!singleA && g.faceC != g.faceD) {
                const float cba = sidesB_[g.faceC], dba = sidesB_[g.faceD];
                if (!Opposite(cba, dba)) continue;
                if (!ArcsCross(cba, dba, adcRow[j], bdcRow[j])) continue;
            }
            const Vec3 axis = Vec3::Cross(da, g.direction);
            const float len2 = axis.SqrLength();
            if (len2 <= 1e-10f * da.SqrLength() * g.direction.SqrLength()) continue;  // parallel
            Vec3 n = axis / std::sqrt(len2);
            if (Vec3::Dot(n, pa - a.interior) < 0) n = -n;
            const float s = Vec3::Dot(n, g.point - pa);
            if (s > q.separation) {
                q.separation = s;
                q.edgeA = static_cast<int>(i);
                q.edgeB = static_cast<int>(j);
                q.normal = n;
                if (s > margin) return q;
            }
        }
    }
    return q;
}

namespace {

// Keeps the part of `in` with Dot(n, x) <= d. Points within `tolerance` of the plane count as
// on it: an edge lying along the plane (two equal faces stacked) would otherwise be cut at an
// arbitrary point decided by round-off.
void ClipPolygon(const std::vector<Vec3>& in, Vec3 n, float d, float tolerance,
                 std::vector<Vec3>& out) {
    // `in` and `out` must be different vectors, since `out` is emptied before `in` is read.
    out.clear();
    const size_t count = in.size();
    for (size_t i = 0; i < count; ++i) {
        const Vec3 a = in[i], b = in[(i + 1) % count];
        const float da = Vec3::Dot(n, a) - d, db = Vec3::Dot(n, b) - d;
        if (da <= tolerance) out.push_back(a);
        // A cut is made only when the ends lie beyond the tolerance on opposite sides, so da - db
        // cannot be zero. With da = -1 and db = 3 the factor is -1 / -4 = 0.25, a quarter of the
        // way from a to b.
        if ((da < -tolerance && db > tolerance) || (da > tolerance && db < -tolerance))
            out.push_back(a + (b - a) * (da / (da - db)));
    }
}

}  // namespace

float ContactManifold::MinSeparation() const {
    // An empty manifold returns infinity, which compares as farther apart than any real contact.
    float m = kInfinity;
    for (int i = 0; i < count; ++i) m = std::fmin(m, separations[i]);
    return m;
}

Vec3 ClosestPointOnPolytope(const PolytopeView& poly, Vec3 point, bool& inside) {
    inside = true;
    Vec3 best = point;
    float bestDistance = kInfinity;
    for (size_t i = 0; i < poly.planes.size(); ++i) {
        // Only faces that have the point in front of them can hold the closest point of a convex
        // shape. A point on the surface counts as inside, and an inside point is returned
        // unchanged.
        if (poly.planes[i].Distance(point) <= 0) continue;
        inside = false;
        const Vec3 q = ClosestPointOnFace(poly, i, point);
        const float d = (q - point).SqrLength();
        if (d < bestDistance) bestDistance = d, best = q;
    }
    if (poly.planes.empty()) inside = false;
    return best;
}

bool Narrowphase::SphereSphere(const SphereView& a, const SphereView& b, float margin,
                               ContactManifold& out) {
    const Vec3 delta = b.center - a.center;
    const float distance = delta.Length();
    const float separation = distance - a.radius - b.radius;
    if (separation > margin) return false;
    // Spheres with the same centre have no direction between them, so a fixed one stands in and
    // avoids a division by zero.
    out.normal = distance > 1e-6f ? delta / distance : Vec3::Up();
    out.count = 1;
    // For two spheres of radius 1 with centres 1.8 apart the separation is -0.2, and the point
    // lies 1 - 0.1 = 0.9 from the centre of `a`, the middle of the overlap.
    out.points[0] = a.center + out.normal * (a.radius + separation * 0.5f);
    out.separations[0] = separation;
    return true;
}

bool Narrowphase::PolytopeSphere(const PolytopeView& a, const SphereView& b, float margin,
                                 ContactManifold& out) {
    float deepest = -kInfinity;
    size_t face = 0;
    for (size_t i = 0; i < a.planes.size(); ++i) {
        const float s = a.planes[i].Distance(b.center);
        if (s > deepest) deepest = s, face = i;
    }
    // The largest plane distance never exceeds the true distance to the shape, so this cheap
    // rejection cannot lose a contact.
    if (a.planes.empty() || deepest > b.radius + margin) return false;
    Vec3 surface, normal;
    float separation;
    if (deepest <= 0) {
        // The centre is inside: leave through the nearest face.
        normal = a.planes[face].normal;
        // `deepest` is zero or negative here, so the subtraction moves the centre outward on to
        // the face. At a depth of 0.2 with radius 0.5 the separation is -0.7.
        surface = b.center - normal * deepest;
        separation = deepest - b.radius;
    } else {
        bool inside = false;
        surface = ClosestPointOnPolytope(a, b.center, inside);
        const Vec3 delta = b.center - surface;
        const float distance = delta.Length();
        separation = distance - b.radius;
        // Near an edge or corner the true distance is larger than any plane distance, so a second
        // check is needed. A centre 0.4 in front of three faces of a box is really about 0.69 from
        // the corner, and a sphere of radius 0.5 misses by 0.19.
        if (separation > margin) return false;
        normal = distance > 1e-6f ? delta / distance : a.planes[face].normal;
    }
    out.normal = normal;
    out.count = 1;
    out.points[0] = surface + normal * (separation * 0.5f);
    out.separations[0] = separation;
    return true;
}

// The two vectors run in parallel: index i in both describes the same contact, which is what
// Reduce relies on.
void Narrowphase::AddCandidate(Vec3 point, float separation) {
    candidates_.push_back(point);
    candidateSeparations_.push_back(separation);
}

void Narrowphase::Reduce(Vec3 normal, ContactManifold& out) {
    const size_t n = candidates_.size();
    out.count = 0;
    if (n == 0) return;
    auto take = [&](size_t i) {
        out.points[out.count] = candidates_[i];
        out.separations[out.count] = candidateSeparations_[i];
        ++out.count;
    };
    if (n <= static_cast<size_t>(ContactManifold::kMaxPoints)) {
        for (size_t i = 0; i < n; ++i) take(i);
        return;
    }
    // Keep the deepest point, the one farthest from it, the one that spans the largest triangle
    // with those two, and the one farthest outside that triangle: the widest support.
    size_t i0 = 0;
    for (size_t i = 1; i < n; ++i)
        if (candidateSeparations_[i] < candidateSeparations_[i0]) i0 = i;
    // `best` starts at -1 so that even a distance or area of zero is accepted and candidates that
    // coincide or lie in a line still give a valid index.
    size_t i1 = i0;
    float best = -1;
    for (size_t i = 0; i < n; ++i)
        if (const float d = (candidates_[i] - candidates_[i0]).SqrLength(); d > best)
            best = d, i1 = i;
    size_t i2 = i0;
    best = -1;
    const Vec3 a = candidates_[i0], b = candidates_[i1];
    for (size_t i = 0; i < n; ++i)
        if (const float area = Vec3::Cross(b - a, candidates_[i] - a).SqrLength(); area > best)
            best = area, i2 = i;
    const Vec3 c = candidates_[i2];
    const float orientation = Vec3::Dot(Vec3::Cross(b - a, c - a), normal) >= 0 ? 1.0f : -1.0f;
    size_t i3 = i0;
    best = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = candidates_[i];
        const float outside = -std::fmin(std::fmin(Vec3::Dot(Vec3::Cross(b - a, p - a), normal),
                                                   Vec3::Dot(Vec3::Cross(c - b, p - b), normal)),
                                         Vec3::Dot(Vec3::Cross(a - c, p - c), normal)) *
                              orientation;
        if (outside > best) best = outside, i3 = i;
    }
    take(i0);
    // The same candidate may have been chosen more than once; comparing indices keeps it from
    // being stored twice, so fewer than four points can come out.
    if (i1 != i0) take(i1);
    if (i2 != i0 && i2 != i1) take(i2);
    if (i3 != i0 && i3 != i1 && i3 != i2) take(i3);
}

bool Narrowphase::PolytopePolytope(const PolytopeView& a, const PolytopeView& b, float margin,
                                   ContactManifold& out) {
    out.count = 0;
    if (a.planes.empty() || b.planes.empty()) return false;
    const FaceQuery fa = QueryFaces(a, b, margin);
    if (fa.separation > margin) return false;
    const FaceQuery fb = QueryFaces(b, a, margin);
    if (fb.separation > margin) return false;
    const float faceSeparation = std::fmax(fa.separation, fb.separation);
    // Reference face on `a` unless `b` offers a clearly shallower one.
    const bool flip = Clearly(fb.separation, fa.separation);
    const PolytopeView& ref = flip ? b : a;
    const PolytopeView& inc = flip ? a : b;
    const size_t refFace = static_cast<size_t>(flip ? fb.face : fa.face);
    const Plane& refPlane = ref.planes[refFace];

    size_t incFace = 0;
    float mostOpposed = kInfinity;
    for (size_t i = 0; i < inc.planes.size(); ++i)
        if (const float d = Vec3::Dot(inc.planes[i].normal, refPlane.normal); d < mostOpposed)
            mostOpposed = d, incFace = i;

    const ConvexHull::Face& incOutline = inc.hull->Faces()[incFace];
    polygon_.clear();
    for (uint32_t k = 0; k < incOutline.count; ++k)
        polygon_.push_back(FaceVertex(inc, incOutline, k));

    const ConvexHull::Face& refOutline = ref.hull->Faces()[refFace];
    Vec3 refCentre;
    for (uint32_t k = 0; k < refOutline.count; ++k) refCentre += FaceVertex(ref, refOutline, k);
    refCentre = refCentre / static_cast<float>(refOutline.count);
    for (uint32_t k = 0; k < refOutline.count && !polygon_.empty(); ++k) {
        const Vec3 p = FaceVertex(ref, refOutline, k), q = FaceVertex(ref, refOutline, k + 1);
        Vec3 side = Vec3::Cross(q - p, refPlane.normal).Normalized();
        if (Vec3::Dot(side, refCentre - p) > 0) side = -side;
        const float offset = Vec3::Dot(side, p);
        ClipPolygon(polygon_, side, offset, 1e-5f * (1 + std::fabs(offset)), clipped_);
        polygon_.swap(clipped_);
    }

    candidates_.clear();
    candidateSeparations_.clear();
    for (const Vec3& p : polygon_) {
        const float s = refPlane.Distance(p);
        if (s <= margin) AddCandidate(p - refPlane.normal * (s * 0.5f), s);
    }

    // The edge pairs matter only if one of them lies apart by more than the margin, or clearly
    // more than the faces. Neither can happen when a point of the other shape lies inside the
    // reference shape, below every one of its planes by more than that: the shapes then overlap
    // by at least that depth along every direction, and no edge axis, which the arcs test keeps
    // to faces of the shapes' difference, shows them further apart. The depth is checked with
    // room for round-off. Hulls with edges on one face only (flat ones) have every edge pair
    // searched, since their rims are not pruned; for them, and when no point lies that deep,
    // the edges are searched.
    const float edgeCutoff =
        std::fmin(margin, kRelativeTolerance * faceSeparation + kAbsoluteTolerance);
    bool edgesMatter = true;
    if (!candidates_.empty() && Closed(*a.hull) && Closed(*b.hull)) {
        const float enough = std::fmin(edgeCutoff - kDepthSlack, 0.0f);
        edgesMatter = !(DeepestInside(ref, polygon_, enough) <= enough);
    }
    if (edgesMatter) {
        const Narrowphase::EdgeQuery ee = QueryEdges(a, b, margin);
        if (ee.separation > margin) return false;
        if (ee.edgeA >= 0 && Clearly(ee.separation, faceSeparation)) {
            const ConvexHull::Edge& ea = a.hull->Edges()[ee.edgeA];
            const ConvexHull::Edge& eb = b.hull->Edges()[ee.edgeB];
            Vec3 ca, cb;
            ClosestSegmentPoints(a.vertices[ea.a], a.vertices[ea.b], b.vertices[eb.a],
                                 b.vertices[eb.b], ca, cb);
            out.normal = ee.normal;
            out.count = 1;
            out.points[0] = (ca + cb) * 0.5f;
            out.separations[0] = ee.separation;
            return true;
        }
    }
    if (candidates_.empty()) {
        // Round-off clipped everything away: fall back to the deepest vertex of the other shape.
        float lowest = kInfinity;
        Vec3 deepest;
        for (const Vec3& v : inc.vertices)
            if (const float s = refPlane.Distance(v); s < lowest) lowest = s, deepest = v;
        if (lowest > margin) return false;
        AddCandidate(deepest - refPlane.normal * (lowest * 0.5f), lowest);
    }
    Reduce(refPlane.normal, out);
    out.normal = flip ? -refPlane.normal : refPlane.normal;
    return out.count > 0;
}

}  // namespace engine
