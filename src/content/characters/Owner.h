#pragma once
// The shop owner, the player's character: a regular build behind the counter with an
// OwnerController that dresses it in the owner skins (ten caps, ten beards, colour tops 1-6 and
// the four worn tops 7-10: leather apron, knitted vest, overalls, royal jacket) and an animator.

#include "content/kit/Kit.h"
#include "shop/OwnerController.h"

namespace content {

OwnerController& BuildOwner(Kit& shop, engine::Vec3 at, float yaw);

}  // namespace content
