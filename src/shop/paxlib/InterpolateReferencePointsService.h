#pragma once
// Smooths a path of reference points with uniform Catmull-Rom curves: the result passes through
// every input point at the start of its segment and ends exactly on the last input point.

#include <vector>

#include "engine/math/Vec.h"

namespace PaxLib {

class InterpolateReferencePointsService {
public:
    InterpolateReferencePointsService() = delete;

    // `dividedCount` samples, cut down to a multiple of the segment count (points - 1), or one
    // sample per segment when that leaves 0 or less, then the last input point: every input
    // point is in the result, at the start of its segment's samples. Throws std::invalid_argument
    // for a path of 2 points or fewer, which has no curve to follow.
    static std::vector<engine::Vec3> Interpolate(const std::vector<engine::Vec3>& points,
                                                 int dividedCount);

    // The segment from p1 (t = 0) to p2 (t = 1).
    static engine::Vec3 CatmullRom(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                   engine::Vec3 p3);
    // The first segment, from p0 to p1, with no point before p0.
    static engine::Vec3 CatmullRomFirst(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2);
    // The last segment, from p1 to p2, with no point after p2.
    static engine::Vec3 CatmullRomLast(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2);
};

}  // namespace PaxLib
