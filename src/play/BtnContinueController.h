#pragma once
// The countdown ring of a continue button: the gauge empties over five seconds, then the
// button goes away. The play flow does not start it.

#include "engine/canvas/Image.h"
#include "engine/core/Component.h"

namespace PaxLib {

class BtnContinueController : public engine::Component {
public:
    static constexpr float kCountDownSeconds = 5.0f;

    engine::Handle<engine::Image> _mGaugeImage;

    void StartCountDown();

    void VisitHandles(engine::HandleVisitor& v) override { v(_mGaugeImage); }
};

}  // namespace PaxLib
