#pragma once
// The reaction faces that labels show inline with <sprite index=N>: a sprite sheet painted in
// code at start-up, 4 × 4 cells of kEmojiCellPixels, numbered row by row from the top left:
//
//   0 smile        1 grin         2 heart eyes   3 star eyes
//   4 wink         5 laughing     6 blushing     7 neutral
//   8 sunglasses   9 sad          10 angry       11 kiss
//   12 yum         13 sweat smile 14 surprised   15 crying
//
// Each glyph is also named ("smile", "grin", …) for <sprite name="…">.

#include <memory>

#include "engine/canvas/SpriteSheet.h"

namespace content {

enum class Emoji {
    Smile,
    Grin,
    HeartEyes,
    StarEyes,
    Wink,
    Laughing,
    Blushing,
    Neutral,
    Sunglasses,
    Sad,
    Angry,
    Kiss,
    Yum,
    SweatSmile,
    Surprised,
    Crying,
};
constexpr int kEmojiCount = 16;
constexpr int kEmojiCellPixels = 128;

// The sheet, painted on first use and shared.
std::shared_ptr<const engine::SpriteSheet> EmojiSheet();

// Makes the sheet the one labels use when they name none of their own.
void InstallEmojiSheet();

}  // namespace content
