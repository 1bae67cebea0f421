#pragma once
// A character-set test on player-facing strings.

#include <string_view>

struct StringExtentions {
    // True when the whole UTF-8 string is non-empty and made only of ASCII letters and digits,
    // the punctuation 0x21-0x2F, 0x3A-0x40, 0x60 and 0x7B-0x7E, and white space (ASCII and
    // Unicode). Everything else, invalid UTF-8 included, is refused.
    static bool IsOnlyAlphanumeric(std::string_view str);
};
