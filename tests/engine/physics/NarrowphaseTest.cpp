#include "engine/physics/Narrowphase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/math/Quat.h"

namespace {

using engine::ContactManifold;
using engine::ConvexHull;
using engine::Narrowphase;
using engine::Plane;
using engine::PolytopeView;
using engine::Quat;
using engine::Vec3;

constexpr float kInf = std::numeric_limits<float>::infinity();

// A hull carried into world space by a turn and a move, as a collider's placement carries it.
struct Placed {
    const ConvexHull* hull;
    std::vector<Vec3> vertices;
    std::vector<Plane> planes;
    Vec3 interior;

    Placed(const ConvexHull& h, Quat turn, Vec3 move) : hull(&h) {
        for (const Vec3& v : h.Vertices()) vertices.push_back(turn * v + move);
        for (const auto& f : h.Faces()) {
            const Vec3 n = (turn * f.plane.normal).Normalized();
            float offset = -kInf;
            for (uint32_t k = 0; k < f.count; ++k)
                offset = std::fmax(offset, Vec3::Dot(n, vertices[h.FaceVertices()[f.first + k]]));
            planes.push_back({n, offset});
        }
        interior = turn * h.InteriorPoint() + move;
    }
    PolytopeView View() const { return {hull, vertices, planes, interior, false}; }
};

ConvexHull Prism(int sides, float radius, float height) {
    std::vector<Vec3> points;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(sides);
        points.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
        points.push_back({radius * std::cos(a), height, radius * std::sin(a)});
    }
    return ConvexHull::Build(points);
}

// The contact search written the plain way: every face against every vertex, every edge pair
// through the arcs test. The contact queries take shortcuts (a face's scan that stops once it
// cannot win, the arcs' sides read from tables, no edge search when a point lies deep inside
// the other shape); they must choose what this chooses.
namespace plain {

bool Clearly(float candidate, float current) {
    return candidate > 0.95f * current + 0.001f;
}

struct FaceQuery {
    float separation = -kInf;
    int face = -1;
};
FaceQuery QueryFaces(const PolytopeView& a, const PolytopeView& b, float margin) {
    FaceQuery q;
    for (size_t i = 0; i < a.planes.size(); ++i) {
        float lowest = kInf;
        for (const Vec3& v : b.vertices)
            lowest = std::fmin(lowest, Vec3::Dot(a.planes[i].normal, v));
        const float s = lowest - a.planes[i].offset;
        if (s > q.separation) {
            q = {s, static_cast<int>(i)};
            if (s > margin) return q;
        }
    }
    return q;
}

struct EdgeQuery {
    float separation = -kInf;
    int edgeA = -1, edgeB = -1;
    Vec3 normal;
};
EdgeQuery QueryEdges(const PolytopeView& a, const PolytopeView& b, float margin) {
    EdgeQuery q;
    for (size_t i = 0; i < a.hull->Edges().size(); ++i) {
        const auto& ea = a.hull->Edges()[i];
        const Vec3 pa = a.vertices[ea.a], da = a.vertices[ea.b] - pa;
        const Vec3 na1 = a.planes[ea.faceA].normal, na2 = a.planes[ea.faceB].normal;
        const Vec3 bxa = Vec3::Cross(na2, na1).Normalized();
        for (size_t j = 0; j < b.hull->Edges().size(); ++j) {
            const auto& eb = b.hull->Edges()[j];
            const Vec3 c = -b.planes[eb.faceA].normal, d = -b.planes[eb.faceB].normal;
            const Vec3 dxc = Vec3::Cross(d, c).Normalized();
            const float cba = Vec3::Dot(c, bxa), dba = Vec3::Dot(d, bxa);
            const float adc = Vec3::Dot(na1, dxc), bdc = Vec3::Dot(na2, dxc);
            // Each arc's ends clearly on either side of the other's plane (by more than the
            // sine 1e-5): arcs that only touch, or share a great circle, do not cross.
            const bool crossing = std::fmin(std::fabs(cba), std::fabs(dba)) > 1e-5f &&
                                  std::fmin(std::fabs(adc), std::fabs(bdc)) > 1e-5f &&
                                  cba * dba < 0 && adc * bdc < 0 && cba * bdc > 0;
            if (ea.faceA != ea.faceB && eb.faceA != eb.faceB && !crossing) continue;
            const Vec3 pb = b.vertices[eb.a], db = b.vertices[eb.b] - pb;
            const Vec3 axis = Vec3::Cross(da, db);
            const float len2 = axis.SqrLength();
            if (len2 <= 1e-10f * da.SqrLength() * db.SqrLength()) continue;
            Vec3 n = axis / std::sqrt(len2);
            if (Vec3::Dot(n, pa - a.interior) < 0) n = -n;
            const float s = Vec3::Dot(n, pb - pa);
            if (s > q.separation) {
                q = {s, static_cast<int>(i), static_cast<int>(j), n};
                if (s > margin) return q;
            }
        }
    }
    return q;
}

// The largest separation over every axis, with no early exit.
float Apart(const PolytopeView& a, const PolytopeView& b) {
    const float faces =
        std::fmax(QueryFaces(a, b, kInf).separation, QueryFaces(b, a, kInf).separation);
    return std::fmax(faces, QueryEdges(a, b, kInf).separation);
}

// Which contact the plain search chooses: none, the edge pair, or a face (whose normal it
// gives; the clipping that follows is the same code either way).
enum class Kind { None, Edge, Face };
Kind Choose(const PolytopeView& a, const PolytopeView& b, float margin, EdgeQuery& edge,
            Vec3& faceNormal) {
    const FaceQuery fa = QueryFaces(a, b, margin);
    if (fa.separation > margin) return Kind::None;
    const FaceQuery fb = QueryFaces(b, a, margin);
    if (fb.separation > margin) return Kind::None;
    edge = QueryEdges(a, b, margin);
    if (edge.separation > margin) return Kind::None;
    if (edge.edgeA >= 0 && Clearly(edge.separation, std::fmax(fa.separation, fb.separation)))
        return Kind::Edge;
    faceNormal = Clearly(fb.separation, fa.separation)
                     ? -b.planes[static_cast<size_t>(fb.face)].normal
                     : a.planes[static_cast<size_t>(fa.face)].normal;
    return Kind::Face;
}

}  // namespace plain

bool SameBits(Vec3 x, Vec3 y) {
    return std::memcmp(&x, &y, sizeof(Vec3)) == 0;
}

// Checks one pair against the plain search; returns what the plain search chose.
plain::Kind ExpectAsPlainSearch(const Placed& pa, const Placed& pb, float margin) {
    const PolytopeView a = pa.View(), b = pb.View();
    plain::EdgeQuery edge;
    Vec3 faceNormal;
    const plain::Kind kind = plain::Choose(a, b, margin, edge, faceNormal);
    Narrowphase np;
    ContactManifold m;
    const bool found = np.PolytopePolytope(a, b, margin, m);
    if (kind == plain::Kind::None) {
        EXPECT_FALSE(found);
    } else if (kind == plain::Kind::Edge) {
        EXPECT_TRUE(found);
        EXPECT_EQ(m.count, 1);
        EXPECT_TRUE(SameBits(m.normal, edge.normal));
        EXPECT_EQ(m.separations[0], edge.separation);
    } else {
        EXPECT_TRUE(found);
        EXPECT_GE(m.count, 1);
        EXPECT_TRUE(SameBits(m.normal, faceNormal));
    }
    return kind;
}

TEST(NarrowphaseTest, ContactsAreThoseOfThePlainSearch) {
    const ConvexHull prism = Prism(16, 0.04f, 0.2f);
    const ConvexHull pin = Prism(20, 0.03f, 0.15f);
    const ConvexHull box = ConvexHull::Box({}, {0.05f, 0.05f, 0.05f});
    const ConvexHull floor = ConvexHull::Box({}, {10, 0.5f, 10});
    const ConvexHull* shapes[] = {&prism, &pin, &box};

    // Parts resting on a floor at depths around the allowed penetration, upright and lying.
    for (float depth : {-0.004f, -0.002f, -0.0005f, 0.0f, 0.003f, 0.02f}) {
        SCOPED_TRACE(depth);
        const Placed ground(floor, Quat::Euler(0, 0, 0), {0, -0.5f, 0});
        ExpectAsPlainSearch(Placed(prism, Quat::Euler(0, 17, 0), {0.3f, -depth, 0.2f}), ground,
                            0.01f);
        ExpectAsPlainSearch(Placed(prism, Quat::Euler(90, 5, 0), {-1, 0.0385f - depth, 2}), ground,
                            0.01f);
        ExpectAsPlainSearch(Placed(box, Quat::Euler(45, 0, 35), {0, 0.07f - depth, 0}), ground,
                            0.01f);
    }

    // Pins stacked end to end in their chamber, leaning, turned on their axis by nothing or by
    // a little: their rims lie on nearly the same arcs.
    for (float lean : {0.0f, 23.0f, 61.0f})
        for (float turn : {0.0f, 0.01f, 0.2f, 9.0f})
            for (float overlap : {-0.001f, 0.001f, 0.002f}) {
                SCOPED_TRACE(lean * 1000 + turn);
                const Quat tilt = Quat::Euler(lean, 0, lean * 0.5f);
                const Vec3 axis = tilt * Vec3{0, 1, 0};
                ExpectAsPlainSearch(Placed(pin, tilt, {3, 1.2f, 0}),
                                    Placed(pin, tilt * Quat::Euler(0, turn, 0),
                                           Vec3{3, 1.2f, 0} + axis * (0.15f - overlap)),
                                    0.01f);
            }

    // Pairs at random: turned any way and brought together along a random direction until they
    // touch, then moved a little in or out, so that faces and edges both come first.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(0, 360), unit(-1, 1), gap(-0.004f, 0.03f);
    int counts[3] = {};
    for (int i = 0; i < 600; ++i) {
        SCOPED_TRACE(i);
        const ConvexHull& a = *shapes[i % 3];
        const ConvexHull& b = *shapes[(i / 3) % 3];
        const Placed pa(a, Quat::Euler(angle(random), angle(random), angle(random)), {});
        const Quat turnB = Quat::Euler(angle(random), angle(random), angle(random));
        const Vec3 way = Vec3{unit(random), unit(random), unit(random)}.Normalized();
        float in = 0, out = 1;
        for (int k = 0; k < 30; ++k) {
            const float t = (in + out) / 2;
            (plain::Apart(pa.View(), Placed(b, turnB, way * t).View()) > 0 ? out : in) = t;
        }
        const Placed pb(b, turnB, way * (in + gap(random)));
        const float margin = 0.01f + 0.01f * static_cast<float>(i % 3);
        ++counts[static_cast<int>(ExpectAsPlainSearch(pa, pb, margin))];
    }
    // The draw covers all three outcomes.
    EXPECT_GT(counts[static_cast<int>(plain::Kind::None)], 20);
    EXPECT_GT(counts[static_cast<int>(plain::Kind::Edge)], 50);
    EXPECT_GT(counts[static_cast<int>(plain::Kind::Face)], 50);
}

}  // namespace

// How far apart two point sets lie along a direction: the least of b's extent along it less
// the greatest of a's.
float SeparationAlong(const std::vector<Vec3>& a, const std::vector<Vec3>& b, Vec3 u) {
    float highestA = -kInf, lowestB = kInf;
    for (const Vec3& v : a) highestA = std::fmax(highestA, Vec3::Dot(u, v));
    for (const Vec3& v : b) lowestB = std::fmin(lowestB, Vec3::Dot(u, v));
    return lowestB - highestA;
}

// The best separation over many directions: spread over the sphere, and packed close about
// `near` (both ways). A search that knows nothing of faces, edges or arcs.
float SampledSeparation(const std::vector<Vec3>& a, const std::vector<Vec3>& b, Vec3 near) {
    float best = -kInf;
    const float golden = engine::kPi * (3 - std::sqrt(5.0f));
    constexpr int kSpread = 20000;
    for (int k = 0; k < kSpread; ++k) {
        const float y = 1 - 2 * (static_cast<float>(k) + 0.5f) / static_cast<float>(kSpread);
        const float r = std::sqrt(std::fmax(0.0f, 1 - y * y));
        const float t = golden * static_cast<float>(k);
        best = std::fmax(best, SeparationAlong(a, b, {r * std::cos(t), y, r * std::sin(t)}));
    }
    const Vec3 side =
        Vec3::Cross(near, std::fabs(near.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}).Normalized();
    const Vec3 other = Vec3::Cross(near, side);
    for (int ring = 1; ring <= 40; ++ring)
        for (int k = 0; k < 36; ++k) {
            const float tilt = 0.001f * static_cast<float>(ring);
            const float t = 2 * engine::kPi * static_cast<float>(k) / 36;
            const Vec3 off = (side * std::cos(t) + other * std::sin(t)) * std::sin(tilt);
            for (float way : {1.0f, -1.0f})
                best = std::fmax(best, SeparationAlong(a, b, (near * std::cos(tilt) + off) * way));
        }
    return best;
}

// Two pins stacked end to end on one axis, as in a chamber: the upper one's bottom face lies
// on the lower one's top face, and their rims lie on the same arcs. Along the axis they are
// `gap` apart (negative: overlapping), and no other direction shows them further apart, so
// they are in contact exactly when the gap is within the margin, by the gap along the axis.
TEST(NarrowphaseTest, StackedPinsTouchAlongTheirAxis) {
    const ConvexHull pin = Prism(20, 0.03f, 0.15f);
    constexpr float kMargin = 0.01f;
    for (float lean : {0.0f, 23.0f, 61.0f})
        for (float turn : {0.0f, 0.01f, 0.2f, 9.0f})
            for (float gap : {-0.002f, -0.001f, 0.0f, 0.001f, 0.005f, 0.02f}) {
                SCOPED_TRACE(testing::Message()
                             << "lean " << lean << " turn " << turn << " gap " << gap);
                const Quat tilt = Quat::Euler(lean, 0, lean * 0.5f);
                const Vec3 axis = tilt * Vec3{0, 1, 0};
                const Vec3 base{3, 1.2f, 0};
                const Placed lower(pin, tilt, base);
                const Placed upper(pin, tilt * Quat::Euler(0, turn, 0),
                                   base + axis * (0.15f + gap));
                // The geometry's answer, checked against a blind search over directions: the
                // axis shows the gap, and no other direction shows more.
                ASSERT_NEAR(SeparationAlong(lower.vertices, upper.vertices, axis), gap, 1e-5f);
                ASSERT_LE(SampledSeparation(lower.vertices, upper.vertices, axis), gap + 1e-5f);

                for (int order = 0; order < 2; ++order) {
                    const Placed& a = order == 0 ? lower : upper;
                    const Placed& b = order == 0 ? upper : lower;
                    Narrowphase np;
                    ContactManifold m;
                    const bool found = np.PolytopePolytope(a.View(), b.View(), kMargin, m);
                    ASSERT_EQ(found, gap <= kMargin) << "order " << order;
                    if (!found) continue;
                    EXPECT_GE(m.count, 3) << "order " << order;  // the caps, not an edge
                    EXPECT_NEAR(m.MinSeparation(), gap, 1e-5f) << "order " << order;
                    EXPECT_GT(std::fabs(Vec3::Dot(m.normal, axis)), 0.99999f) << "order " << order;
                }
            }
}
