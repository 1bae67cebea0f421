#pragma once
// The command line of the tumblerden program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress/AppData.h"

struct CommandLine {
    bool headless = false;
    // --window: a window is asked for explicitly. Without --headless or --window the program
    // opens a window when there is a display (and says how else to run it when there is none).
    bool window = false;
    int frames = -1;  // -1: run until the game ends (or forever in a window)
    // --screenshot FILE: run --frames N frames in a window (60 when not given) and write the
    // last one to FILE as PNG.
    std::string screenshot;
    // --window-size WxH: the window's size in window units (540x960 when not given); headless,
    // the screen is the stage such a window gives the game (1080x1920 when not given).
    std::optional<int> windowWidth;
    std::optional<int> windowHeight;
    // --probe-log FILE: append the game's probe (play/GameProbe.h) to FILE as a JSON line each
    // time what is on screen changes.
    std::string probeLog;
    // --help: print the usage and stop.
    bool help = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    bool development = false;
    std::string scene;
    // The lock workbench's pin and key-part counts (--scene LockBench).
    std::optional<int> pins;
    std::optional<int> keyParts;
    // The treasure the treasure workbench reveals (--scene TreasureBench; every one in turn
    // without it), and the head of the key chain on the lock workbench's keys.
    std::optional<AppData::kTreasure> treasure;
    std::optional<AppData::kTreasure> keyChain;
    // The autoplay bot: stages to play, the break-button time, and taking the rewarded video.
    std::optional<int> autoplay;
    std::optional<double> breakAfter;
    bool watchRewarded = false;
    // The bot accepts the skin offer and buys the dearest coin skin it can afford.
    bool buySkins = false;
    // Seconds the bot looks at an offer screen before each tap (for pictures of the screens).
    std::optional<double> lookSeconds;
    // Seconds of game time the bot stays on each clear screen before it goes on.
    std::optional<double> linger;
    // --no-ads: the silent ad stand-ins (nothing drawn, every ad answers at once) in place of
    // the visible placeholders.
    bool noAds = false;
    // The settings file with the SDK keys (else TUMBLERDEN_CONFIG, else none).
    std::string config;
    // The status data server's base address (http or https).
    std::string statusUrl;
    // The remote-configuration address (http or https).
    std::string remoteConfig;
    // Overrides the system language (an ISO 639 code, optionally with a region: "ja", "zh-TW").
    std::string language;

    // Parses argv; on error returns nullopt and sets `error` to a one-line message. Numbers
    // are plain decimals, a value never starts with "--", an address has a host and an option
    // is given at most once.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    // The one-line usage, said after a mistake.
    static const char* Usage();
    // --help: the usage line, then one line per option in groups (play, bot, benches, data and
    // network), each with what it does and its default.
    static const char* Help();
};
