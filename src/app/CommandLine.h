#pragma once
// The command line of the tumblerden program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    // --window: a window is asked for explicitly. Without --headless or --window the program
    // opens a window when there is a display (and says how else to run it when there is none).
    bool window = false;
    int frames = -1;  // -1: run until the game ends (or forever in a window)
    // --screenshot FILE: run --frames N frames in a window (60 when not given) and write the
    // last one to FILE as PNG.
    std::string screenshot;
    std::optional<uint64_t> seed;
    std::string dataDir;
    bool development = false;
    std::string scene;

    // Parses argv; on error returns nullopt and sets `error` to a one-line message.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* Usage();
};
