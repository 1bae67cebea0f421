#include "shop/paxlib/GenerateReferencePointService.h"

#include <stdexcept>

#include "engine/math/Quat.h"

namespace PaxLib {

using engine::Vec3;

std::vector<Vec3> GenerateReferencePointService::GeneratePoints() {
    std::vector<Vec3> list{{0, 0, 0}, {0, 0, 1}};
    ApplyStraight(list, {0, 0, 1});
    return list;
}

Vec3 GenerateReferencePointService::ApplyStraight(std::vector<Vec3>& list, Vec3 direction) {
    if (list.empty()) throw std::invalid_argument("ApplyStraight: the path has no start point");
    for (int i = 0; i < kPieceLength; ++i) list.push_back(list.back() + direction);
    return direction;
}

Vec3 GenerateReferencePointService::ApplyTurnLeft(std::vector<Vec3>& list, Vec3 direction) {
    return ApplyTurn(list, direction, kTurnStepDegrees);
}

Vec3 GenerateReferencePointService::ApplyTurnRight(std::vector<Vec3>& list, Vec3 direction) {
    return ApplyTurn(list, direction, -kTurnStepDegrees);
}

Vec3 GenerateReferencePointService::ApplyTurn(std::vector<Vec3>& list, Vec3 direction,
                                              float stepDegrees) {
    if (list.empty()) throw std::invalid_argument("ApplyTurn: the path has no start point");
    const engine::Quat step = engine::Quat::AngleAxis(stepDegrees, Vec3::Up());
    for (int i = 0; i < kPieceLength; ++i) {
        direction = step * direction;
        list.push_back(list.back() + direction);
    }
    return direction;
}

}  // namespace PaxLib
