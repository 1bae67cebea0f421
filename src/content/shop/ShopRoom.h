#pragma once
// The locksmith's shop as it always stands, whatever its appearance: floor and walls, the
// wooden counter with the till, the bell and the key-cutting machine, the pegboard of keys
// between two shelves of boxes and padlocks, the golden key sign, the window, the open door in
// the right wall, and the warm pendant lamps. The appearance model (ShopAppearances.h) dresses
// the walls and the floor over it.

#include "content/kit/Kit.h"

namespace content {

void BuildShopRoom(Kit& room);

}  // namespace content
