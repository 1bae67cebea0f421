#pragma once
// The framed inset round the side view: the walnut frame with its shadow and inner shade
// (art::InsetFrame) laid over the edge of the side camera's viewport, following it as it opens
// and closes (SideViewInset).

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace content {

// Adds the frame below `root`, which must cover the whole screen (the root canvas's object), as
// its first child, so that the HUD draws over it.
engine::SceneObject& AddSideViewFrame(engine::SceneObject& root, engine::Camera& sideCamera);

}  // namespace content
