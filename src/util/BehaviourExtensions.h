#pragma once
// The delayed call used for nearly every timed step of the game: CallAfter(self, delay, action)
// calls `action` once after `delay` seconds of game time, from a routine owned by `self`. If
// `self` is destroyed or its object deactivated first, the call never happens. A delay of 0
// still waits until the next frame. There is no handle: a pending call cannot be cancelled.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

struct BehaviourExtensions {
    static void CallAfter(engine::Component& self, float delay, std::function<void()> action);

private:
    static engine::Routine DelayMethod(float waitTime, std::function<void()> action);
};
