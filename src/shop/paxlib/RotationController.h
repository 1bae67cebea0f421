#pragma once
// Spins its object by (SpeedX, SpeedY, SpeedZ) degrees of world Euler angle every frame (per
// frame, not per second), until Stop.

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace PaxLib {

class RotationController : public engine::Component {
public:
    float SpeedX = 0;
    float SpeedY = 0;
    float SpeedZ = 0;

    // For good: a stopped controller does not start again.
    void Stop() { _mCanMove = false; }
    bool CanMove() const { return _mCanMove; }

protected:
    void OnUpdate() override;

private:
    bool _mCanMove = true;
    // The angles last written and the rotation they gave. Angles read back from a rotation are
    // one of two equivalent triples; adding to the other one would jerk the spin once x passes
    // 90°, so while nobody else turns the object the spin goes on from its own angles.
    engine::Vec3 _mAngles;
    engine::Quat _mWritten;
    bool _mHasWritten = false;
};

}  // namespace PaxLib
