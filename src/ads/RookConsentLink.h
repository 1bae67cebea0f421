#pragma once
// Makes the links of a rich-text label (<link="https://...">privacy policy</link>) open in the
// system's browser when tapped; a tap beside every link opens nothing. Put it on the label's
// object; the label must take taps (raycastTarget).

#include "engine/canvas/PointerEvents.h"
#include "engine/core/Component.h"

class RookConsentLink : public engine::Component, public engine::PointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& e) override;
};
