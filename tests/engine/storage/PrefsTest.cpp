/*
 * Tests a store of 32-bit ints and strings kept as one JSON document, prefs.json, judging it from
 * outside by its getters, the files in its folder and the captured log. Constructing a store loads
 * the file, so a test puts its bytes on disk and starts its LogCapture before it makes the store.
 * A second store on the same folder then shows what really reached the disk. Damaged input is
 * judged by the load outcome, the set-aside copy and the warnings. Checks that depend on file
 * permissions run in a forked child, which hands back one bool. The last tests run the store
 * inside host frames and as the global store.
 */
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <regex>

#include "engine/core/Component.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/StorageTestSupport.h"
#include "support/TestStartup.h"

namespace {

using namespace std::string_literals;
using storage_test::FileNames;
using storage_test::LogCapture;
using storage_test::ReadFile;
using storage_test::RunWithFilePermissions;
using storage_test::TempDir;
using storage_test::WriteFile;

// Eight digits, "T", six digits and "Z", then an optional "-" and number. The number leaves room
// for copies that would otherwise get the same name. It is used with regex_match, so nothing may
// follow it.
const std::regex kCorruptName(R"(prefs\.json\.corrupt-\d{8}T\d{6}Z(-\d+)?)");

// Matches by a looser prefix than kCorruptName, so a copy with a malformed name is still counted
// and then fails the name check instead of going unseen. rfind with position 0 can match only at
// the start of the name. The order is that of the directory iteration, which is unspecified.
std::vector<std::string> CorruptFiles(const TempDir& dir) {
    std::vector<std::string> found;
    for (const std::string& name : FileNames(dir.path())) {
        if (name.rfind("prefs.json.corrupt", 0) == 0) found.push_back(name);
    }
    return found;
}

// Reports a failed expectation from a child process, where test assertions cannot run.
bool Check(bool ok, const char* what) {
    // The child inherits stderr, so the message lands in the output of the test run, while the
    // parent learns no more than the combined result.
    if (!ok) std::fprintf(stderr, "child check failed: %s\n", what);
    return ok;
}

TEST(Prefs, RoundTripsIntsAndStringsThroughTheFile) {
    TempDir dir;
    {
        // The writer goes out of scope before the reader is built, so the values below can come
        // from the file alone.
        engine::Prefs prefs(dir.path());
        prefs.SetInt("has_coin", 1234);
        prefs.SetInt("min", std::numeric_limits<int32_t>::min());
        prefs.SetInt("max", std::numeric_limits<int32_t>::max());
        // The empty string is a key like any other and has to survive the file too.
        prefs.SetInt("", 7);
        prefs.SetString("tmResult", "[1200,800,950]");
        prefs.SetString("empty", "");
        // The s suffix keeps the whole length. As a plain literal the text would end at the NUL,
        // and " end" would never be tested.
        prefs.SetString("tricky", "quote \" backslash \\ newline \n tab \t nul \0 end"s);
        prefs.SetString("unicode", "caf\u00e9 \u30ab\u30ae \U0001F511");
        ASSERT_TRUE(prefs.Save());
    }
    engine::Prefs loaded(dir.path());
    EXPECT_EQ(loaded.GetInt("has_coin"), 1234);
    EXPECT_EQ(loaded.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(loaded.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(loaded.GetInt(""), 7);
    EXPECT_EQ(loaded.GetString("tmResult"), "[1200,800,950]");
    EXPECT_TRUE(loaded.HasKey("empty"));
    EXPECT_TRUE(loaded.IsString("empty"));
    // A stored empty string wins over the fallback: presence decides, not content.
    EXPECT_EQ(loaded.GetString("empty", "fallback"), "");
    EXPECT_EQ(loaded.GetString("tricky"), "quote \" backslash \\ newline \n tab \t nul \0 end"s);
    EXPECT_EQ(loaded.GetString("unicode"), "caf\u00e9 \u30ab\u30ae \U0001F511");
    EXPECT_FALSE(loaded.HasKey("never_set"));
    // None of the unusual values above may make the reload take the file for a damaged one.
    EXPECT_TRUE(CorruptFiles(dir).empty());
}

TEST(Prefs, SettingTheOtherTypeReplacesTheKey) {
    TempDir dir;
    engine::Prefs prefs(dir.path());
    prefs.SetInt("k", 5);
    prefs.SetString("k", "five");
    EXPECT_TRUE(prefs.IsString("k"));
    EXPECT_EQ(prefs.GetString("k"), "five");
    // Returning -1 rather than 5 shows that the old int is gone and not merely hidden behind the
    // string.
    EXPECT_EQ(prefs.GetInt("k", -1), -1);

    prefs.SetString("j", "six");
    prefs.SetInt("j", 6);
    EXPECT_FALSE(prefs.IsString("j"));
    EXPECT_EQ(prefs.GetInt("j"), 6);
    EXPECT_EQ(prefs.GetString("j", "none"), "none");

    ASSERT_TRUE(prefs.Save());
    // Each key stands in one section only. A leftover in the other section would count as damage
    // at the next load, as the "key of both types" case further down shows.
    EXPECT_EQ(ReadFile(prefs.FilePath()), R"({"int": {"j": 6}, "string": {"k": "five"}})");
}

TEST(Prefs, GettersFallBackForAbsentKeysAndTheOtherType) {
    engine::Prefs prefs;
    prefs.SetInt("number", 3);
    prefs.SetString("text", "abc");

    EXPECT_EQ(prefs.GetInt("absent"), 0);
    EXPECT_EQ(prefs.GetInt("absent", -1), -1);
    // Types are not converted into each other: asking for the wrong one gives the fallback, just
    // as for an absent key.
    EXPECT_EQ(prefs.GetInt("text", 42), 42);
    EXPECT_EQ(prefs.GetString("absent"), "");
    EXPECT_EQ(prefs.GetString("absent", "dflt"), "dflt");
    EXPECT_EQ(prefs.GetString("number", "dflt"), "dflt");
    EXPECT_TRUE(prefs.HasKey("number"));
    EXPECT_TRUE(prefs.HasKey("text"));
    EXPECT_FALSE(prefs.IsString("number"));
    // False covers both an int and an absent key, so a caller who must tell them apart needs
    // HasKey as well.
    EXPECT_FALSE(prefs.IsString("absent"));
}

TEST(Prefs, DeletedKeysStayDeletedOnDisk) {
    TempDir dir;
    engine::Prefs prefs(dir.path());
    prefs.SetInt("a", 1);
    prefs.SetString("b", "x");
    prefs.SetInt("c", 3);
    prefs.DeleteKey("a");
    prefs.DeleteKey("b");
    // Deleting a key that does not exist has to leave the other entries and the following Save()
    // unaffected.
    prefs.DeleteKey("not_there");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    ASSERT_TRUE(prefs.Save());
    // A section without entries is still written, as {}.
    EXPECT_EQ(ReadFile(prefs.FilePath()), R"({"int": {"c": 3}, "string": {}})");

    // Clearing affects the file only through the Save() that follows, which the freshly loaded
    // store below confirms.
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("c"));
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(engine::Prefs(dir.path()).HasKey("c"));
}

TEST(Prefs, WritesTheDocumentedJsonExactly) {
    TempDir dir;
    engine::Prefs prefs(dir.path());
    EXPECT_EQ(prefs.FilePath(), dir / "prefs.json");
    // Saving with nothing set still creates the file, with both sections present and empty.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(ReadFile(dir / "prefs.json"), R"({"int": {}, "string": {}})");

    // Set before has_coin but expected after it in the file: entries are written in key order, so
    // the text does not depend on the order of the calls.
    prefs.SetInt("skin_caps", 2);
    prefs.SetInt("has_coin", -15);
    prefs.SetString("last_launch_date_time", "-8584651245345551234");
    prefs.SetString("q", "say \"hi\"\n");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(
        ReadFile(dir / "prefs.json"),
        R"({"int": {"has_coin": -15, "skin_caps": 2}, )"
        R"("string": {"last_launch_date_time": "-8584651245345551234", "q": "say \"hi\"\n"}})");
    // Whatever a save uses on the way to the final file must be gone once it returns.
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
}

TEST(Prefs, CreatesTheDataFolderOnSave) {
    TempDir dir;
    // Neither "not" nor "yet" exists, so the store must accept a missing folder when it is built
    // and create both levels when it saves.
    engine::Prefs prefs(dir / "not" / "yet");
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(engine::Prefs(dir / "not" / "yet").GetInt("a"), 1);
}

TEST(Prefs, LoadsAnyWellFormedLayoutOfTheDocument) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"compact", R"({"int":{"n":-2147483648,"m":2147483647},"string":{"s":"v"}})"},
        {"spread over lines",
         "{\n  \"string\" : { \"s\" : \"v\" },\n  \"int\" : {\n    \"n\" : "
         "-2147483648, \"m\": 2147483647 }\n}\n"},
        {"escapes",
         R"({"int": {"\u006e": -2147483648, "m": 2147483647}, "string": {"s": "\u0076"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir / "prefs.json", c.text);
        engine::Prefs prefs(dir.path());
        EXPECT_EQ(prefs.GetInt("n"), std::numeric_limits<int32_t>::min());
        EXPECT_EQ(prefs.GetInt("m"), std::numeric_limits<int32_t>::max());
        EXPECT_EQ(prefs.GetString("s"), "v");
        EXPECT_TRUE(CorruptFiles(dir).empty());
    }

    TempDir dir;
    // A missing section is read as empty and is not damage: no copy is set aside.
    WriteFile(dir / "prefs.json", R"({"int": {"only": 1}})");
    engine::Prefs ints(dir.path());
    EXPECT_EQ(ints.GetInt("only"), 1);
    EXPECT_TRUE(CorruptFiles(dir).empty());
}

TEST(Prefs, MovesAFileThatIsNoJsonObjectAsideAndStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The s suffix on the texts with a \0 keeps the bytes after it; without it those cases would
    // shrink to shorter, different input. Many cases contain "k": 1, so finding "k" afterwards
    // would mean that something was salvaged from a file that must be dropped as a whole. The
    // 20000 open brackets demand an orderly reset at a nesting depth no real store has.
    const Case cases[] = {
        {"garbage bytes", "\x89PNG\r\n\x1a\n\x00\xff\xfe garbage"s},
        {"empty file", ""},
        {"truncated", R"({"int": {"k": 1}, "string": {"s": "te)"},
        {"json array", R"([{"int": {"k": 1}}])"},
        {"json number", "17"},
        {"json null", "null"},
        {"deeply nested", std::string(20000, '[')},
        {"invalid utf-8 and no JSON", "\xc3\x28{\"int\": {\"k\": 1}}"},
        // The parser would stop at the NUL and take the store before it for the whole file.
        {"text after a NUL", "{\"int\": {\"k\": 1}}\0not json"s},
        {"a NUL between entries", "{\"int\": {\"k\": 1}\0, \"string\": {}}"s},
        {"a trailing NUL", "{\"int\": {\"k\": 1}, \"string\": {}}\0"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir / "prefs.json", c.bytes);
        LogCapture log;

        engine::Prefs prefs(dir.path());

        EXPECT_EQ(prefs.Outcome(), engine::Prefs::LoadOutcome::Reset);
        EXPECT_FALSE(prefs.HasKey("k"));
        // The file is moved, not copied, so nothing stands at the old path until the next Save().
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
        const std::vector<std::string> moved = CorruptFiles(dir);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(std::regex_match(moved[0], kCorruptName)) << moved[0];
        EXPECT_EQ(prefs.SetAsidePath(), dir / moved[0]);
        // Compares raw bytes, as both helpers open files in binary mode; NULs and invalid UTF-8
        // must come through unchanged.
        EXPECT_EQ(ReadFile(dir / moved[0]), c.bytes);
        // Told once, plainly, where the original went; and in the log as well.
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find(moved[0]), std::string::npos) << log.warnings()[0];
        EXPECT_TRUE(log.HasLineWith({"prefs.json", moved[0]}));

        // The fresh store is saved beside the preserved original, never over it.
        prefs.SetInt("fresh", 1);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(ReadFile(dir / moved[0]), c.bytes);
        EXPECT_EQ(engine::Prefs(dir.path()).GetInt("fresh"), 1);
    }
}

// One bad entry among good ones: the good ones stay, the bad one reads as absent, one copy of the
// original is kept aside and the repaired store is written back.
TEST(Prefs, KeepsEveryReadableEntryOfADamagedStore) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* told;  // part of the warning
    };
    // Present in every case, so each one also shows that the neighbours of a bad entry survive.
    const std::string good = R"("has_coin": 950, "is_clear_1": 1, "is_clear_2": 1)";
    // Builds a whole document: `bad` follows the good ints, and `rest` follows "s" in the string
    // section, so a non-empty `rest` must bring its own leading comma. For example, "k": 60.5
    // gives {"int": {"has_coin": 950, "is_clear_1": 1, "is_clear_2": 1, "k": 60.5}, "string":
    // {"s": "v"}}.
    const auto withInts = [&good](std::string_view bad, std::string_view rest = "") {
        return "{\"int\": {" + good + ", " + std::string(bad) + "}, \"string\": {\"s\": \"v\"" +
               std::string(rest) + "}}";
    };
    // Apart from "key of both types", "k" has to end up absent in every case. Where the damage
    // under test sits in "t", "k" is therefore a number in the string section, which is a bad
    // entry of its own. "z": 0 merely keeps the int section valid when the bad entry is a string.
    // The range cases lie one step outside: 2147483648 is the largest int32 plus one, -2147483649
    // the smallest minus one.
    const Case cases[] = {
        {"int as fraction", withInts(R"("k": 60.5)"), "int \"k\" is not an integer"},
        {"int as text", withInts(R"("k": "1")"), "int \"k\" is not an integer"},
        {"int as bool", withInts(R"("k": true)"), "not an integer"},
        {"int above range", withInts(R"("k": 2147483648)"), "outside the 32-bit range"},
        {"int below range", withInts(R"("k": -2147483649)"), "outside the 32-bit range"},
        {"int far above range", withInts(R"("k": 18446744073709551615)"), "32-bit"},
        {"int deeply nested",
         withInts("\"k\": " + std::string(100000, '[') + std::string(100000, ']')),
         "not an integer"},
        {"string as number", withInts(R"("z": 0)", R"(, "k": 1)"), "string \"k\" is not a string"},
        {"string as null", withInts(R"("z": 0)", R"(, "k": null)"), "not a string"},
        {"key of both types", withInts(R"("k": 7)", R"(, "k": "seven")"), "both an int and"},
        {"unknown member",
         "{\"int\": {" + good + "}, \"string\": {\"s\": \"v\"}, \"float\": {\"k\": 0.5}}",
         "unknown member \"float\""},
        {"string not utf-8", withInts(R"("z": 0)", ", \"k\": 1, \"t\": \"a\xc3\x28\xff\""),
         "not UTF-8"},
        {"string section not an object", "{\"int\": {" + good + "}, \"string\": [\"k\"]}",
         "\"string\" is not an object"},
        // Well-formed JSON that the parser cannot hold: one bad entry each, not a lost store.
        {"int with a huge exponent", withInts(R"("k": 1e400)"), "int \"k\" is not an integer"},
        {"int with a huge negative value", withInts(R"("k": -1e400)"), "int \"k\" is not an"},
        {"int with a huge upper-case exponent", withInts(R"("k": 1E+999)"), "int \"k\" is not"},
        {"int of 400 digits", withInts("\"k\": " + std::string(400, '9')), "not an integer"},
        {"huge number in an array", withInts(R"("k": [1, 2e999])"), "not an integer"},
        {"string as a huge number", withInts(R"("z": 0)", R"(, "k": 1e400)"),
         "string \"k\" is not a string"},
        {"lone high surrogate", withInts(R"("z": 0)", R"(, "k": 1, "t": "a\uD800b")"),
         "lone surrogate"},
        {"lone low surrogate", withInts(R"("z": 0)", R"(, "k": 1, "t": "\uDC00")"),
         "lone surrogate"},
        {"high surrogate before another escape",
         withInts(R"("z": 0)", R"(, "k": 1, "t": "\uD800\u0041")"), "lone surrogate"},
        {"surrogates in the wrong order", withInts(R"("z": 0)", R"(, "k": 1, "t": "\uDD1E\uD834")"),
         "2 escaped lone"},
        {"lone surrogate in a key", withInts(R"("k": 1e400, "\uDBFF": 3)"), "lone surrogate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir / "prefs.json", c.bytes);
        LogCapture log;

        engine::Prefs prefs(dir.path());

        // Repaired, not Reset: one bad entry, or even a whole bad section, must not cost the rest
        // of the store.
        EXPECT_EQ(prefs.Outcome(), engine::Prefs::LoadOutcome::Repaired);
        EXPECT_EQ(prefs.GetInt("has_coin"), 950);
        EXPECT_EQ(prefs.GetInt("is_clear_2"), 1);
        // In that case "string" is an array, so there is no "s" to keep.
        if (std::string_view(c.name).find("string section") == std::string_view::npos) {
            EXPECT_EQ(prefs.GetString("s"), "v");
        }
        // With a key in both sections the int wins: 7 stays and "seven" is dropped.
        if (std::string_view(c.name) == "key of both types") {
            EXPECT_EQ(prefs.GetInt("k"), 7);
            EXPECT_FALSE(prefs.IsString("k"));
        } else {
            EXPECT_FALSE(prefs.HasKey("k"));
        }
        const std::vector<std::string> copies = CorruptFiles(dir);
        // One copy per load, not one per bad entry; several cases contain two.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(dir / copies[0]), c.bytes);
        EXPECT_EQ(prefs.SetAsidePath(), dir / copies[0]);
        // Likewise a single warning, which must hold both the reason and the name of the copy.
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find(c.told), std::string::npos) << log.warnings()[0];
        EXPECT_NE(log.warnings()[0].find(copies[0]), std::string::npos) << log.warnings()[0];

        // Written back repaired: the next start reads everything and makes no second copy.
        engine::Prefs again(dir.path());
        EXPECT_EQ(again.Outcome(), engine::Prefs::LoadOutcome::Loaded);
        EXPECT_EQ(again.GetInt("has_coin"), 950);
        EXPECT_EQ(CorruptFiles(dir).size(), 1u);
    }
}

// The texts a damaged escape leaves: U+FFFD where the lone half stood, the rest as it was.
TEST(Prefs, EscapedLoneSurrogatesReadAsReplacementCharacters) {
    TempDir dir;
    WriteFile(dir / "prefs.json",
              R"({"int": {"n": 4}, "string": {"a": "x\uD800y", "b": "\uD800\u0041", )"
              R"("c": "\uDC00\uD83D\uDD11", "d": "\uD83D\uDD11"}})");
    LogCapture log;
    engine::Prefs prefs(dir.path());
    EXPECT_EQ(prefs.Outcome(), engine::Prefs::LoadOutcome::Repaired);
    EXPECT_EQ(prefs.GetInt("n"), 4);
    EXPECT_EQ(prefs.GetString("a"), "x\uFFFDy");
    EXPECT_EQ(prefs.GetString("b"), "\uFFFDA");
    EXPECT_EQ(prefs.GetString("c"), "\uFFFD\U0001F511");
    EXPECT_EQ(prefs.GetString("d"), "\U0001F511");
}

// A store saved as UTF-16 by an editor is read as UTF-16, told with its path and saved again as
// UTF-8, with a copy of the original kept.
TEST(Prefs, AUtf16StoreIsReadAsUtf16) {
    // Holds a two-byte and a four-byte character, so the conversion below also has to produce a
    // surrogate pair.
    const std::string store = R"({"int": {"has_coin": 777, "is_clear_1": 1}, )"
                              "\"string\": {\"s\": \"caf\u00e9 \U0001F511\"}}";
    // UTF-16 code units of the store, from its UTF-8.
    std::u16string units;
    // The step is missing from the loop header because it varies: the lead byte gives the sequence
    // length n, and i moves on by n. The text is known to be valid UTF-8, so truncated or stray
    // bytes are not checked for.
    for (std::size_t i = 0; i < store.size();) {
        const auto b = static_cast<unsigned char>(store[i]);
        char32_t cp = b;
        std::size_t n = 1;
        if (b >= 0xF0) {
            cp = b & 0x07;
            n = 4;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            n = 3;
        } else if (b >= 0xC0) {
            cp = b & 0x1F;
            n = 2;
        }
        // Each following byte adds six bits. For U+00E9, stored as C3 A9, the lead leaves 3, and
        // (3 << 6) | 0x29 is 0xE9.
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (store[i + k] & 0x3F);
        i += n;
        // Code points above U+FFFF need two units. For U+1F511 the remainder is 0xF511: its upper
        // bits 0x3D give D83D and its lower ten bits 0x111 give DD11.
        if (cp >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(cp);
        }
    }
    // Splits each unit into bytes by hand, so the result is the same whatever the byte order of
    // the machine. "{" becomes 7B 00 in little endian and 00 7B in big endian. The mark FEFF goes
    // through the same path and so comes out as FF FE or FE FF.
    const auto encode = [&units](bool bigEndian, bool bom) {
        std::string bytes;
        const auto put = [&](char16_t unit) {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        };
        if (bom) put(0xFEFF);
        for (const char16_t unit : units) put(unit);
        return bytes;
    };
    for (const bool bigEndian : {false, true}) {
        // Without a mark the byte order can be told only from the content, such as which byte of
        // the leading "{" is zero.
        for (const bool bom : {true, false}) {
            SCOPED_TRACE(std::string(bigEndian ? "big" : "little") + " endian" +
                         (bom ? " with a byte order mark" : ""));
            TempDir dir;
            const std::string bytes = encode(bigEndian, bom);
            WriteFile(dir / "prefs.json", bytes);
            LogCapture log;

            engine::Prefs prefs(dir.path());

            EXPECT_EQ(prefs.Outcome(), engine::Prefs::LoadOutcome::Repaired);
            EXPECT_EQ(prefs.GetInt("has_coin"), 777);
            EXPECT_EQ(prefs.GetInt("is_clear_1"), 1);
            EXPECT_EQ(prefs.GetString("s"), "caf\u00e9 \U0001F511");
            ASSERT_EQ(log.warnings().size(), 1u);
            EXPECT_NE(log.warnings()[0].find("UTF-16"), std::string::npos) << log.warnings()[0];
            EXPECT_NE(log.warnings()[0].find((dir / "prefs.json").string()), std::string::npos);
            const std::vector<std::string> copies = CorruptFiles(dir);
            ASSERT_EQ(copies.size(), 1u);
            // The copy keeps the original encoding, byte for byte.
            EXPECT_EQ(ReadFile(dir / copies[0]), bytes);
            engine::Prefs again(dir.path());
            // No Save() was called here, so Loaded shows that the first load itself wrote the
            // UTF-8 version back.
            EXPECT_EQ(again.Outcome(), engine::Prefs::LoadOutcome::Loaded);
            EXPECT_EQ(again.GetInt("has_coin"), 777);
        }
    }
}

TEST(Prefs, AStoreThatCannotBeReadIsLeftAloneAndNeverSavedOver) {
    TempDir dir;
    // A folder where the file belongs.
    std::filesystem::create_directories(dir / "prefs.json" / "x");
    {
        LogCapture log;
        engine::Prefs prefs(dir.path());
        // Unlike Reset, this outcome sets nothing aside, and it bars saving, since what stands at
        // the path could not be looked at.
        EXPECT_EQ(prefs.Outcome(), engine::Prefs::LoadOutcome::Unreadable);
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find((dir / "prefs.json").string()), std::string::npos);
        prefs.SetInt("k", 1);
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(prefs.LastSaveFailed());
        EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.json" / "x"));
        EXPECT_TRUE(CorruptFiles(dir).empty());
    }

    // A file without read permission (for an unprivileged user).
    TempDir locked;
    const std::string stored = R"({"int": {"has_coin": 9000}, "string": {}})";
    WriteFile(locked / "prefs.json", stored);
    // With no permission bits even the owner cannot open the file, so handing it to the child's
    // user below does not make it readable. Root would get past this, which is why the check runs
    // in the child.
    std::filesystem::permissions(locked / "prefs.json", std::filesystem::perms(0000));
    ASSERT_TRUE(storage_test::HandToUnprivilegedUser(locked.path()));
    ASSERT_TRUE(storage_test::HandToUnprivilegedUser(locked / "prefs.json"));
    EXPECT_TRUE(RunWithFilePermissions([&] {
        LogCapture log;
        engine::Prefs prefs(locked.path());
        bool ok = Check(prefs.Outcome() == engine::Prefs::LoadOutcome::Unreadable, "unreadable");
        // Check stands to the left of && so that it still runs, and prints, after an earlier
        // failure.
        ok = Check(log.warnings().size() == 1, "told once") && ok;
        prefs.SetInt("has_coin", 1);
        return Check(!prefs.Save(), "not saved over") && ok;
    }));
    // Readable again, so that the parent can compare the content. ReadFile gives nullopt for a
    // file it cannot open, which would fail the comparison.
    std::filesystem::permissions(locked / "prefs.json", std::filesystem::perms(0644));
    EXPECT_EQ(ReadFile(locked / "prefs.json"), stored);
}

TEST(Prefs, EveryUnusableFileKeepsItsOwnCopy) {
    TempDir dir;
    // Each constructor moves the current file aside, which frees the path for the next one. The
    // three loads can easily fall within one second, so the copies must get distinct names even
    // then.
    WriteFile(dir / "prefs.json", "first");
    engine::Prefs first(dir.path());
    WriteFile(dir / "prefs.json", "second");
    engine::Prefs second(dir.path());
    WriteFile(dir / "prefs.json", "third");
    engine::Prefs third(dir.path());

    std::vector<std::string> contents;
    for (const std::string& name : CorruptFiles(dir)) {
        EXPECT_TRUE(std::regex_match(name, kCorruptName)) << name;
        contents.push_back(*ReadFile(dir / name));
    }
    // Directory order is unspecified, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(Prefs, ALeftoverTemporaryFileIsRemovedAndIgnored) {
    TempDir dir;
    WriteFile(dir / "prefs.json", R"({"int": {"k": 1}, "string": {}})");
    // The leftovers carry 2 and 3 where the real file has 1, so the value read tells which file
    // was used. They cover both the bare temporary name and one with a suffix.
    WriteFile(dir / "prefs.json.tmp", R"({"int": {"k": 2)");
    WriteFile(dir / "prefs.json.tmp.a1B2c3", R"({"int": {"k": 3)");
    LogCapture log;
    engine::Prefs prefs(dir.path());
    EXPECT_EQ(prefs.GetInt("k"), 1);
    // Loading alone cleans up; no Save() has been called.
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(log.HasLineWith({"prefs.json.tmp"}));
    // The clean-up is logged but raises no warning.
    EXPECT_TRUE(log.warnings().empty());
}

TEST(Prefs, AFolderInTheWayOfTheTemporaryFileIsWorkedAround) {
    TempDir dir;
    // With something inside, the folder cannot be taken away by a plain remove, so saving has to
    // succeed with it still in place.
    std::filesystem::create_directories(dir / "prefs.json.tmp" / "inside");
    {
        engine::Prefs prefs(dir.path());
        prefs.SetInt("k", 1);
        ASSERT_TRUE(prefs.Save());
        // The second save must also replace a prefs.json that already exists.
        prefs.SetInt("k", 2);
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(engine::Prefs(dir.path()).GetInt("k"), 2);
    std::vector<std::string> names = FileNames(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.tmp"}));
}

TEST(Prefs, AFailedSaveIsToldOnceUntilSavingWorksAgain) {
    TempDir dir;
    // A plain file where the data folder belongs makes saving fail for root too, so no child
    // process is needed here.
    WriteFile(dir / "file", "not a folder");
    LogCapture log;
    engine::Prefs prefs(dir / "file");
    prefs.SetInt("k", 1);
    EXPECT_FALSE(prefs.Save());
    // Fails again without a second warning: the count below is still 1.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.LastSaveFailed());
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find((dir / "file" / "prefs.json").string()), std::string::npos);

    std::filesystem::remove(dir / "file");
    // The same store recovers once the obstacle is gone, creating the folder on the way.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.LastSaveFailed());
    EXPECT_EQ(log.warnings().size(), 2u);  // "saved again"
    // The successful save turned this path into a folder with a file in it, hence remove_all.
    std::filesystem::remove_all(dir / "file");
    WriteFile(dir / "file", "not a folder");
    EXPECT_FALSE(prefs.Save());
    // The successful save in between ended the silence, so this new failure is told again.
    EXPECT_EQ(log.warnings().size(), 3u);
}

TEST(Prefs, SaveReportsAFolderThatCannotBeCreated) {
    TempDir dir;
    WriteFile(dir / "file", "not a folder");
    LogCapture log;
    engine::Prefs prefs(dir / "file");
    prefs.SetInt("k", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(log.lines().empty());
    // The file in the way must not be replaced by a folder.
    EXPECT_EQ(ReadFile(dir / "file"), "not a folder");
}

TEST(Prefs, SaveIntoAReadOnlyFolderFailsAndKeepsThePreviousStore) {
    TempDir dir;
    {
        engine::Prefs prefs(dir.path());
        prefs.SetInt("k", 1);
        ASSERT_TRUE(prefs.Save());
    }
    const std::string before = *ReadFile(dir / "prefs.json");
    // Mode 0555 still lets the child enter the folder and read the store, but not create or rename
    // anything in it.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));

    EXPECT_TRUE(RunWithFilePermissions([&] {
        LogCapture log;
        engine::Prefs prefs(dir.path());
        bool ok = Check(prefs.GetInt("k") == 1, "loaded");
        prefs.SetInt("k", 2);
        ok = Check(!prefs.Save(), "save refused") && ok;
        ok = Check(log.HasLineWith({"prefs.json"}), "logged") && ok;
        return Check(ReadFile(dir / "prefs.json") == before, "file unchanged") && ok;
    }));
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    // The refused save may leave neither a temporary file nor a set-aside copy.
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
}

TEST(Prefs, AnUnusableFileThatCannotBeMovedIsNeverSavedOver) {
    TempDir dir;
    // Cut off in the middle, so it cannot be loaded and would normally be moved aside.
    const std::string garbage = "{\"int\": {\"has_coin\": 9000, \"skin_caps\": ";
    WriteFile(dir / "prefs.json", garbage);
    // The child closes and reopens the folder itself, and changing a mode takes ownership (or
    // root).
    ASSERT_TRUE(storage_test::HandToUnprivilegedUser(dir.path()));

    EXPECT_TRUE(RunWithFilePermissions([&] {
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
        LogCapture log;
        engine::Prefs prefs(dir.path());
        bool ok = Check(!prefs.HasKey("has_coin"), "starts empty");
        ok = Check(log.HasLineWith({"prefs.json", "cannot be moved"}), "logged") && ok;
        prefs.SetInt("has_coin", 1);
        // The original still stands at the store's path, so writing there would destroy the only
        // copy.
        ok = Check(!prefs.Save(), "save refused") && ok;
        ok = Check(ReadFile(dir / "prefs.json") == garbage, "file unchanged") && ok;

        // Once the folder is writable again, the same store moves the original aside first.
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
        return Check(prefs.Save(), "saved once writable") && ok;
    }));

    // The child changed only the disk and its own memory, so the parent checks the result from the
    // files.
    const std::vector<std::string> moved = CorruptFiles(dir);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadFile(dir / moved[0]), garbage);
    EXPECT_EQ(engine::Prefs(dir.path()).GetInt("has_coin"), 1);
}

TEST(Prefs, TextThatIsNotUtf8IsStoredRepairedSoSavingStillWorks) {
    TempDir dir;
    LogCapture log;
    engine::Prefs prefs(dir.path());
    // FF cannot occur in UTF-8 and is replaced by EF BF BD, the encoding of U+FFFD. In the key
    // below, C3 announces a second byte that "k" is not.
    prefs.SetString("k", "ok\xff!");
    prefs.SetInt("bad\xc3key", 4);
    EXPECT_EQ(prefs.GetString("k"), "ok\xef\xbf\xbd!");
    // The lookup uses the original bytes, so getters must repair a key in the same way as setters;
    // otherwise the entry could not be found under the name it was stored with.
    EXPECT_EQ(prefs.GetInt("bad\xc3key"), 4);
    EXPECT_TRUE(log.HasLineWith({"UTF-8"}));
    ASSERT_TRUE(prefs.Save());

    engine::Prefs loaded(dir.path());
    EXPECT_EQ(loaded.GetString("k"), "ok\xef\xbf\xbd!");
    EXPECT_EQ(loaded.GetInt("bad\xc3key"), 4);
    EXPECT_TRUE(CorruptFiles(dir).empty());
}

TEST(Prefs, AMemoryStoreWritesNothing) {
    engine::Prefs prefs;
    prefs.SetInt("k", 1);
    EXPECT_TRUE(prefs.FilePath().empty());
    // Succeeds although there is no file, so callers need no special path for a memory store.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.GetInt("k"), 1);
}

// Stores fourteen values a frame, each followed by a Save(), as the game's accessors do, and
// notes what the file held right after.
class FrameSaver : public engine::Component {
public:
    // Doubles as the value stored, so a number found on disk tells which frame wrote it.
    int frame = 0;
    std::string fileDuringFrame;
    // Borrowed: it must be set before the first frame, since OnUpdate dereferences it, and must
    // outlive the component.
    const std::filesystem::path* file = nullptr;

protected:
    void OnUpdate() override {
        ++frame;
        engine::Prefs& prefs = engine::Prefs::Global();
        for (const char* key : {"k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10",
                                "k11", "k12", "k13"}) {
            prefs.SetInt(key, frame);
            prefs.Save();
        }
        // A file that does not exist yet reads as "", which is what the first frame is expected to
        // see.
        fileDuringFrame = ReadFile(*file).value_or("");
    }
};

TEST(Prefs, TheSavesOfOneFrameAreOneWriteAtItsEnd) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.json";
    {
        // Declared before the host, so the host is destroyed first and never outlives the store it
        // was given.
        engine::Prefs prefs(dir.path());
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.prefs = &prefs; });
        engine::HeadlessHost host;
        FrameSaver& saver = host.GetEngine().CreateObject("saver").AddComponent<FrameSaver>();
        saver.file = &file;

        host.RunFrame();
        // Fourteen Save() calls have been made by then, yet there is no file until the frame ends.
        EXPECT_EQ(saver.fileDuringFrame, "");
        EXPECT_EQ(prefs.WriteCount(), 1u);
        EXPECT_FALSE(prefs.SavePending());
        // On disk, whole, once the frame has ended.
        EXPECT_EQ(engine::Prefs(dir.path()).GetInt("k13"), 1);
        EXPECT_EQ(engine::Prefs(dir.path()).GetInt("k0"), 1);

        host.RunFrame();
        EXPECT_EQ(engine::Prefs(dir.path()).GetInt("k13"), 2);
        // During the second frame the file still holds the value of the first; the 2 arrives only
        // at the end.
        EXPECT_NE(saver.fileDuringFrame.find("\"k13\": 1"), std::string::npos)
            << saver.fileDuringFrame;
        EXPECT_EQ(prefs.WriteCount(), 2u);

        // A frame that stores nothing writes nothing.
        saver.SetEnabled(false);
        host.RunFrames(3);
        EXPECT_EQ(prefs.WriteCount(), 2u);

        // Outside a frame a Save() writes at once; an explicit batch writes at its end.
        prefs.SetInt("outside", 1);
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(prefs.WriteCount(), 3u);
        {
            // The batch needs a name: an unnamed temporary would end at the semicolon instead of
            // at the closing brace.
            const engine::Prefs::Batch outer(prefs);
            {
                const engine::Prefs::Batch inner(prefs);
                prefs.SetInt("batched", 1);
                // True here means accepted, not written; the write is still to come.
                EXPECT_TRUE(prefs.Save());
            }
            // Batches nest. The inner one has ended, but only the end of the outermost one writes,
            // which takes the count from 3 to 4.
            EXPECT_TRUE(prefs.SavePending());
            EXPECT_EQ(prefs.WriteCount(), 3u);
        }
        EXPECT_EQ(prefs.WriteCount(), 4u);
        EXPECT_EQ(engine::Prefs(dir.path()).GetInt("batched"), 1);

        // A store that goes away inside a batch still writes what was saved.
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.prefs = nullptr; });
    }
    {
        engine::Prefs prefs(dir.path());
        // No matching end follows: the destructor has to carry out the pending write.
        prefs.BeginBatch();
        prefs.SetInt("last", 9);
        prefs.Save();
    }
    EXPECT_EQ(engine::Prefs(dir.path()).GetInt("last"), 9);
}

TEST(Prefs, GlobalIsTheInstalledStoreOrAMemoryStore) {
    // Expects no store to be installed at this point. The reference is kept so that the address
    // can be compared later.
    engine::Prefs& fallback = engine::Prefs::Global();
    fallback.SetInt("global_test_key", 11);
    EXPECT_TRUE(fallback.FilePath().empty());

    TempDir dir;
    engine::Prefs installed(dir.path());
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.prefs = &installed; });
    EXPECT_EQ(&engine::Prefs::Global(), &installed);
    // Installing a store replaces the memory store; it does not take over its entries.
    EXPECT_FALSE(engine::Prefs::Global().HasKey("global_test_key"));

    // Uninstalled before `installed` goes out of scope, so that Global() cannot refer to a
    // destroyed store.
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.prefs = nullptr; });
    EXPECT_EQ(&engine::Prefs::Global(), &fallback);
    // The memory store was kept, with its content, while the other one was installed.
    EXPECT_EQ(engine::Prefs::Global().GetInt("global_test_key"), 11);
    // This store outlives the test, so the key is removed to keep it from showing up in other
    // tests of the same process.
    fallback.DeleteKey("global_test_key");
}

}  // namespace
