#include "engine/math/Color.h"

namespace engine {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::ParseHtml(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    for (const char c : digits) {
        if (HexDigit(c) < 0) return std::nullopt;
    }
    // Short forms repeat each digit: #f80 is #ff8800.
    const bool isShort = n <= 4;
    const auto channel = [&](size_t index) -> float {
        const int value = isShort
                              ? HexDigit(digits[index]) * 17
                              : HexDigit(digits[2 * index]) * 16 + HexDigit(digits[2 * index + 1]);
        return static_cast<float>(value) / 255.0f;
    };
    const bool hasAlpha = n == 4 || n == 8;
    return Color{channel(0), channel(1), channel(2), hasAlpha ? channel(3) : 1.0f};
}

}  // namespace engine
