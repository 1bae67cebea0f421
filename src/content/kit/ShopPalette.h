/*
 * Names the shop's colours as compile-time constants, written as red, green and blue bytes and
 * grouped by what they paint. Nothing here runs, so no order of calls matters; a builder reads a
 * constant where it needs a colour. In the woods, the skins and the lights red is the highest
 * channel and blue the lowest, which is what makes them warm, so a new shade there should keep
 * that order.
 */
#pragma once
// The shop's colours, in one place: warm woods and brass, cream walls, soft fabric colours for
// the customers, and the light. Every builder of the shop, its characters and its appearances
// takes its colours from here, so the whole scene stays in one warm key.

#include "engine/math/Color.h"

namespace content::shop_palette {

using engine::Color;

// --- Woods -----------------------------------------------------------------------------------
constexpr Color kWoodDark = Color::Rgb8(0x6B, 0x42, 0x2B);    // counter body, frames
constexpr Color kWoodMid = Color::Rgb8(0x95, 0x62, 0x3C);     // shelves, door
constexpr Color kWoodLight = Color::Rgb8(0xC8, 0x8F, 0x58);   // counter top, floor planks
constexpr Color kWoodPale = Color::Rgb8(0xDD, 0xB0, 0x7A);    // pegboard, pale planks
// The darkest of the five woods, below kWoodDark in every channel. From dark to pale they run
// walnut, dark, mid, light, pale.
constexpr Color kWoodWalnut = Color::Rgb8(0x4E, 0x30, 0x22);  // dark floor, trim

// --- Metals ----------------------------------------------------------------------------------
constexpr Color kBrass = Color::Rgb8(0xD9, 0xA4, 0x41);
constexpr Color kGold = Color::Rgb8(0xF2, 0xC1, 0x4E);
// Silver, iron and steel lean slightly to blue, which sets them apart from the red-heavy brass,
// gold and copper.
constexpr Color kSilver = Color::Rgb8(0xC4, 0xC8, 0xCC);
// Nearly the copper key skin in content::palette, but three steps higher in green (0x6E against
// 0x6B); the two are separate values.
constexpr Color kCopper = Color::Rgb8(0xC2, 0x6E, 0x3C);
constexpr Color kIron = Color::Rgb8(0x4A, 0x4E, 0x55);
constexpr Color kSteel = Color::Rgb8(0x8A, 0x93, 0x9B);

// --- Walls and floors ------------------------------------------------------------------------
constexpr Color kCream = Color::Rgb8(0xF4, 0xE4, 0xC8);
constexpr Color kPlaster = Color::Rgb8(0xE9, 0xD3, 0xB0);
constexpr Color kTerracotta = Color::Rgb8(0xC8, 0x55, 0x3D);
constexpr Color kSage = Color::Rgb8(0x9D, 0xB4, 0x8A);
constexpr Color kMint = Color::Rgb8(0xB8, 0xDD, 0xC6);
constexpr Color kNavy = Color::Rgb8(0x2C, 0x3E, 0x66);
constexpr Color kBlush = Color::Rgb8(0xF3, 0xC4, 0xC8);
constexpr Color kBrick = Color::Rgb8(0xA9, 0x4F, 0x3A);
// Lighter than kBrick in every channel, so that joints show against the bricks; darkening it
// towards 0xA9, 0x4F, 0x3A would lose the pattern.
constexpr Color kMortar = Color::Rgb8(0xD8, 0xC3, 0xA5);
constexpr Color kBurgundy = Color::Rgb8(0x7A, 0x26, 0x33);
constexpr Color kMarble = Color::Rgb8(0xF1, 0xEC, 0xE2);
constexpr Color kSlate = Color::Rgb8(0x6E, 0x74, 0x7A);

// --- Fabrics and props -----------------------------------------------------------------------
constexpr Color kRugRed = Color::Rgb8(0xB5, 0x48, 0x3C);
constexpr Color kRugGold = Color::Rgb8(0xE3, 0xB0, 0x5A);
constexpr Color kLeaf = Color::Rgb8(0x6E, 0x9E, 0x4E);
// About 35 steps below kLeaf in red and green but only 16 in blue, so it reads as the same foliage
// in shade.
constexpr Color kLeafDark = Color::Rgb8(0x4B, 0x7A, 0x3E);
constexpr Color kPot = Color::Rgb8(0xC7, 0x6B, 0x45);
constexpr Color kBlossom = Color::Rgb8(0xF7, 0xB7, 0xC9);
constexpr Color kPaper = Color::Rgb8(0xFB, 0xF3, 0xE2);
constexpr Color kInk = Color::Rgb8(0x2A, 0x22, 0x1E);
constexpr Color kSky = Color::Rgb8(0xA8, 0xD8, 0xEE);
// content::palette has a kBoxRed too, with other bytes (0xC6, 0x3C, 0x3C). Code that opens both
// namespaces must qualify the name, or it is ambiguous.
constexpr Color kBoxRed = Color::Rgb8(0xC9, 0x4C, 0x3C);
constexpr Color kBoxBlue = Color::Rgb8(0x4C, 0x7E, 0xB0);
constexpr Color kBoxGreen = Color::Rgb8(0x5E, 0x9B, 0x6A);
constexpr Color kBoxYellow = Color::Rgb8(0xE8, 0xB9, 0x4A);
constexpr Color kBoxPlum = Color::Rgb8(0x8E, 0x5A, 0x8C);
// Its green is one step from kBoxGreen's (0x9C against 0x9B); only the lower red and higher blue
// tell the two boxes apart.
constexpr Color kBoxTeal = Color::Rgb8(0x3E, 0x9C, 0x9C);

// --- Characters ------------------------------------------------------------------------------
constexpr Color kSkinLight = Color::Rgb8(0xF6, 0xD5, 0xB8);
constexpr Color kSkinWarm = Color::Rgb8(0xEC, 0xBC, 0x94);
constexpr Color kSkinTan = Color::Rgb8(0xD0, 0x9A, 0x6E);
constexpr Color kSkinBrown = Color::Rgb8(0x9C, 0x66, 0x44);
// The end of a run from light to deep in which every channel falls at each step; a tone added
// between two others should keep that.
constexpr Color kSkinDeep = Color::Rgb8(0x6E, 0x45, 0x30);
constexpr Color kHairBlack = Color::Rgb8(0x26, 0x20, 0x1D);
constexpr Color kHairBrown = Color::Rgb8(0x5C, 0x3A, 0x24);
constexpr Color kHairChestnut = Color::Rgb8(0x8A, 0x4B, 0x2A);
constexpr Color kHairBlonde = Color::Rgb8(0xE0, 0xBE, 0x78);
constexpr Color kHairGinger = Color::Rgb8(0xC4, 0x62, 0x30);
constexpr Color kHairGrey = Color::Rgb8(0xB9, 0xB4, 0xAE);
constexpr Color kShirtRed = Color::Rgb8(0xD0, 0x5A, 0x4A);
constexpr Color kShirtMustard = Color::Rgb8(0xE0, 0xA8, 0x3E);
constexpr Color kShirtTeal = Color::Rgb8(0x3F, 0x8F, 0x8A);
constexpr Color kShirtLilac = Color::Rgb8(0xA6, 0x8B, 0xC7);
constexpr Color kShirtCoral = Color::Rgb8(0xF0, 0x8A, 0x70);
constexpr Color kShirtOlive = Color::Rgb8(0x7E, 0x8A, 0x46);
// Only 2, 2 and 7 steps from kCream, so a figure in this shirt hardly stands out from a cream
// surface behind it.
constexpr Color kShirtCream = Color::Rgb8(0xF2, 0xE6, 0xCF);
constexpr Color kShirtSky = Color::Rgb8(0x7F, 0xB2, 0xD8);
constexpr Color kDenim = Color::Rgb8(0x46, 0x5E, 0x86);
constexpr Color kKhaki = Color::Rgb8(0xB5, 0x9B, 0x6C);
constexpr Color kCharcoal = Color::Rgb8(0x3B, 0x3A, 0x3F);
constexpr Color kCorduroy = Color::Rgb8(0x8B, 0x5A, 0x3A);
constexpr Color kPlum = Color::Rgb8(0x6B, 0x3F, 0x5E);
constexpr Color kEye = Color::Rgb8(0x2B, 0x22, 0x20);
constexpr Color kCheek = Color::Rgb8(0xF2, 0x9C, 0x94);
constexpr Color kShoe = Color::Rgb8(0x3E, 0x2C, 0x24);
// Close to kCorduroy: 1, 5 and 10 steps apart, so the two blend where they touch.
constexpr Color kLeather = Color::Rgb8(0x8C, 0x55, 0x30);
constexpr Color kApron = Color::Rgb8(0x7B, 0x4A, 0x2C);

// --- Light -----------------------------------------------------------------------------------
constexpr Color kSunlight = Color::Rgb8(0xFF, 0xE6, 0xC4);
constexpr Color kAmbient = Color::Rgb8(0x5E, 0x50, 0x48);
// Keeps less blue than kSunlight (0x8A against 0xC4) at the same full red, so lamps look more
// orange than the sun.
constexpr Color kLampGlow = Color::Rgb8(0xFF, 0xD2, 0x8A);
constexpr Color kBackdrop = Color::Rgb8(0x3A, 0x2A, 0x22);      // beyond the room
// The same bytes as kSideViewBackground in content::palette, but not linked to it: change both to
// keep the two backgrounds alike.
constexpr Color kSideViewBack = Color::Rgb8(0xB9, 0x84, 0x52);  // the bench's wood, behind it all

}  // namespace content::shop_palette
