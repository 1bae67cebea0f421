#pragma once
// The resting places of a camera: entry n of the position list and of the angle list is place
// n, in the camera's local space. Move glides to a place; MoveImmediately jumps there.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace PaxLib {

class CameraPositionController : public engine::Component {
public:
    // Set in the scene: local positions and local Euler angles (degrees) of the places.
    std::vector<engine::Vec3> _mLocalPositions;
    std::vector<engine::Vec3> _mListLocalEulerAngles;

    // Moves to place n over `duration` seconds (the angles the shortest way) and then calls
    // `callback` once. A list without an entry n is left out; with neither, the callback runs
    // at once.
    void Move(int n, float duration, std::function<void()> callback);
    void MoveImmediately(int n);

private:
    bool HasPosition(int n) const {
        return n >= 0 && static_cast<size_t>(n) < _mLocalPositions.size();
    }
    bool HasAngles(int n) const {
        return n >= 0 && static_cast<size_t>(n) < _mListLocalEulerAngles.size();
    }
};

}  // namespace PaxLib
