#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "progress/TreasureNames.h"

namespace {

// The lock workbench builds locks of 1 to 10 pins, as the stage tables do.
constexpr int kMinPins = 1;
constexpr int kMaxPins = 10;
constexpr int kMaxKeyParts = 40;
// A window smaller than a button or larger than any screen is a typing slip.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool IsWebAddress(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

bool IsLanguageTag(const std::string& text) {
    if (text.empty() || text.size() > 35) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: tumblerden [--help] [--headless | --window] [--window-size WxH] [--frames N] "
           "[--screenshot FILE.png] [--probe-log FILE] "
           "[--seed N] [--data-dir DIR] [--development] [--scene NAME] [--pins N] [--key-parts M] "
           "[--key-chain TREASURE] [--treasure TREASURE] "
           "[--config FILE] [--status-url BASE] [--remote-config URL] [--language CODE] "
           "[--no-ads] [--autoplay N [--break-after S] [--watch-rewarded] [--linger S] "
           "[--buy-skins] "
           "[--look S]]";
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
        if (a == "--help" || a == "-h") {
            cl.help = true;
            return cl;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--window") {
            cl.window = true;
        } else if (a == "--window-size") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < kMinWindowSide || h < kMinWindowSide ||
                w > kMaxWindowSide || h > kMaxWindowSide) {
                error = "--window-size takes a width and a height such as 390x844";
                return std::nullopt;
            }
            cl.windowWidth = w;
            cl.windowHeight = h;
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
            if (cl.scene.empty()) {
                error = "--scene takes a scene name";
                return std::nullopt;
            }
        } else if (a == "--pins" || a == "--key-parts") {
            const bool pins = a == "--pins";
            int n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < (pins ? kMinPins : 0) ||
                n > (pins ? kMaxPins : kMaxKeyParts)) {
                error = pins ? "--pins takes a whole number from 1 to 10"
                             : "--key-parts takes a whole number from 0 to 40";
                return std::nullopt;
            }
            (pins ? cl.pins : cl.keyParts) = n;
        } else if (a == "--treasure" || a == "--key-chain") {
            if (!value(v)) return std::nullopt;
            const auto treasure = TreasureNames::Parse(v);
            if (!treasure) {
                error = "unknown treasure " + v + " for " + a + "; the treasures are " +
                        TreasureNames::List();
                return std::nullopt;
            }
            (a == "--treasure" ? cl.treasure : cl.keyChain) = *treasure;
        } else if (a == "--autoplay") {
            if (!value(v)) return std::nullopt;
            int n = 0;
            if (!ParseNumber(v, n) || n < 1) {
                error = "--autoplay takes a number of stages, 1 or more";
                return std::nullopt;
            }
            cl.autoplay = n;
        } else if (a == "--break-after" || a == "--linger") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            const double seconds = std::strtod(v.c_str(), &end);
            if (v.empty() || end != v.c_str() + v.size() || !(seconds >= 0) || seconds > 3600) {
                error = a + " takes a number of seconds";
                return std::nullopt;
            }
            (a == "--linger" ? cl.linger : cl.breakAfter) = seconds;
        } else if (a == "--no-ads") {
            cl.noAds = true;
        } else if (a == "--watch-rewarded") {
            cl.watchRewarded = true;
        } else if (a == "--buy-skins") {
            cl.buySkins = true;
        } else if (a == "--look") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            const double seconds = std::strtod(v.c_str(), &end);
            if (v.empty() || end != v.c_str() + v.size() || !(seconds >= 0) || seconds > 60) {
                error = "--look takes a number of seconds up to 60";
                return std::nullopt;
            }
            cl.lookSeconds = seconds;
        } else if (a == "--probe-log") {
            if (!value(cl.probeLog)) return std::nullopt;
            if (cl.probeLog.empty()) {
                error = "--probe-log takes a file name";
                return std::nullopt;
            }
        } else if (a == "--config") {
            if (!value(cl.config)) return std::nullopt;
            if (cl.config.empty()) {
                error = "--config takes a settings file";
                return std::nullopt;
            }
        } else if (a == "--status-url" || a == "--remote-config") {
            std::string& address = a == "--status-url" ? cl.statusUrl : cl.remoteConfig;
            if (!value(address)) return std::nullopt;
            if (!IsWebAddress(address)) {
                error = a + " takes an http:// or https:// address";
                return std::nullopt;
            }
        } else if (a == "--language") {
            if (!value(cl.language)) return std::nullopt;
            if (!IsLanguageTag(cl.language)) {
                error = "--language takes a language code such as ja or zh-TW";
                return std::nullopt;
            }
        } else {
            error = "unknown argument " + a;
            return std::nullopt;
        }
    }
    if ((cl.pins || cl.keyParts) && cl.scene != "LockBench") {
        error = "--pins and --key-parts need --scene LockBench";
        return std::nullopt;
    }
    if (cl.keyChain && cl.scene != "LockBench") {
        error = "--key-chain needs --scene LockBench";
        return std::nullopt;
    }
    if (cl.treasure && cl.scene != "TreasureBench") {
        error = "--treasure needs --scene TreasureBench";
        return std::nullopt;
    }
    if ((cl.breakAfter || cl.watchRewarded || cl.linger || cl.buySkins || cl.lookSeconds) &&
        !cl.autoplay) {
        error = "--break-after, --watch-rewarded, --linger, --buy-skins and --look need --autoplay";
        return std::nullopt;
    }
    // With a screenshot the bot plays in the window, so that a picture of a played moment can
    // be taken; otherwise it plays headless.
    if (cl.autoplay && cl.window && cl.screenshot.empty()) {
        error = "--autoplay runs headless unless it takes a screenshot";
        return std::nullopt;
    }
    if (cl.autoplay && cl.screenshot.empty()) cl.headless = true;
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
