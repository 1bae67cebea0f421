#pragma once
// The modal templates of the play scene and the manager that makes them by kind.
//
//   "Modals/Title"   the title screen (TitleModal): logo plate, TAP TO START over the whole
//                    screen, skin button with its badge, sound and vibration toggles, privacy
//   "Modals/Clear"   the clear screen (ClearModal): coin count, rewarded-video button, no-thanks
//   "Modals/Pause"   the pause screen (PauseModal): PAUSED and a resume button
//   "Modals/GameOver"  the game-over screen (GameOverModal): retry and continue
//   "UI/ProgressCheckMark"  one mark of the progress row
//
// ModalTemplateManager.Templates holds them by AppData::kModalType: Title 0 and Clear 1, then
// the spending screens of SpendingModals.h: PresentBoxGauge 2, PresentBox 3, Skin 4 and
// PromotionSkin 5. The pause and game-over screens have no kind: the play flow opens neither,
// a caller copies them by path.

#include "engine/core/Engine.h"
#include "ui/ModalTemplateManager.h"

namespace content {

constexpr const char* kTitleModalPath = "Modals/Title";
constexpr const char* kClearModalPath = "Modals/Clear";
constexpr const char* kPauseModalPath = "Modals/Pause";
constexpr const char* kGameOverModalPath = "Modals/GameOver";
constexpr const char* kProgressCheckMarkPath = "UI/ProgressCheckMark";

// Registers the templates above and the UI animations they use.
void RegisterModalTemplates(engine::Engine& e);

// A ModalTemplateManager on its own object, its Templates filled as above.
PaxLib::ModalTemplateManager& AddModalTemplateManager(engine::Engine& e,
                                                      engine::SceneObject* parent = nullptr);

}  // namespace content
