/*
 * Checks Color::ParseHtml on the hex forms it accepts, with three, four, six or eight digits, and
 * on text for which it must return an empty optional.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <optional>

using engine::Color;

TEST(Color, ParsesTheFourHtmlForms) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Short forms double each digit, so the 8 in #f808 is 0x88, or 136 of 255. Without alpha
    // digits, alpha is 1.
    const Case cases[] = {
        {"#F00", {1, 0, 0, 1}},
        {"#f808", {1, 136 / 255.0f, 0, 136 / 255.0f}},
        {"#3B6EA5", {59 / 255.0f, 110 / 255.0f, 165 / 255.0f, 1}},
        {"#FF000080", {1, 0, 0, 128 / 255.0f}},
        {"#00000000", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::optional<Color> parsed = Color::ParseHtml(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_FLOAT_EQ(parsed->r, c.expected.r) << c.text;
        EXPECT_FLOAT_EQ(parsed->g, c.expected.g) << c.text;
        EXPECT_FLOAT_EQ(parsed->b, c.expected.b) << c.text;
        EXPECT_FLOAT_EQ(parsed->a, c.expected.a) << c.text;
    }
}

TEST(Color, RejectsTextThatIsNoHtmlColour) {
    // Wrong digit counts, a missing # and, at the right length, a character that is no hex digit.
    for (const char* text :
         {"", "#", "F00", "#12", "#12345", "#1234567", "#GG0000", "#FF 000", "red", "#FF0000800"}) {
        EXPECT_FALSE(Color::ParseHtml(text).has_value()) << '"' << text << '"';
    }
}
