#include "engine/canvas/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
