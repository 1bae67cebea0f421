#pragma once
// The command line of the tumblerden program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    int frames = -1;  // -1: run until the game ends (or forever in a window)
    std::optional<uint64_t> seed;
    std::string dataDir;
    bool development = false;
    std::string scene;
    // The lock workbench's pin and key-part counts (--scene LockBench).
    std::optional<int> pins;
    std::optional<int> keyParts;

    // Parses argv; on error returns nullopt and sets `error` to a one-line message.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* Usage();
};
