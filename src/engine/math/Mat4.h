#pragma once
// 4x4 float matrices, column-major (m[column][row]) as OpenGL expects them.

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    static Mat4 Translate(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 Rotate(Quat q);
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear,
                             float zFar);
    // A view matrix for a camera at `eye` looking along its own +Z (the engine's forward).
    static Mat4 LookTo(Vec3 eye, Quat rotation);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 MultiplyPoint(Vec3 p) const;     // with perspective divide
    Vec3 MultiplyPoint3x4(Vec3 p) const;  // affine
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
    Mat4 Transposed() const;
    const float* Data() const { return &m[0][0]; }
};

}  // namespace engine
