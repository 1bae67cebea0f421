#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <set>

#include "progress/TreasureNames.h"

namespace {

// The lock workbench builds locks of 1 to 10 pins, as the stage tables do.
constexpr int kMinPins = 1;
constexpr int kMaxPins = 10;
constexpr int kMaxKeyParts = 40;
// A window smaller than a button or larger than any screen is a typing slip.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole number in plain decimal digits: no sign, space or base prefix ("5", never " 5", "+5"
// or "0x10"); a minus only where `T` is signed.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == first || !std::all_of(text.begin() + first, text.end(), IsDigit))
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A number of seconds in plain decimals: digits with at most one point between digits ("5",
// "0.25"); no sign, space, exponent, hexadecimal, infinity or NaN.
bool ParseSeconds(const std::string& text, double& out) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "1" : text.substr(point + 1);
    if (whole.empty() || fraction.empty() || !std::all_of(whole.begin(), whole.end(), IsDigit) ||
        !std::all_of(fraction.begin(), fraction.end(), IsDigit))
        return false;
    // The text is plain digits by now, which strtod reads whole in the program's C locale (the
    // web's C++ library has no floating-point from_chars).
    out = std::strtod(text.c_str(), nullptr);
    return true;
}

bool IsHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

// An http or https address with a host ("http://127.0.0.1:8080/x"): a name or an address, an
// optional port of digits; never "http://", "http://:80" or "http:///path".
bool IsWebAddress(const std::string& text) {
    std::size_t start = 0;
    if (text.rfind("http://", 0) == 0) {
        start = 7;
    } else if (text.rfind("https://", 0) == 0) {
        start = 8;
    } else {
        return false;
    }
    std::string authority = text.substr(start, text.find_first_of("/?#", start) - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    std::string host = authority;
    std::string port;
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos || close == 1) return false;
        host = authority.substr(1, close - 1);
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty() && rest[0] != ':') return false;
        if (!rest.empty()) port = rest.substr(1);
        if (!std::all_of(host.begin(), host.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
            }))
            return false;
    } else {
        if (const std::size_t colon = authority.find(':'); colon != std::string::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty()) return false;
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar)) return false;
    }
    return std::all_of(port.begin(), port.end(), IsDigit) && port.size() <= 5;
}

bool IsLanguageTag(const std::string& text) {
    if (text.empty() || text.size() > 35) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: tumblerden [--headless | --window] [--autoplay N] [--scene NAME] [OPTION]...";
}

const char* CommandLine::Help() {
    return "usage: tumblerden [--headless | --window] [--autoplay N] [--scene NAME] [OPTION]...\n"
           "Tumbler Den, the lock-picking game: in a window, headless, or played by the bot.\n"
           "\n"
           "Play:\n"
           "  --window             open a window (default: when there is a display)\n"
           "  --headless           run with no window and draw nothing (default: off)\n"
           "  --window-size WxH    window size; headless, screen pixels "
           "(default: 540x960; headless 1080x1920)\n"
           "  --frames N           stop after N frames (default: never; 60 with --screenshot)\n"
           "  --screenshot FILE    write the last frame as PNG, its buttons to FILE.json "
           "(default: none)\n"
           "  --probe-log FILE     append what is on screen to FILE as a JSON line per change "
           "(default: none)\n"
           "  --seed N             seed of the game's random draws (default: one fixed seed)\n"
           "  --language CODE      play in this language, such as ja or zh-TW "
           "(default: the system's)\n"
           "  --no-ads             show no ad placeholders; every ad answers at once "
           "(default: off)\n"
           "  --development        development build: log, debug buttons, no ads "
           "(default: off)\n"
           "  -h, --help           print this help and stop\n"
           "\n"
           "Bot (each needs --autoplay; the bot plays headless):\n"
           "  --autoplay N         play N stages as a player would (default: off)\n"
           "  --break-after S      press the break button after S seconds on a customer "
           "(default: never)\n"
           "  --watch-rewarded     take the bonus video and the present box refills "
           "(default: off)\n"
           "  --buy-skins          accept the skin offer and buy the dearest affordable skin "
           "(default: off)\n"
           "  --linger S           stay S seconds on each clear screen and trap panel "
           "(default: 0)\n"
           "  --look S             look S seconds (up to 60) at an offer screen before each tap "
           "(default: 0.5)\n"
           "\n"
           "Benches:\n"
           "  --scene NAME         open LockBench, TreasureBench, ShopBench or EngineTest "
           "(default: the game)\n"
           "  --pins N             LockBench: pins of the lock, 1 to 10 (default: 6)\n"
           "  --key-parts M        LockBench: parts of the key, 0 to 40 (default: 8)\n"
           "  --key-chain NAME     LockBench: hang a key chain with this treasure as charm "
           "(default: none)\n"
           "  --treasure NAME      TreasureBench: reveal this treasure (default: each in turn)\n"
           "\n"
           "Data and network:\n"
           "  --data-dir DIR       keep progress and caches in DIR "
           "(default: $XDG_DATA_HOME/tumblerden)\n"
           "  --config FILE        the settings file with the SDK keys "
           "(default: $TUMBLERDEN_CONFIG, else none)\n"
           "  --status-url BASE    the status data server, http:// or https:// "
           "(default: none, no download)\n"
           "  --remote-config URL  the remote settings, http:// or https:// "
           "(default: none, no download)\n"
           "\n"
           "Numbers are plain decimals, and an option is given at most once.\n"
           "A bad command line exits with status 2.";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine cl;
    std::set<std::string, std::less<>> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A value never starts with "--": "--data-dir --no-ads" is a missing folder, not a folder
        // named "--no-ads".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            if (args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value, not the option " + args[i + 1];
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a.rfind("--", 0) == 0 && a != "--help" && !given.insert(a).second) {
            error = a + " is given twice";
            return std::nullopt;
        }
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
            double seconds = 0;
            if (!ParseSeconds(v, seconds) || seconds > 3600) {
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
            double seconds = 0;
            if (!ParseSeconds(v, seconds) || seconds > 60) {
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
                error = a + " takes an http:// or https:// address with a host";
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
