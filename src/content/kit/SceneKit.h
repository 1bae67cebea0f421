#pragma once
// Building blocks every scene of the game shares: the main camera, the root canvas, the screen
// manager, and the canvas with its nested view-area rectangles that a controller expects below
// itself.

#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace content {

// The portrait reference resolution of every canvas of the game.
constexpr engine::Vec2 kReferenceResolution{1080, 1920};

// A camera tagged "MainCamera".
engine::Camera& AddMainCamera(engine::Engine& e, engine::SceneObject* parent = nullptr);

// A screen-space canvas scaled with the screen (matching width) at the reference resolution.
engine::Canvas& AddCanvas(engine::Engine& e, const std::string& name, engine::SceneObject* parent,
                          int sortingOrder = 0);

// The canvas tagged "RootCanvas" that directors look up.
engine::Canvas& AddRootCanvas(engine::Engine& e);

// The screen manager on its own object, bound to a UI camera and the root canvas's rectangle.
void AddScreenManager(engine::Engine& e, engine::Camera& uiCamera, engine::Canvas& systemRoot);

// "Canvas/ViewArea/ViewAreaAdjustedHeight/ViewAreaAdjustedWidth" below a controller; returns the
// innermost rectangle's object, where the controller's UI goes.
engine::SceneObject& AddControllerCanvas(engine::Engine& e, engine::SceneObject& controller,
                                         int sortingOrder = 0);

}  // namespace content
