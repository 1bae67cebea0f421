#pragma once
// The floating bubbles of the shop: the thanks bubble a customer shows when it leaves (the
// object template kThanksPopupPath, with a PopupTextController whose label shows one emoji).

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "shop/PopupTextController.h"

namespace content {

constexpr const char* kThanksPopupPath = "Popups/ThanksPopupText";
// The bubble's height above the customer's feet.
constexpr float kThanksPopupHeight = 2.05f;

void RegisterPopupTemplates(engine::Engine& e);

// A speech bubble on a world-space canvas under `parent`, `height` above it; its label shows
// one line of rich text with the game's emoji sheet.
PopupTextController& AddWorldBubble(engine::Engine& e, engine::SceneObject& parent, float height,
                                    float worldWidth);

}  // namespace content
