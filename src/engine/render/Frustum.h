#pragma once
// The six planes of a view volume, taken from a view-projection matrix (OpenGL clip space,
// depth -1..1), and the conservative box test used for culling.

#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace engine {

struct Frustum {
    // (a, b, c, d): a point p is inside a plane when a*p.x + b*p.y + c*p.z + d >= 0.
    Vec4 planes[6];

    static Frustum FromMatrix(const Mat4& viewProjection) {
        const auto row = [&](int r) {
            return Vec4(viewProjection.m[0][r], viewProjection.m[1][r], viewProjection.m[2][r],
                        viewProjection.m[3][r]);
        };
        const Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
        const auto add = [](Vec4 a, Vec4 b) {
            return Vec4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
        };
        const auto sub = [](Vec4 a, Vec4 b) {
            return Vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
        };
        return {{add(w, x), sub(w, x), add(w, y), sub(w, y), add(w, z), sub(w, z)}};
    }

    bool Contains(Vec3 p) const {
        for (const Vec4& pl : planes)
            if (pl.x * p.x + pl.y * p.y + pl.z * p.z + pl.w < 0) return false;
        return true;
    }

    // False only when the box lies wholly outside one plane; a box near a corner of the volume
    // may pass without touching it, which culling accepts.
    bool Intersects(const Bounds& b) const {
        for (const Vec4& pl : planes) {
            const float centre = pl.x * b.center.x + pl.y * b.center.y + pl.z * b.center.z + pl.w;
            const float reach = std::fabs(pl.x) * b.extents.x + std::fabs(pl.y) * b.extents.y +
                                std::fabs(pl.z) * b.extents.z;
            if (centre + reach < 0) return false;
        }
        return true;
    }
};

}  // namespace engine
