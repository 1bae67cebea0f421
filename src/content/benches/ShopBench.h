#pragma once
// The shop workbench: the play scene's shop with its customers coming and going on their own,
// each with a real box, lock and key, for looking at the room, the people, the side view and
// their animations, and for screenshots.
//
//   tumblerden --scene ShopBench [--frames N --screenshot FILE]
//
// The camera starts at its title place and glides to its play place (1 s); then, customer after
// customer: the customer walks in, sets a box on the counter, the owner takes it in hand and
// the side view opens; a finger slides the key in until every pin is on its line, the key turns,
// the side view closes, the box opens and the customer walks out with a happy face, and the shop
// puts on its next appearance. About 2.5 s in, the first customer stands at the counter with the
// box; about 4 s in the side view shows the lock with the key drawn back.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace content {

constexpr const char* kShopBenchScene = "ShopBench";

// Registers "ShopBench" and the templates it uses.
void RegisterShopBenchScene(engine::Engine& e);

}  // namespace content
