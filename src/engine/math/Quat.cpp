#include "engine/math/Quat.h"

#include <algorithm>

namespace engine {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied to a vector: first Z, then X, then Y, i.e. q = qy * qx * qz.
    const Quat qx = AngleAxis(xDeg, Vec3::Right());
    const Quat qy = AngleAxis(yDeg, Vec3::Up());
    const Quat qz = AngleAxis(zDeg, Vec3::Forward());
    return (qy * qx * qz).Normalized();
}

Quat Quat::Normalized() const {
    const float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return Identity();
    return {x / l, y / l, z / l, w / l};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
    const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Vec3 Quat::EulerAngles() const {
    // Rotation matrix R = Ry * Rx * Rz; the entries needed to recover the three angles.
    const Quat q = Normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const float m00 = 1 - 2 * (yy + zz);
    const float m02 = 2 * (xz + wy);
    const float m10 = 2 * (xy + wz);
    const float m11 = 1 - 2 * (xx + zz);
    const float m12 = 2 * (yz - wx);
    const float m20 = 2 * (xz - wy);
    const float m22 = 1 - 2 * (xx + yy);

    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: X is ±90°, Y and Z turn about the same axis; put it all in Y.
        ex = sx > 0 ? kPi / 2 : -kPi / 2;
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {mathf::Repeat360(ex * kRad2Deg), mathf::Repeat360(ey * kRad2Deg),
            mathf::Repeat360(ez * kRad2Deg)};
}

}  // namespace engine
