#pragma once
// The pending trap of the play director (its _mTrapTimer): after the clear screen has arranged
// its buttons, the trap panel pops up over it at a random trap location once a delay has
// passed. At most one trap is pending; going on from the clear screen stops it.
//
//   director.ShowTrap(location)  ->  _mTrapTimer.Start(*this, *_mTrapModal,
//                                        TrapManager::GetDelayMillSecond(location))
//   director.StopShowTrap()      ->  _mTrapTimer.Stop()

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "play/TrapModal.h"

class TrapTimer {
public:
    // Nothing when no rectangle ads are needed. Otherwise stops the pending trap and starts a
    // new one: a location drawn uniformly from TrapStart to TrapEnd, then, `delaySeconds` later,
    // the panel shown there. The wait dies with `owner`.
    void Start(engine::Component& owner, TrapModal& trap, float delaySeconds);
    void Stop();
    bool Pending() const { return sequence_.IsActive(); }

private:
    engine::Sequence sequence_;
};
