/*
 * Walks a UTF-8 string one code point at a time and accepts it only if each one belongs to a fixed
 * set. IsOnlyAlphanumeric holds the byte index, Next moves it past a sequence once that sequence
 * has passed its checks, and Allowed judges the decoded value. The first malformed sequence or
 * refused code point ends the walk with false.
 */
#include "util/StringExtentions.h"

#include <cstdint>

namespace {

// Decodes one UTF-8 code point; false on a malformed sequence.
bool Next(std::string_view s, size_t& i, uint32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t c = b(i);
    int len;
    if (c < 0x80) {
        cp = c;
        len = 1;
    } else if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        len = 2;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        len = 3;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        len = 4;
    } else {
        return false;
    }
    // Tested before the continuation bytes are read, so a sequence cut short by the end of the
    // string is refused and not read past it.
    if (i + static_cast<size_t>(len) > s.size()) return false;
    for (int k = 1; k < len; ++k) {
        const uint8_t cc = b(i + static_cast<size_t>(k));
        if ((cc & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Indexed by sequence length, this refuses overlong forms: C1 81 decodes to 0x41, below the
    // 0x80 that a two-byte sequence must reach.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(len);
    return true;
}

// White space as regular expressions define \s: the ASCII controls \t \n \v \f \r, U+0085, and
// every space, line and paragraph separator.
bool IsWhiteSpace(uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

bool Allowed(uint32_t cp) {
    if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9'))
        return true;
    if ((cp >= 0x21 && cp <= 0x2F) || (cp >= 0x3A && cp <= 0x40) || (cp >= 0x7B && cp <= 0x7E))
        return true;
    if (cp == '\'' || cp == '-' || cp == '`') return true;
    return IsWhiteSpace(cp);
}

}  // namespace

bool StringExtentions::IsOnlyAlphanumeric(std::string_view str) {
    if (str.empty()) return false;
    size_t i = 0;
    while (i < str.size()) {
        uint32_t cp = 0;
        if (!Next(str, i, cp) || !Allowed(cp)) return false;
    }
    return true;
}
