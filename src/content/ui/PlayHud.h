#pragma once
// The play scene's heads-up display under the root canvas: the header (level plaque and coin
// pill), the footer, the row of progress marks, the two guides, the order bubble, the reaction
// label and the in-play container with the break button; and, built last so that it draws and
// takes taps above every modal (the clear card included), the trap panel. The director is
// assembled with these parts; the break button's click and the trap panel's close button are
// bound here to what the parts say.
//
//   content::HudParts hud;
//   content::BuildPlayHud(engine, rootCanvas.Owner(), hud);
//   ... the modal field ...
//   content::BuildTrapPanel(rootCanvas.Owner(), hud);
//   hud.breakButton->onClick.Bind(director, &PlayShopSceneDirector::OnClickForceClear);

#include "engine/canvas/Button.h"
#include "engine/core/Engine.h"
#include "play/GuideController.h"
#include "play/PlayFooterController.h"
#include "play/PlayHeaderController.h"
#include "play/ProgressController.h"
#include "play/ReactionTextController.h"
#include "play/TrapModal.h"
#include "shop/PopupTextController.h"

namespace content {

struct HudParts {
    PlayHeaderController* header = nullptr;
    PaxLib::PlayFooterController* footer = nullptr;
    ProgressController* progress = nullptr;
    GuideController* guideVertical = nullptr;    // becomes the silent timer at preparation
    GuideController* guideHorizontal = nullptr;  // becomes the swipe hint at preparation
    PopupTextController* orderBubble = nullptr;
    ReactionTextController* reactionText = nullptr;
    engine::SceneObject* playUiContainer = nullptr;
    engine::SceneObject* breakButtonObject = nullptr;
    engine::Button* breakButton = nullptr;  // bind its click to the director's force-clear
    TrapModal* trapModal = nullptr;
};

// Builds the parts under `root` (the root canvas's object). Development builds get the debug
// buttons of the header and footer, bound to their debug handlers.
void BuildPlayHud(engine::Engine& e, engine::SceneObject& root, HudParts& out);
// Builds the trap panel (hidden) as the last child of `root`, and fills out.trapModal.
void BuildTrapPanel(engine::SceneObject& root, HudParts& out);

}  // namespace content
