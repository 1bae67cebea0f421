#pragma once
// What a test outside the process needs to see of the running game, as one JSON object: the
// screen, the scene, the play status and stage, the open modals, every button a tap can reach
// now with its rectangle on the screen, every ad on screen, and the key's state. The browser
// test, the window's screenshot run and the probe log read it to check that no button lies off
// the screen or under an ad, and to drive the key with real touches.
//
//   {"screen":[w,h],"scene":"PlayShopScene","frame":840,"status":4,"stage":1,"modals":["Clear"],
//    "buttons":[{"name":"BtnBreak","x":..,"y":..,"w":..,"h":..}],
//    "ads":[{"kind":"banner","x":..,"y":..,"w":..,"h":..}],
//    "key":{"pins":3,"pinsCorrect":1,"x":-1.2,"toCorrectPixels":-42.5,"open":false},
//    "texts":["LEVEL 1","Can you open it?"],"missing_glyphs":0}
//
// "frame" counts the engine's frames (a window's screenshot run with the same seed and bot reaches
// the same screen at the same frame). Rectangles are in screen pixels with the origin at the
// bottom left, as touches are. A button is listed when a tap at some point of it would click it
// and be acted on: one under a modal's backdrop, a panel or an ad is not, nor one of a modal that
// takes no taps (one going away). "kind" of an ad is "banner", "rectangle", "interstitial" or
// "rewarded". "key" is null when no key is in play; its "x" is the key's local x (world units) and
// "toCorrectPixels" the finger's way to the opening position in screen pixels; "status" and "stage"
// are null outside the play scene. "texts" are the labels drawn now, bottom first as the canvases
// draw them, each as the player reads it (markup and inline sprites left out); "missing_glyphs"
// counts the characters drawn since start with the missing-glyph box (no font has them).
//
// Each field is written by one function of the table in GameProbe.cpp: a new field is one more
// entry there.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

nlohmann::json GameProbe(engine::Engine& engine);
std::string GameProbeJson(engine::Engine& engine);

// Appends the probe as one JSON line to a file each time the screen, the scene, the play status,
// a modal, a button or an ad appears or goes, and when a button or an ad comes to rest somewhere
// new (so that a line holds the rectangles a player sees once an animation has ended). It looks at
// the end of every frame of the engine it is made with, until it is destroyed.
class GameProbeLog {
public:
    // False from Ok() when the file cannot be opened for appending.
    GameProbeLog(engine::Engine& engine, const std::string& path);
    // Into a stream it does not own, each line after `prefix` (the web page logs to its console,
    // where a test picks the lines out by their prefix).
    GameProbeLog(engine::Engine& engine, std::FILE* stream, std::string prefix);
    ~GameProbeLog();
    GameProbeLog(const GameProbeLog&) = delete;
    GameProbeLog& operator=(const GameProbeLog&) = delete;

    bool Ok() const { return file_ != nullptr; }
    // Looks at the screen now and writes a line if it changed (the frame hook calls it).
    void Look();
    int LinesWritten() const { return lines_; }

private:
    std::string ChangeKey(const nlohmann::json& now);

    engine::Engine& engine_;
    std::FILE* file_ = nullptr;
    bool ownsFile_ = true;
    std::string prefix_;
    engine::ListenerId hook_ = 0;
    nlohmann::json lastProbe_;
    std::string lastKey_;
    std::map<std::string, nlohmann::json> rests_;  // where each button and ad last rested
    int lines_ = 0;
};
