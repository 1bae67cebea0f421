#include "shop/paxlib/RotationController.h"

#include "engine/core/Node.h"

namespace PaxLib {

void RotationController::OnUpdate() {
    if (!_mCanMove) return;
    engine::Node& node = GetNode();
    const engine::Quat current = node.Rotation();
    if (!_mHasWritten || engine::Quat::Angle(current, _mWritten) > 0.1f)
        _mAngles = node.EulerAngles();
    _mAngles += engine::Vec3{SpeedX, SpeedY, SpeedZ};
    node.SetEulerAngles(_mAngles);
    _mWritten = node.Rotation();
    _mHasWritten = true;
}

}  // namespace PaxLib
