#pragma once
// The tap counting of the play scene's debug buttons, which the header and the footer share.

#include "engine/core/Event.h"

namespace PaxLib {

// One click on a debug button: counts it in `tapCount` and, once `needCount` taps have been
// made, calls the button's `callback`.
inline void CountDebugTap(int& tapCount, int needCount, engine::Event<>& callback) {
    ++tapCount;
    if (tapCount >= needCount) callback.Invoke();
}

}  // namespace PaxLib
