#pragma once
// Axis-aligned boxes, rectangles and rays.

#include <algorithm>

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace engine {

// An axis-aligned box given by its centre and half-size.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    constexpr Vec3 Size() const { return extents * 2.0f; }
    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    bool Contains(Vec3 p) const {
        const Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    void Encapsulate(Vec3 p) { *this = FromMinMax(Vec3::Min(Min(), p), Vec3::Max(Max(), p)); }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(Vec3::Min(Min(), b.Min()), Vec3::Max(Max(), b.Max()));
    }
    // The world box of this box carried through an affine transform.
    Bounds Transformed(const Mat4& m) const {
        const Vec3 c = m.MultiplyPoint3x4(center);
        Vec3 e;
        for (int row = 0; row < 3; ++row) {
            float s = 0;
            for (int col = 0; col < 3; ++col) s += std::fabs(m.m[col][row]) * extents[col];
            e[row] = s;
        }
        return {c, e};
    }
    constexpr bool operator==(const Bounds&) const = default;
};

// A rectangle by its minimum corner and size (x, y, width, height).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
