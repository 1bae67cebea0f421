#pragma once
// The shop workbench: the play scene's shop with its customers coming and going on their own,
// for looking at the room, the people and their animations, and for screenshots.
//
//   tumblerden --scene ShopBench [--frames N --screenshot FILE]
//
// The camera starts at its title place and glides to its play place (1 s); then, customer after
// customer: the customer walks in, sets a box on the counter, the owner takes it in hand and
// the side view opens; after a few seconds the owner has it open, the side view closes and the
// customer walks out with a happy face, and the shop puts on its next appearance. About 2.5 s
// in, the first customer stands at the counter with the box.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace content {

constexpr const char* kShopBenchScene = "ShopBench";

// Registers "ShopBench" and the templates it uses.
void RegisterShopBenchScene(engine::Engine& e);

}  // namespace content
