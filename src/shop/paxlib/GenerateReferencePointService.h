#pragma once
// Builds a path of reference points from straight and turning pieces of ten points each, for
// strip-shaped solids such as a track or a rail (see GenerateMeshFromReferencePointsService).

#include <vector>

#include "engine/math/Vec.h"

namespace PaxLib {

class GenerateReferencePointService {
public:
    GenerateReferencePointService() = delete;

    // Points per piece.
    static constexpr int kPieceLength = 10;
    // Degrees a turning piece turns about y before each of its points.
    static constexpr float kTurnStepDegrees = 3.0f;

    // A straight path along +z: (0, 0, 0), (0, 0, 1), then one straight piece, up to (0, 0, 11).
    static std::vector<engine::Vec3> GeneratePoints();
    // Each piece continues from the last point of `list` and returns the direction after it;
    // `list` must not be empty.
    static engine::Vec3 ApplyStraight(std::vector<engine::Vec3>& list, engine::Vec3 direction);
    // A left turn is +3 degrees about +y per point, which bends a +z heading towards +x (a right
    // turn seen from above with x to the right). Paths and shapes already built from these
    // pieces rely on that sense, so it stays as it is.
    static engine::Vec3 ApplyTurnLeft(std::vector<engine::Vec3>& list, engine::Vec3 direction);
    static engine::Vec3 ApplyTurnRight(std::vector<engine::Vec3>& list, engine::Vec3 direction);

private:
    static engine::Vec3 ApplyTurn(std::vector<engine::Vec3>& list, engine::Vec3 direction,
                                  float stepDegrees);
};

}  // namespace PaxLib
