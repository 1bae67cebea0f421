/*
 * Feeds argument lists to CommandLine::Parse and checks either the resulting fields or the reason
 * for a refusal. Refusals are written as tables that pair an argument list with a fragment of the
 * expected message, so the words around the fragment may change freely. Other tests hold the help
 * text to a list of options, and tie the bench options to the scenes they belong to. A local
 * wrapper around Parse lets a test collect the error text or ignore it.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list holds the arguments alone, without a program name. The error text is copied out on
// success as well, so a caller can look at it whatever the outcome.
std::optional<CommandLine> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto cl = CommandLine::Parse(args, e);
    if (error) *error = e;
    return cl;
}

TEST(CommandLine, NoArgumentsLeavesTheHostToTheDisplay) {
    auto cl = Parse({});
    ASSERT_TRUE(cl);
    EXPECT_FALSE(cl->headless);
    EXPECT_FALSE(cl->window);
    // Minus one marks a frame count that was not given. It has to differ from 0, which a user may
    // pass.
    EXPECT_EQ(cl->frames, -1);
    EXPECT_TRUE(cl->screenshot.empty());
}

TEST(CommandLine, WindowAndScreenshotOptions) {
    struct Case {
        std::vector<std::string> args;
        bool window;
        int frames;
        std::string screenshot;
    };
    // The three rows without --window still expect a window, because a screenshot implies one. The
    // order of the options makes no difference, and an explicit --frames replaces the default of
    // 60.
    const Case cases[] = {
        {{"--window"}, true, -1, ""},
        {{"--window", "--frames", "10"}, true, 10, ""},
        {{"--screenshot", "a.png", "--frames", "3"}, true, 3, "a.png"},
        {{"--frames", "7", "--screenshot", "b.png"}, true, 7, "b.png"},
        {{"--screenshot", "c.png"}, true, 60, "c.png"},  // one second by default
    };
    for (const Case& c : cases) {
        auto cl = Parse(c.args);
        ASSERT_TRUE(cl) << c.args[0];
        EXPECT_EQ(cl->window, c.window);
        EXPECT_EQ(cl->frames, c.frames);
        EXPECT_EQ(cl->screenshot, c.screenshot);
        EXPECT_FALSE(cl->headless);
    }
}

TEST(CommandLine, RejectsContradictionsWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Some of these options are fine by themselves and fail in combination: --frames 0 is accepted
    // elsewhere, but a screenshot needs a frame to show. The two empty --scene rows expect the
    // same message, with and without other options around them.
    const Case cases[] = {
        {{"--headless", "--window"}, "exclude each other"},
        {{"--screenshot", "x.png", "--headless"}, "needs a window"},
        {{"--screenshot", "x.png", "--frames", "0"}, "at least one frame"},
        {{"--screenshot"}, "needs a value"},
        {{"--screenshot", ""}, "file name"},
        {{"--scene", ""}, "--scene takes a scene name"},
        {{"--headless", "--scene", "", "--frames", "1"}, "--scene takes a scene name"},
        {{"--frames", "-3"}, "whole number"},
        {{"--fullscreen"}, "unknown argument"},
        {{"--buy-skins"}, "need --autoplay"},
        {{"--window-size", "390"}, "such as 390x844"},
        {{"--window-size", "0x844"}, "such as 390x844"},
        {{"--window-size", "390x844x2"}, "such as 390x844"},
        {{"--probe-log"}, "needs a value"},
        {{"--probe-log", ""}, "takes a file name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.args[0];
        // The fragment may stand anywhere in the message. On a mismatch the full message is
        // printed, which shows what the parser objected to instead.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(CommandLine, TheBotBuysSkinsOnlyWhenAsked) {
    auto plain = Parse({"--autoplay", "8"});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->buySkins);
    auto buying = Parse({"--autoplay", "8", "--buy-skins"});
    ASSERT_TRUE(buying);
    EXPECT_TRUE(buying->buySkins);
    // Nobody asked for --headless here: --autoplay turns it on.
    EXPECT_TRUE(buying->headless);
}

TEST(CommandLine, WindowSizeAndHelp) {
    // The text is split at the "x", width first. The screenshot option is there to show that both
    // can be given together.
    auto cl = Parse({"--window-size", "1280x800", "--screenshot", "s.png"});
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->windowWidth, 1280);
    EXPECT_EQ(cl->windowHeight, 800);
    // --help wins over whatever else stands on the line, even a mistake after it.
    for (const char* help : {"--help", "-h"}) {
        cl = Parse({help, "--no-such-option"});
        ASSERT_TRUE(cl) << help;
        EXPECT_TRUE(cl->help);
    }
}

// Numbers are plain decimals, a value is never the next option, an address names a host and an
// option is given once.
TEST(CommandLine, RefusesValuesThatAreNotWhatTheOptionTakes) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Common C conversions such as strtod would accept leading blanks, hexadecimal, exponents,
    // "inf", "nan" and a plus sign, so these rows fail if the parser leans on one without checking
    // the text first. The --data-dir and --scene rows stop a forgotten value from swallowing the
    // next option. The address rows leave out the host, leave out or spoil the port, or put a
    // blank in the host. A repeated option is refused even when both values are equal, as with
    // "/a" twice.
    const Case cases[] = {
        {{"--autoplay", "3", "--break-after", " 5"}, "--break-after takes a number of seconds"},
        {{"--autoplay", "3", "--break-after", "5 "}, "number of seconds"},
        {{"--autoplay", "3", "--break-after", "0x10"}, "number of seconds"},
        {{"--autoplay", "3", "--break-after", "1e3"}, "number of seconds"},
        {{"--autoplay", "3", "--break-after", "inf"}, "number of seconds"},
        {{"--autoplay", "3", "--linger", "nan"}, "number of seconds"},
        {{"--autoplay", "3", "--linger", "+2"}, "number of seconds"},
        {{"--autoplay", "3", "--linger", "-0"}, "number of seconds"},
        {{"--autoplay", "3", "--linger", ".5"}, "number of seconds"},
        {{"--autoplay", "3", "--linger", "5."}, "number of seconds"},
        {{"--autoplay", "3", "--look", "1,5"}, "--look takes"},
        {{"--autoplay", " 3"}, "--autoplay takes"},
        {{"--autoplay", "0x10"}, "--autoplay takes"},
        {{"--frames", "+5"}, "--frames takes"},
        {{"--seed", " 4"}, "--seed takes"},
        {{"--seed", "-4"}, "--seed takes"},
        {{"--window-size", " 390x844"}, "such as 390x844"},
        {{"--window-size", "390x+844"}, "such as 390x844"},
        {{"--data-dir", "--no-ads"}, "--data-dir needs a value, not the option --no-ads"},
        {{"--scene", "--headless"}, "--scene needs a value, not the option --headless"},
        {{"--status-url", "http://"}, "--status-url takes an http:// or https:// address with a"},
        {{"--status-url", "https:///path"}, "with a host"},
        {{"--status-url", "http://:8080/"}, "with a host"},
        {{"--status-url", "http://host:/"}, "with a host"},
        {{"--status-url", "http://host:80x"}, "with a host"},
        {{"--status-url", "http://ho st/"}, "with a host"},
        {{"--status-url", "http://[]/"}, "with a host"},
        {{"--remote-config", "https://?q=1"}, "--remote-config takes"},
        {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--headless", "--frames", "1", "--headless"}, "--headless is given twice"},
        {{"--data-dir", "/a", "--data-dir", "/a"}, "--data-dir is given twice"},
    };
    for (const Case& c : cases) {
        std::string joined;
        // The brackets make blanks visible in a failure message: " 5" is printed as [ 5].
        for (const std::string& a : c.args) joined += "[" + a + "]";
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << joined;
        EXPECT_NE(error.find(c.reason), std::string::npos) << joined << ": " << error;
    }
}

TEST(CommandLine, TakesPlainDecimalsAndAddressesWithAHost) {
    // Zero frames is a valid count here, in contrast to the screenshot case above.
    auto cl = Parse({"--autoplay", "3", "--break-after", "5", "--linger", "0.25", "--look", "60",
                     "--seed", "18446744073709551615", "--frames", "0"});
    ASSERT_TRUE(cl);
    // 5, 0.25 and 60 have exact binary representations, so comparing with == is sound.
    EXPECT_EQ(cl->breakAfter, 5.0);
    EXPECT_EQ(cl->linger, 0.25);
    EXPECT_EQ(cl->lookSeconds, 60.0);
    // This is 2^64 - 1, the largest unsigned 64-bit value. Reading the seed through a signed
    // integer or a double would lose it.
    EXPECT_EQ(cl->seed, 18446744073709551615u);
    // The addresses cover a port, a path, a bracketed IPv6 host, a user part, and a query that
    // follows the host directly. Both options must keep the text as typed.
    for (const char* address :
         {"http://127.0.0.1:8080", "https://data.example/base/", "http://[::1]:80/x",
          "https://user@cdn.example?x=1", "http://localhost"}) {
        std::string error;
        cl = Parse({"--status-url", address, "--remote-config", address}, &error);
        ASSERT_TRUE(cl) << address << ": " << error;
        EXPECT_EQ(cl->statusUrl, address);
        EXPECT_EQ(cl->remoteConfig, address);
    }
    // A value that starts with one dash is a value.
    cl = Parse({"--scene", "-x"});
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->scene, "-x");
}

// --help: the usage line, then the groups in order, one line per option with what it does and
// its default.
TEST(CommandLine, HelpListsEveryOptionInGroupsWithItsDefault) {
    const std::string help = CommandLine::Help();
    // Found at position 0, so the help opens with the usage text.
    EXPECT_EQ(help.rfind(CommandLine::Usage(), 0), 0u);
    std::size_t at = 0;
    // Each search starts where the previous heading was found, so a group that comes too early
    // counts as missing. The bot heading is matched by its first word because more text follows it
    // on the line.
    for (const char* group : {"\nPlay:\n", "\nBot ", "\nBenches:\n", "\nData and network:\n"}) {
        const std::size_t found = help.find(group, at);
        ASSERT_NE(found, std::string::npos) << group;
        at = found;
    }
    // The checks below start from this list, so a new option has to be added here by hand to be
    // covered.
    const char* options[] = {
        "--window",    "--headless",    "--window-size",    "--frames",     "--screenshot",
        "--probe-log", "--seed",        "--language",       "--no-ads",     "--development",
        "--autoplay",  "--break-after", "--watch-rewarded", "--buy-skins",  "--linger",
        "--look",      "--scene",       "--pins",           "--key-parts",  "--key-chain",
        "--treasure",  "--data-dir",    "--config",         "--status-url", "--remote-config",
    };
    std::vector<std::string> lines;
    // Splits the help at line breaks and keeps empty lines. If the last line has no break, its end
    // becomes the text size and the next start lies beyond it, which ends the loop.
    for (std::size_t start = 0; start < help.size();) {
        std::size_t end = help.find('\n', start);
        if (end == std::string::npos) end = help.size();
        lines.push_back(help.substr(start, end - start));
        start = end + 1;
    }
    for (const char* option : options) {
        int count = 0;
        for (const std::string& line : lines) {
            // The two leading blanks and the one after the name make this an exact match on the
            // option column: "  --window " does not match the line of --window-size.
            if (line.rfind("  " + std::string(option) + " ", 0) != 0) continue;
            ++count;
            EXPECT_NE(line.find("(default: "), std::string::npos) << line;
            // Help lines are held to 100 characters, with the option column included.
            EXPECT_LE(line.size(), 100u) << line;
        }
        EXPECT_EQ(count, 1) << option;
        // Each listed option is one the parser knows.
        std::string error;
        // Given alone, many options fail for lack of a value or a companion option, and that is
        // fine here. Just "unknown argument" would mean that the help lists something the parser
        // does not have.
        Parse({option}, &error);
        EXPECT_EQ(error.find("unknown argument"), std::string::npos) << option << ": " << error;
    }
    // Checked apart from the list because this line has a short form in front and is not required
    // to state a default.
    EXPECT_NE(help.find("  -h, --help "), std::string::npos);
}

TEST(CommandLine, TheHeadlessScreenTakesTheWindowSizeAndAnyHostLogsTheProbe) {
    // No window is opened in this mode, yet --window-size is accepted and fills the same two
    // fields.
    auto cl = Parse({"--autoplay", "8", "--window-size", "360x640", "--probe-log", "p.jsonl"});
    ASSERT_TRUE(cl);
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->windowWidth, 360);
    EXPECT_EQ(cl->windowHeight, 640);
    EXPECT_EQ(cl->probeLog, "p.jsonl");
    cl = Parse({"--window", "--probe-log", "w.jsonl"});
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->probeLog, "w.jsonl");
}

TEST(CommandLine, KeepsTheExistingOptions) {
    // Options from several groups on one line, none of which rules out another. A scene other than
    // the benches needs no further options.
    auto cl = Parse({"--headless", "--frames", "5", "--seed", "42", "--data-dir", "/tmp/d",
                     "--development", "--scene", "PlayShopScene"});
    ASSERT_TRUE(cl);
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 5);
    EXPECT_EQ(cl->seed, 42u);
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    EXPECT_TRUE(cl->development);
    EXPECT_EQ(cl->scene, "PlayShopScene");
}

}  // namespace

namespace {

TEST(CommandLine, LockBenchCounts) {
    auto cl = Parse({"--scene", "LockBench", "--pins", "6", "--key-parts", "8"});
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->scene, "LockBench");
    EXPECT_EQ(cl->pins, 6);
    EXPECT_EQ(cl->keyParts, 8);
    // Without the options the fields stay empty instead of holding a number. That matters for the
    // key parts, where 0 is a valid count and could not also mean "not given".
    auto plain = Parse({"--scene", "LockBench"});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->pins);
    EXPECT_FALSE(plain->keyParts);
}

TEST(CommandLine, RejectsLockBenchCountsOutOfRangeOrWithoutTheBench) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The values 0 and 11 lie just outside 1 to 10, and -1 just below 0. The -1 starts with a
    // single dash, so it is taken as a value and gets as far as the range check. A word gets the
    // same message as a number out of range. The last two rows give a valid count with no scene or
    // with another scene.
    const Case cases[] = {
        {{"--scene", "LockBench", "--pins", "0"}, "from 1 to 10"},
        {{"--scene", "LockBench", "--pins", "11"}, "from 1 to 10"},
        {{"--scene", "LockBench", "--pins", "six"}, "from 1 to 10"},
        {{"--scene", "LockBench", "--key-parts", "-1"}, "from 0 to 40"},
        {{"--scene", "LockBench", "--pins"}, "needs a value"},
        {{"--pins", "4"}, "need --scene LockBench"},
        {{"--scene", "PlayShopScene", "--key-parts", "8"}, "need --scene LockBench"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.args.back();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(CommandLine, TreasuresByNameInAnyCase) {
    // Neither spelling matches the enumerator's own: "cAt" finds Cat and "banana" finds Banana.
    auto reveal = Parse({"--scene", "TreasureBench", "--treasure", "cAt"});
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->treasure, AppData::kTreasure::Cat);
    auto chain = Parse({"--scene", "LockBench", "--key-chain", "banana", "--pins", "3"});
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->keyChain, AppData::kTreasure::Banana);
    auto every = Parse({"--scene", "TreasureBench"});
    ASSERT_TRUE(every);
    // A bench without --treasure is valid, and the field is left empty rather than set to some
    // default treasure.
    EXPECT_FALSE(every->treasure);
}

TEST(CommandLine, RejectsUnknownTreasuresListingTheNames) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The first row pins the complete list of names and their order, so adding or renaming a
    // treasure means changing it too. "None" is refused like any other unknown name, and so is an
    // empty one. In the last two rows the name is valid but the scene is not the one that the
    // option needs.
    const Case cases[] = {
        {{"--scene", "TreasureBench", "--treasure", "Dog"},
         "the treasures are Bag, Hat, Cup, Apple, Sofa, Cake, Bed, Cat, Lemon, Pear, Fan, Peach, "
         "Dart, Lime, Banana, Note"},
        {{"--scene", "TreasureBench", "--treasure", "None"}, "unknown treasure None"},
        {{"--scene", "LockBench", "--key-chain", ""}, "unknown treasure"},
        {{"--scene", "TreasureBench", "--treasure"}, "needs a value"},
        {{"--treasure", "Cat"}, "--treasure needs --scene TreasureBench"},
        {{"--scene", "TreasureBench", "--key-chain", "Cat"}, "--key-chain needs --scene LockBench"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.args.back();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
