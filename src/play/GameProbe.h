#pragma once
// What a test outside the process needs to see of the running game, as one JSON object: the
// screen, the scene, the play status and stage, every button that can be pressed now with its
// rectangle on the screen, and the key's state. The browser test and the window's screenshot run
// read it to check that no button lies off the screen and to drive the key with real touches.
//
//   {"screen":[w,h],"scene":"PlayShopScene","status":4,"stage":1,
//    "buttons":[{"name":"BtnBreak","x":..,"y":..,"w":..,"h":..}],
//    "key":{"pins":3,"pinsCorrect":1,"x":-1.2,"toCorrectPixels":-42.5,"open":false},
//    "texts":["LEVEL 1","Can you open it?"],"missing_glyphs":0}
//
// Rectangles are in screen pixels with the origin at the bottom left, as touches are; "key" is
// null when no key is in play; its "x" is the key's local x (world units) and "toCorrectPixels"
// the finger's way to the opening position in screen pixels, "status" and "stage" are null outside
// the play scene. "texts" are the labels drawn now, bottom first as the canvases draw them, each
// as the player reads it (markup and inline sprites left out); "missing_glyphs" counts the
// characters drawn since start with the missing-glyph box (no font has them).

#include <string>

#include "engine/core/Engine.h"

std::string GameProbeJson(engine::Engine& engine);
