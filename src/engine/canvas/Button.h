#pragma once
// A push button: a click (the pointer pressed and released on it) while interactable raises
// onClick. Listeners run in the frame of the release, before any update.

#include "engine/canvas/Selectable.h"
#include "engine/canvas/UiEvent.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;

    void VisitHandles(HandleVisitor& v) override {
        Selectable::VisitHandles(v);
        onClick.VisitHandles(v);
    }
};

}  // namespace engine
