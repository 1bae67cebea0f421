#include "app/CommandLine.h"

#include <charconv>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: tumblerden [--headless | --window] [--frames N] [--screenshot FILE.png] "
           "[--seed N] [--data-dir DIR] [--development] [--scene NAME]";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--window") {
            cl.window = true;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
            if (cl.screenshot.empty()) {
                error = "--screenshot takes a file name";
                return std::nullopt;
            }
        } else if (a == "--development") {
            cl.development = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.frames) || cl.frames < 0) {
                error = "--frames takes a whole number of frames";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            uint64_t s = 0;
            if (!ParseNumber(v, s)) {
                error = "--seed takes a non-negative whole number";
                return std::nullopt;
            }
            cl.seed = s;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
            if (cl.dataDir.empty()) {
                error = "--data-dir takes a folder";
                return std::nullopt;
            }
        } else if (a == "--scene") {
            if (!value(cl.scene)) return std::nullopt;
        } else {
            error = "unknown argument " + a;
            return std::nullopt;
        }
    }
    if (cl.headless && cl.window) {
        error = "--headless and --window exclude each other";
        return std::nullopt;
    }
    if (!cl.screenshot.empty()) {
        if (cl.headless) {
            error = "--screenshot needs a window, not --headless";
            return std::nullopt;
        }
        if (cl.frames == 0) {
            error = "--screenshot needs at least one frame";
            return std::nullopt;
        }
        if (cl.frames < 0) cl.frames = 60;
        cl.window = true;
    }
    return cl;
}
