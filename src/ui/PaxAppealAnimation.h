#pragma once
// The attention wiggle of a button or icon: every 1.6 s it dips, swells and shakes about its z
// axis, in two looping tween sequences of the same length that stay in step. Stop() ends it for
// good and leaves the object at scale 1 and rotation 0.
//
//   step  scale (uniform)      rotation about z
//   1     wait 0.5 s           wait 0.5 s
//   2     to 0.9 in 0.1 s      to +5° in 0.1 s
//   3     wait 0.3 s           wait 0.3 s
//   4     to 1.1 in 0.1 s      -5, +5, -5, +5, -5, +5, 0 degrees, each in 0.1 s
//   5     wait 0.5 s
//   6     to 1.0 in 0.1 s

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace PaxAnimation {

class PaxAppealAnimation : public engine::Component {
public:
    engine::Sequence _mSeqScale;
    engine::Sequence _mSeqRotate;
    bool _mCanStart = true;

    void Stop();

protected:
    void OnStart() override;
};

}  // namespace PaxAnimation
