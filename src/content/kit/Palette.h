#pragma once
// The colours of the lock, key and box, in one place (Kit.h makes the materials). The side view
// reads as a real cut-away lock: a brass plug inside a dark steel housing, red bottom pins, silver
// top pins, steel springs, and a bright shear line.

#include "engine/math/Color.h"

namespace content::palette {

using engine::Color;

// --- Lock ---------------------------------------------------------------------------------------
constexpr Color kHousing = Color::Rgb8(0x4E, 0x56, 0x62);        // steel body, cut open
constexpr Color kHousingRim = Color::Rgb8(0x9C, 0xA6, 0xB3);     // its lighter bevelled rim
constexpr Color kHousingFace = Color::Rgb8(0x62, 0x6B, 0x78);    // the face flange, the casing
constexpr Color kHousingDark = Color::Rgb8(0x33, 0x38, 0x40);    // grooves and seams in steel
constexpr Color kScrew = Color::Rgb8(0xD2, 0xD7, 0xDE);          // screw heads, the clip
constexpr Color kChamber = Color::Rgb8(0x1C, 0x1F, 0x25);        // pin chambers
constexpr Color kKeyway = Color::Rgb8(0x2A, 0x20, 0x16);         // the keyway through the plug
constexpr Color kPlug = Color::Rgb8(0xD9, 0xA4, 0x41);           // brass plug (turns)
constexpr Color kPlugShade = Color::Rgb8(0xB0, 0x7F, 0x2A);      // its darker face
constexpr Color kShearLine = Color::Rgb8(0x3C, 0xE8, 0xF0);      // the shear-line band
constexpr Color kBottomPin = Color::Rgb8(0xD6, 0x3A, 0x34);      // key pins
constexpr Color kTopPin = Color::Rgb8(0xC9, 0xCE, 0xD6);         // driver pins
constexpr Color kSpring = Color::Rgb8(0x8E, 0x96, 0xA3);         // springs
constexpr Color kPinTip = Color::Rgb8(0xA8, 0x2A, 0x26);         // the tip touching the key
constexpr Color kLineCorrect = Color::Rgb8(0x4C, 0xF0, 0x6A);    // a pin on its line
constexpr Color kLineIncorrect = Color::Rgb8(0x5A, 0x1E, 0x1C);  // a pin off its line
constexpr Color kCorrectGlow = Color::Rgb8(0x7D, 0xFF, 0x9A);    // circles and effects
constexpr Color kBreakFlash = Color::Rgb8(0xFF, 0x8A, 0x3D);     // a pin breaking out
constexpr Color kBreakSpark = Color::Rgb8(0xFF, 0xE2, 0x6A);
constexpr Color kVariableBottom = Color::Rgb8(0x36, 0x7C, 0xD9);  // segments of variable pins

// --- Key skins (bow and blade), in skin-id order -------------------------------------------------
constexpr Color kKeySkins[] = {
    Color::Rgb8(0xC7, 0xCC, 0xD4),  // 1 nickel silver, the first skin: it stands out from the plug
    Color::Rgb8(0xE3, 0xB5, 0x4F),  // 2 brass
    Color::Rgb8(0xC2, 0x6B, 0x3C),  // 3 copper
    Color::Rgb8(0xF4, 0xD0, 0x3F),  // 4 gold
    Color::Rgb8(0x3B, 0x3F, 0x46),  // 5 black steel
    Color::Rgb8(0xD8, 0x4A, 0x5A),  // 6 red enamel
    Color::Rgb8(0x4A, 0x86, 0xE8),  // 7 blue anodised
    Color::Rgb8(0x52, 0xB7, 0x6B),  // 8 green anodised
    Color::Rgb8(0xE8, 0xA0, 0x98),  // 9 rose gold
};
constexpr int kKeySkinCount = static_cast<int>(sizeof(kKeySkins) / sizeof(kKeySkins[0]));

// --- Box ----------------------------------------------------------------------------------------
constexpr Color kBoxWood = Color::Rgb8(0x9C, 0x62, 0x34);
constexpr Color kBoxWoodDark = Color::Rgb8(0x74, 0x45, 0x22);
constexpr Color kBoxMetal = Color::Rgb8(0xB8, 0xBE, 0xC6);
constexpr Color kBoxRed = Color::Rgb8(0xC6, 0x3C, 0x3C);
constexpr Color kBoxRedDark = Color::Rgb8(0x8E, 0x26, 0x2A);
constexpr Color kCoin = Color::Rgb8(0xFF, 0xCC, 0x33);

// --- Bench --------------------------------------------------------------------------------------
constexpr Color kBenchBackground = Color::Rgb8(0x20, 0x26, 0x30);
constexpr Color kSideViewBackground = Color::Rgb8(0xB9, 0x84, 0x52);
// The workbench the side view looks down on: planks, their seams and grain, and the green mat
// with its ruler under the lock and key.
constexpr Color kBenchPlank = Color::Rgb8(0xC2, 0x8C, 0x58);
constexpr Color kBenchPlankAlt = Color::Rgb8(0xB5, 0x7F, 0x4C);
constexpr Color kBenchSeam = Color::Rgb8(0x7A, 0x4D, 0x2A);
constexpr Color kBenchGrain = Color::Rgb8(0xA8, 0x72, 0x42);
constexpr Color kBenchMat = Color::Rgb8(0x2F, 0x5E, 0x4E);
constexpr Color kBenchMatEdge = Color::Rgb8(0x24, 0x4A, 0x3D);
constexpr Color kBenchMatLine = Color::Rgb8(0x4F, 0x86, 0x70);
constexpr Color kBenchRuler = Color::Rgb8(0xCF, 0xE6, 0xD8);

}  // namespace content::palette
