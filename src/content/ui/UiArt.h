#pragma once
// The game's UI pictures, painted in code: the rounded panel that every window and button is
// sliced from, the coin, the emoji faces of the customers' reactions, and the small white icons
// (sound, vibration, check mark, swipe hand, close cross, shirt, video, key) that the screens
// tint. Each sprite is made once and shared; its pixels are painted when a host first draws it
// (Texture::Painted), so a host that draws nothing paints nothing, and they leave the CPU once
// the GPU has them (Texture::gpuOnly).

#include <memory>

#include "engine/canvas/SpriteSheet.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace content::art {

// A white rounded rectangle for nine-sliced drawing: its border equals its corner radius, so
// any size keeps round corners of kPanelRadius sprite pixels.
std::shared_ptr<const engine::Sprite> RoundedPanel();
constexpr float kPanelRadius = 40;
// The same outline as a ring of kPanelRadius corners, for frames and focus rings.
std::shared_ptr<const engine::Sprite> RoundedFrame();
// The frame of the side view's inset, for nine-sliced drawing round a viewport: a soft shadow
// falling below it, a rounded walnut frame with a lit top edge, a brass lip and, inside, a shade
// that deepens the picture towards the frame. Its centre is clear. The viewport's edge lies
// kInsetFrameOutset sprite pixels in from the sprite's edge, under the lip.
std::shared_ptr<const engine::Sprite> InsetFrame();
constexpr float kInsetFrameOutset = 46;
// A white disc.
std::shared_ptr<const engine::Sprite> Circle();
// A gold coin with a keyhole stamped in it.
std::shared_ptr<const engine::Sprite> Coin();
// A soft vertical fade from white (top) to clear (bottom), for shades and glows.
std::shared_ptr<const engine::Sprite> Shade();

// The reaction faces, 4 × 4 cells addressed by <sprite index=N>. The thanks bubble picks from
// AppData::GoodEmoji and AppData::BadEmoji, so the faces are ordered to match those lists:
//   0 smile        1 grin         2 heart eyes   3 star eyes
//   4 wink         5 laughing     6 blushing     7 neutral
//   8 sunglasses   9 sad          10 angry       11 kiss
//   12 yum         13 sweat smile 14 surprised   15 crying
std::shared_ptr<const engine::SpriteSheet> EmojiSheet();
constexpr int kEmojiCount = 16;
// Paints a little more of the emoji sheet: one face a call, then the coin and the sheet's
// pixels; the sheet's first draw paints whatever is left at once. True when nothing is left. The
// web page calls it once a frame after its first, so that the sheet is ready before a customer
// first reacts and no frame pays for all of it.
bool PaintEmojiSheetStep();

// The reaction faces sheet followed by the coin, for labels that mix both ("<sprite index=16>").
constexpr int kCoinGlyph = 16;

// White icons on clear backgrounds, 128 × 128 pixels.
enum class Icon {
    SoundOn,
    SoundOff,
    VibeOn,
    VibeOff,
    Check,
    Hand,
    ArrowLeftRight,
    Close,
    Shirt,
    Video,
    Key,
    Hammer,
};
std::shared_ptr<const engine::Sprite> IconSprite(Icon icon);

// Pictures of the spending screens, 256 x 256 pixels unless said otherwise:
// the tile of a key skin still locked ("SkinIcons/lock_2": a steel tile with a padlock), the
// picture of a shop look still to be won by videos ("SkinIcons/movie_play": a white clapper
// board with a play mark), a wrapped gift box, a four-pointed sparkle (64 x 64) and the key of
// the present box, bright while it can be used and a grey outline once used (128 x 128).
std::shared_ptr<const engine::Sprite> LockTile();
std::shared_ptr<const engine::Sprite> MoviePlay();
std::shared_ptr<const engine::Sprite> GiftBox();
std::shared_ptr<const engine::Sprite> Sparkle();
std::shared_ptr<const engine::Sprite> PresentKey(bool available);

// The game's icon for home screens and browser tabs: the shop sign, a dark wooden plaque with
// the big gold key, `size` pixels square (rows from the top). The plain icon is the plaque with
// clear corners; the maskable one fills the whole square with wood and keeps the key inside the
// central circle of 40% of the size in radius, which every launcher's mask shape leaves whole.
engine::Texture AppIcon(int size, bool maskable);

// The warm palette of the screens.
namespace palette {
constexpr engine::Color Cream = engine::Color::Rgb8(0xFF, 0xF4, 0xE0);
constexpr engine::Color Paper = engine::Color::Rgb8(0xFB, 0xE9, 0xC9);
constexpr engine::Color Wood = engine::Color::Rgb8(0x8A, 0x55, 0x2E);
constexpr engine::Color WoodDark = engine::Color::Rgb8(0x5B, 0x35, 0x1C);
constexpr engine::Color Brass = engine::Color::Rgb8(0xE8, 0xB0, 0x3A);
constexpr engine::Color BrassDark = engine::Color::Rgb8(0xB9, 0x7E, 0x1C);
constexpr engine::Color Leaf = engine::Color::Rgb8(0x5C, 0xB8, 0x5C);
constexpr engine::Color LeafDark = engine::Color::Rgb8(0x3C, 0x8A, 0x40);
constexpr engine::Color Tomato = engine::Color::Rgb8(0xE8, 0x5D, 0x4A);
constexpr engine::Color Sky = engine::Color::Rgb8(0x4F, 0x9D, 0xE0);
constexpr engine::Color Ink = engine::Color::Rgb8(0x4A, 0x30, 0x20);
constexpr engine::Color Dim = engine::Color(0.12f, 0.07f, 0.03f, 0.62f);
}  // namespace palette

}  // namespace content::art
