#include "engine/storage/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(JsonText, ANulOutsideAStringMakesTheTextInvalid) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {R"({"status":{}})", true},
        {"{\"status\":{}}\0 garbage ]]]"s, false},
        {"{\"status\":{}}\0"s, false},
        {"\0{\"status\":{}}"s, false},
        {"{\"status\":\0{}}"s, false},
        // An escaped NUL inside a string is a character like any other.
        {R"({"status":{"a":"x\u0000y"}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(!engine::ParseJsonLimited(c.text).is_discarded(), c.valid);
        EXPECT_EQ(engine::JsonHasNulOutsideStrings(c.text), !c.valid);
    }
    // A raw NUL inside a string is no NUL outside one (the parser refuses it as a control
    // character of its own accord).
    EXPECT_FALSE(engine::JsonHasNulOutsideStrings("[\"a\0b\"]"s));
    EXPECT_TRUE(engine::ParseJsonLimited("[\"a\0b\"]"s).is_discarded());
}

TEST(JsonText, MendsOnlyTheTokensTheParserCannotHold) {
    struct Case {
        const char* text;
        const char* mended;  // nullptr: left as it is
        int hugeNumbers;
        int loneSurrogates;
    };
    const Case cases[] = {
        {R"({"a": 1e400})", R"({"a": null})", 1, 0},
        {R"([-1e400, 1E+999, 0.5e-999, 1e308])", R"([null, null, 0.5e-999, 1e308])", 2, 0},
        {R"(["\uD800"])", R"(["\uFFFD"])", 0, 1},
        {R"(["\uDC00x"])", R"(["\uFFFDx"])", 0, 1},
        {R"(["\uD800\u0041"])", R"(["\uFFFD\u0041"])", 0, 1},
        {R"(["\ud800\ud800\udc00"])", R"(["\uFFFD\ud800\udc00"])", 0, 1},
        {R"(["\uDD1E\uD834"])", R"(["\uFFFD\uFFFD"])", 0, 2},
        {R"({"\uDBFF": 1e999})", R"({"\uFFFD": null})", 1, 1},
        // Left alone: good pairs, numbers in range, numbers inside strings, escaped backslashes
        // before a "u", and malformed text, which is for the parser to refuse.
        {R"(["\uD834\uDD1E", 1e300, -0, "1e400", "\\uD800"])", nullptr, 0, 0},
        {R"([1e400e, 01e999, 1e, "\uD8"])", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::JsonMendCounts counts;
        const auto mended = engine::MendJsonTokens(c.text, counts);
        if (c.mended == nullptr) {
            EXPECT_FALSE(mended) << *mended;
        } else {
            ASSERT_TRUE(mended);
            EXPECT_EQ(*mended, c.mended);
            EXPECT_FALSE(engine::ParseJsonLimited(*mended).is_discarded());
        }
        EXPECT_EQ(counts.hugeNumbers, c.hugeNumbers);
        EXPECT_EQ(counts.loneSurrogates, c.loneSurrogates);
    }
    // 400 digits with no exponent overflow as well.
    engine::JsonMendCounts counts;
    EXPECT_EQ(engine::MendJsonTokens("[" + std::string(400, '7') + "]", counts), "[null]");
}

}  // namespace
