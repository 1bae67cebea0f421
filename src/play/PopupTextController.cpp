/*
 * Hands the text to the bubble's label; without one, drops it.
 */
#include "play/PopupTextController.h"

void PopupTextController::SetText(std::string text) {
    if (engine::Label* label = _mText.Get()) label->SetText(std::move(text));
}
