#include "shop/paxlib/GenerateMeshFromReferencePointsService.h"

#include <array>
#include <cstdint>

namespace PaxLib {

using engine::Vec2;
using engine::Vec3;

namespace {

// The four corners of a point's cross-section.
struct Section {
    Vec3 topLeft, topRight, bottomRight, bottomLeft;
};

// The horizontal direction across the path at point i: up x the path's heading there (the sum
// of the steps into and out of the point, a missing neighbour's step taken as zero). On a path
// along +z this is +x. A point whose heading has no horizontal part (repeated points, a
// vertical step) keeps `previous`.
Vec3 SideAt(const std::vector<Vec3>& points, size_t i, Vec3 previous) {
    const Vec3 p = points[i];
    const Vec3 back = i > 0 ? p - points[i - 1] : Vec3{};
    const Vec3 ahead = i + 1 < points.size() ? points[i + 1] - p : Vec3{};
    const Vec3 side = Vec3::Cross(Vec3::Up(), back + ahead);
    const float length = side.Length();
    return length > 1e-6f ? side / length : previous;
}

Section SectionAt(Vec3 p, Vec3 side, float halfWidth, float height) {
    const Vec3 left = p - side * halfWidth;
    const Vec3 right = p + side * halfWidth;
    const Vec3 down{0, -height, 0};
    return {left, right, right + down, left + down};
}

// The triangles of one box, as offsets from its first vertex.
constexpr std::array<uint32_t, 36> kBoxTriangles = {0,  2,  1,  0,  3,  2,  5,  4,  7,  5,  7,  6,
                                                    8,  10, 9,  8,  11, 10, 12, 14, 13, 12, 15, 14,
                                                    16, 18, 17, 16, 19, 18, 20, 22, 21, 20, 23, 22};

// Offsets, from the first vertex of the later point, of the wall triangles between two points
// of the continuous solid (a is that point's last vertex: a - 7 .. a - 4 are the point before).
constexpr std::array<int, 24> kWallTriangles = {-7, -3, -2, -7, -2, -6, -6, -2, 0,  -6, 0,  -4,
                                                -3, -7, -5, -3, -5, -1, -4, 0,  -1, -4, -1, -5};

void Finish(engine::Mesh& mesh, std::vector<Vec3> vertices, std::vector<Vec2> uv,
            const std::vector<uint32_t>& triangles) {
    mesh.SetVertices(std::move(vertices));
    mesh.SetUV(std::move(uv));
    mesh.SetTriangles(std::span<const uint32_t>(triangles));
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
}

}  // namespace

std::shared_ptr<engine::Mesh> GenerateMeshFromReferencePointsService::Generate(
    const std::vector<Vec3>& points, float width, float height) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "ReferencePointBoxes";
    if (points.size() < 2) return mesh;

    const float w = width / 2;
    const float last = static_cast<float>(points.size() - 1);
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<uint32_t> triangles;
    vertices.reserve((points.size() - 1) * 24);
    uv.reserve(vertices.capacity());
    triangles.reserve((points.size() - 1) * kBoxTriangles.size());

    // Each box's end faces stand across the path, so a box has its full width whichever way the
    // path heads, and neighbouring boxes meet face to face.
    Vec3 side = SideAt(points, 0, Vec3::Right());
    Section C = SectionAt(points[0], side, w, height);
    for (size_t i = 1; i < points.size(); ++i) {
        const Section P = C;
        side = SideAt(points, i, side);
        C = SectionAt(points[i], side, w, height);
        const uint32_t first = static_cast<uint32_t>(vertices.size());
        // Each face lists its corners with a flag for the left side (u = 0).
        const std::array<std::pair<Vec3, bool>, 24> corners = {{
            {P.bottomLeft, true},   {P.bottomRight, false},
            {P.topRight, false},    {P.topLeft, true},  // back
            {C.topLeft, true},      {C.topRight, false},
            {C.bottomRight, false}, {C.bottomLeft, true},  // front
            {C.topLeft, true},      {P.topLeft, true},
            {P.topRight, false},    {C.topRight, false},  // top
            {C.bottomRight, false}, {P.bottomRight, false},
            {P.bottomLeft, true},   {C.bottomLeft, true},  // bottom
            {C.topRight, false},    {P.topRight, false},
            {P.bottomRight, false}, {C.bottomRight, false},  // right
            {P.bottomLeft, true},   {P.topLeft, true},
            {C.topLeft, true},      {C.bottomLeft, true},  // left
        }};
        const float v = 1.0f - static_cast<float>(i) / last;
        for (const auto& [corner, left] : corners) {
            vertices.push_back(corner);
            uv.push_back({left ? 0.0f : 1.0f, v});
        }
        for (uint32_t t : kBoxTriangles) triangles.push_back(first + t);
    }
    Finish(*mesh, std::move(vertices), std::move(uv), triangles);
    return mesh;
}

std::shared_ptr<engine::Mesh> GenerateMeshFromReferencePointsService::GenerateToTexture(
    const std::vector<Vec3>& points, float width, float height) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "ReferencePointStrip";
    if (points.empty()) return mesh;

    const size_t n = points.size();
    const float last = n > 1 ? static_cast<float>(n - 1) : 1.0f;
    const Vec3 down{0, -height, 0};
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<uint32_t> triangles;
    vertices.reserve(n * 4);
    uv.reserve(n * 4);

    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = points[i];
        const Vec3 back = i > 0 ? p - points[i - 1] : Vec3{};
        const Vec3 ahead = i + 1 < n ? points[i + 1] - p : Vec3{};
        const Vec3 d = (back + ahead).Normalized();
        const Vec3 side = Vec3::Cross(Vec3::Up(), d);
        const Vec3 left = p - side * (width / 2);
        const Vec3 right = p + side * (width / 2);
        const float v = 1.0f - static_cast<float>(i) / last;
        for (Vec3 corner : {left, right, left + down, right + down}) vertices.push_back(corner);
        for (float u : {0.0f, 1.0f, 0.0f, 1.0f}) uv.push_back({u, v});

        if (i == 0) {
            triangles.insert(triangles.end(), {0, 1, 3, 0, 3, 2});
        } else {
            const int a = static_cast<int>(4 * i + 3);
            for (int offset : kWallTriangles)
                triangles.push_back(static_cast<uint32_t>(a + offset));
        }
        if (i == n - 1) {
            const auto a = static_cast<uint32_t>(4 * i + 3);
            triangles.insert(triangles.end(), {a - 2, a - 3, a - 1, a - 2, a - 1, a});
        }
    }
    Finish(*mesh, std::move(vertices), std::move(uv), triangles);
    return mesh;
}

}  // namespace PaxLib
