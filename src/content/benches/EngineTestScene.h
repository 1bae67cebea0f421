#pragma once
// "EngineTest": a scene that shows what the engine draws, for the hosts' screenshot checks and
// for looking at the renderer. Lit primitives (box, sphere, cylinder, torus) and a glass box on a
// checkered floor under a directional light, a glowing torus with sparks rising from it, a
// standing sprite, a second camera drawing into a render texture that the UI shows, a label in
// world space, and on the overlay canvas a title with an inline sprite, the emoji sheet, small
// text, a radially filled image and a button. Dragging a finger across the 3D view turns the
// table; each press of the button is counted in the stored settings (kPressesKey), so a reload
// that keeps the data folder shows the same count.

#include <string_view>

#include "engine/core/Engine.h"

namespace content {

inline constexpr std::string_view kEngineTestScene = "EngineTest";
inline constexpr std::string_view kPressesKey = "EngineTest.Presses";
// The button's centre, in canvas units above the bottom edge (the canvas is 1080 units wide).
inline constexpr float kButtonCentre = 188;

void RegisterEngineTestScene(engine::Engine& engine);
// Builds the scene into the current one (the registered builder calls this).
void BuildEngineTestScene(engine::Engine& engine);

}  // namespace content
