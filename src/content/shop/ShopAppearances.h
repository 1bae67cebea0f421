#pragma once
// The six looks of the shop, the shop-appearance skins, as object templates
// "ShopAppearance/shop_appearance1" to 6: each dresses the room's walls and floor and adds its
// own decorations, in the room's coordinates.
//
//   1 Honey wood     cream plaster over a wood wainscot, honey planks, a red rug, a clock
//   2 Mint cafe      mint walls, a chequered floor, hanging plants, a striped valance
//   3 Starry night   navy walls, walnut planks, a garland of fairy lights, a moon lamp
//   4 Blossom        blush walls, pale planks, blossom branches, paper lanterns
//   5 Brick workshop brick walls, slate tiles, turning gears, a tool chest
//   6 Royal          burgundy and gold walls, a marble floor, a chandelier, portraits

#include "engine/core/Engine.h"

namespace content {

constexpr int kShopAppearanceCount = 6;

void RegisterShopAppearanceTemplates(engine::Engine& e);

}  // namespace content
