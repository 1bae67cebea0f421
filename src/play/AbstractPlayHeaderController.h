#pragma once
// The base of the play scene's header: three debug buttons that development builds show in
// it. Each click counts a tap and, once NeedDebugCount taps have been made (so at every click,
// as the count is 1), calls the matching debug callback; the play director says what they do.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "play/DebugTap.h"

namespace PaxLib {

class AbstractPlayHeaderController : public engine::Component {
public:
    engine::Event<> delegateOnDebugLeftClick;
    engine::Event<> delegateOnDebugCenterClick;
    engine::Event<> delegateOnDebugRightClick;
    static constexpr int NeedDebugCount = 1;
    int DebugTapCount = 0;

    void OnClickLeft_Debug() { Tap(delegateOnDebugLeftClick); }
    void OnClickCenter_Debug() { Tap(delegateOnDebugCenterClick); }
    void OnClickRight_Debug() { Tap(delegateOnDebugRightClick); }

private:
    void Tap(engine::Event<>& callback) { CountDebugTap(DebugTapCount, NeedDebugCount, callback); }
};

}  // namespace PaxLib
