/*
 * Gives the solver its value-type linear algebra; nothing here keeps state or allocates. After
 * each step a body's orientation is advanced by its angular velocity, turned into a rotation
 * matrix R, and used to carry the inverse inertia from body to world axes as R * I * R^T. Contact
 * setup takes its two friction directions from the basis helper. Vectors are treated as columns,
 * so in a product the right-hand matrix acts first.
 */
#pragma once
// 3x3 matrices and small vector helpers the physics module needs for inertia tensors and
// contact bases; kept here because nothing outside the physics room uses them.

#include <cmath>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

// Row-major: m[row][column].
struct Mat3 {
    // A default-constructed matrix is the identity, so code that accumulates a sum has to start
    // from Zero().
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Mat3 Identity() { return {}; }
    static Mat3 Zero() {
        Mat3 r;
        for (auto& row : r.m)
            for (float& v : row) v = 0;
        return r;
    }
    static Mat3 Diagonal(Vec3 d) {
        Mat3 r = Zero();
        r.m[0][0] = d.x;
        r.m[1][1] = d.y;
        r.m[2][2] = d.z;
        return r;
    }
    static Mat3 FromQuat(Quat q) {
        // Holds only for a unit quaternion; another length would add scale or shear. A quarter
        // turn about z has z = w = 0.7071, so zz = wz = 0.5, and the first column becomes (0, 1,
        // 0): x turns into y.
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Mat3 r;
        r.m[0][0] = 1 - 2 * (yy + zz);
        r.m[0][1] = 2 * (xy - wz);
        r.m[0][2] = 2 * (xz + wy);
        r.m[1][0] = 2 * (xy + wz);
        r.m[1][1] = 1 - 2 * (xx + zz);
        r.m[1][2] = 2 * (yz - wx);
        r.m[2][0] = 2 * (xz - wy);
        r.m[2][1] = 2 * (yz + wx);
        r.m[2][2] = 1 - 2 * (xx + yy);
        return r;
    }
    // The linear part of an affine matrix.
    static Mat3 FromMat4(const Mat4& a) {
        Mat3 r;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) r.m[row][col] = a.m[col][row];
        return r;
    }
    // a * b^T
    static Mat3 Outer(Vec3 a, Vec3 b) {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = a[i] * b[j];
        return r;
    }

    Vec3 Row(int i) const { return {m[i][0], m[i][1], m[i][2]}; }
    Vec3 Column(int j) const { return {m[0][j], m[1][j], m[2][j]}; }
    float Trace() const { return m[0][0] + m[1][1] + m[2][2]; }

    Vec3 operator*(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Mat3 operator*(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
    Mat3 operator+(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] + o.m[i][j];
        return r;
    }
    Mat3 operator-(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] - o.m[i][j];
        return r;
    }
    Mat3 operator*(float s) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] * s;
        return r;
    }
    Mat3 Transposed() const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
        return r;
    }
    float Determinant() const {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }
    // The inverse, or the zero matrix when the matrix is singular.
    Mat3 Inverse() const {
        const float det = Determinant();
        // The limit is absolute, not relative to the size of the entries: a diagonal of 1e-11 has
        // determinant 1e-33 and counts as singular.
        if (std::fabs(det) < 1e-30f) return Zero();
        const float k = 1.0f / det;
        Mat3 r;
        // Transposed cofactors over the determinant. For Diagonal({2, 4, 5}) the determinant is
        // 40, and this entry is 20 / 40 = 0.5.
        r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * k;
        r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
        r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
        r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * k;
        r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
        r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
        r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * k;
        r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
        r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
        return r;
    }
};

// Two unit vectors that complete `n` (unit) to an orthonormal basis.
inline void OrthonormalBasis(Vec3 n, Vec3& t1, Vec3& t2) {
    // The limit is about 1 / sqrt(3). Either branch keeps a component large enough that the vector
    // being normalized is never near zero length. For n = (0, 1, 0) the second branch gives t1 =
    // (0, 0, -1) and t2 = (-1, 0, 0).
    if (std::fabs(n.x) >= 0.57735f)
        t1 = Vec3{n.y, -n.x, 0}.Normalized();
    else
        t1 = Vec3{0, n.z, -n.y}.Normalized();
    // Already unit length, being the cross product of two perpendicular unit vectors.
    t2 = Vec3::Cross(n, t1);
}

// The quaternion after turning by angular velocity `w` (radians per second) for `dt` seconds.
inline Quat IntegrateRotation(Quat q, Vec3 w, float dt) {
    // Half the turn goes into the vector part, since a quaternion holds half angles; spin
    // multiplies from the left because w is in world axes.
    const Quat spin{w.x * dt * 0.5f, w.y * dt * 0.5f, w.z * dt * 0.5f, 0};
    const Quat d = spin * q;
    // The first-order sum is longer than one and must be normalized, or the error would grow each
    // step. From identity, w.z = 2 and dt = 0.1 give (0, 0, 0.1, 1), a turn of about 0.1993 rather
    // than 0.2 radians.
    return Quat{q.x + d.x, q.y + d.y, q.z + d.z, q.w + d.w}.Normalized();
}

}  // namespace engine
