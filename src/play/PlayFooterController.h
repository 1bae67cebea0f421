#pragma once
// The footer of the play scene. It carries only the three debug buttons of development builds,
// which behave as the header's: every click calls the matching callback.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "play/DebugTap.h"

namespace PaxLib {

class PlayFooterController : public engine::Component {
public:
    static constexpr int NeedDebugCount = 1;
    int DebugTapCount = 0;
    engine::Event<> delegateOnDebugLeftClick;
    engine::Event<> delegateOnDebugCenterClick;
    engine::Event<> delegateOnDebugRightClick;

    void OnClickLeft_Debug() { Tap(delegateOnDebugLeftClick); }
    void OnClickCenter_Debug() { Tap(delegateOnDebugCenterClick); }
    void OnClickRight_Debug() { Tap(delegateOnDebugRightClick); }

private:
    void Tap(engine::Event<>& callback) { CountDebugTap(DebugTapCount, NeedDebugCount, callback); }
};

}  // namespace PaxLib
