#pragma once
// Pictures drawn in code for the shop's bubbles: the emoji sheet of the thanks and order
// bubbles (16 faces, 4 x 4, addressed by <sprite index=N>; AppData's good reactions are the
// happy faces, its bad ones the sad and cross ones) and the bubble itself.
//
//    0 smile       1 grin        2 heart eyes   3 star eyes
//    4 wink        5 laughing    6 blushing     7 neutral
//    8 sunglasses  9 sad        10 angry       11 kiss
//   12 yum        13 sweat smile 14 surprised  15 crying

#include <memory>

#include "engine/canvas/SpriteSheet.h"
#include "engine/render/Texture.h"

namespace content::shop_art {

constexpr int kEmojiCount = 16;
constexpr int kEmojiCellPixels = 128;

std::shared_ptr<const engine::SpriteSheet> EmojiSheet();
// A white speech bubble with a warm outline and its tail at the bottom centre.
std::shared_ptr<const engine::Sprite> BubbleSprite();

}  // namespace content::shop_art
