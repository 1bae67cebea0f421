#pragma once
// The play scene "PlayShopScene": the shop with its owner and customers, the side view of the
// lock and key, the HUD, the creators of keys, locks, boxes and customers, and the director
// that plays one stage.

#include "engine/core/Engine.h"

namespace content {

constexpr const char* kPlaySceneName = "PlayShopScene";

// Registers the scene and every template it copies from.
void RegisterPlayScene(engine::Engine& e);

}  // namespace content
