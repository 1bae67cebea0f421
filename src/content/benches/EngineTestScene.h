#pragma once
// "EngineTest": a scene that shows what the engine draws, for the hosts' screenshot checks and
// for looking at the renderer. Lit primitives (box, sphere, cylinder, torus) and a glass box on a
// checkered floor under a directional light, a glowing torus with sparks rising from it, a
// standing sprite, a second camera drawing into a render texture that the UI shows, a label in
// world space, and on the overlay canvas a title with an inline sprite, the emoji sheet, small
// text, a strip of one-pixel stems ("illi" in black on white, kStems*), a radially filled image
// and a button. It draws as the game does: the scene at kDrawingScale of the screen, scaled up,
// the overlay canvas at the screen's full resolution. Dragging a finger across the 3D view turns
// the table; each press of the button is counted in the stored settings (kPressesKey), so a reload
// that keeps the data folder shows the same count.

#include <string_view>

#include "engine/core/Engine.h"

namespace content {

inline constexpr std::string_view kEngineTestScene = "EngineTest";
inline constexpr std::string_view kPressesKey = "EngineTest.Presses";
// The button's centre, in canvas units above the bottom edge (the canvas is 1080 units wide).
inline constexpr float kButtonCentre = 188;
// The stem strip, in canvas units from the top edge, 30 units in from either side: its text is
// 29 units high, 12 device pixels on a stage 450 pixels wide (a 1280x800 window at DPR 1).
inline constexpr float kStemsTop = 460;
inline constexpr float kStemsHeight = 50;
inline constexpr float kStemsFontSize = 29;
inline constexpr std::string_view kStemsText = "illi illi illi illi illi illi";
// The drawing resolution as a share of the screen, as the game asks for at start-up.
inline constexpr float kDrawingScale = 0.8f;

void RegisterEngineTestScene(engine::Engine& engine);
// Builds the scene into the current one (the registered builder calls this).
void BuildEngineTestScene(engine::Engine& engine);

}  // namespace content
