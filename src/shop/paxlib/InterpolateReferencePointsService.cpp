#include "shop/paxlib/InterpolateReferencePointsService.h"

#include <stdexcept>

namespace PaxLib {

using engine::Vec3;

Vec3 InterpolateReferencePointsService::CatmullRom(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return ((-p0 + 3 * p1 - 3 * p2 + p3) * t3 + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
            (-p0 + p2) * t + 2 * p1) *
           0.5f;
}

Vec3 InterpolateReferencePointsService::CatmullRomFirst(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
    return ((p0 - 2 * p1 + p2) * (t * t) + (-3 * p0 + 4 * p1 - p2) * t + 2 * p0) * 0.5f;
}

Vec3 InterpolateReferencePointsService::CatmullRomLast(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
    return ((p0 - 2 * p1 + p2) * (t * t) + (-p0 + p2) * t + 2 * p1) * 0.5f;
}

std::vector<Vec3> InterpolateReferencePointsService::Interpolate(const std::vector<Vec3>& points,
                                                                 int dividedCount) {
    if (points.size() <= 2)
        throw std::invalid_argument("Interpolate: a path needs more than 2 points");
    const int count = static_cast<int>(points.size());
    const int segments = count - 1;
    if (dividedCount % segments != 0) dividedCount = (dividedCount / segments) * segments;
    const int total = dividedCount > 0 ? dividedCount : segments;
    const int perSegment = total / segments;
    const float step = 1.0f / static_cast<float>(perSegment);

    auto p = [&points](int i) { return points[static_cast<size_t>(i)]; };
    // Every segment's samples start on its first point, so the path's own points all stay; the
    // last point closes the curve after the final segment's samples (overwriting the final
    // sample instead would drop the next-to-last point at one sample a segment).
    std::vector<Vec3> result(static_cast<size_t>(total) + 1);
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < perSegment; ++j) {
            const float t = step * static_cast<float>(j);
            Vec3 v;
            if (i == 0)
                v = CatmullRomFirst(t, p(0), p(1), p(2));
            else if (i == count - 2)
                v = CatmullRomLast(t, p(i - 1), p(i), p(i + 1));
            else
                v = CatmullRom(t, p(i - 1), p(i), p(i + 1), p(i + 2));
            result[static_cast<size_t>(i * perSegment + j)] = v;
        }
    }
    result.back() = points.back();
    return result;
}

}  // namespace PaxLib
