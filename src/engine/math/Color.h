#pragma once
// An RGBA colour, each channel a float from 0 to 1.

#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // An HTML colour: "#" and 3, 4, 6 or 8 hexadecimal digits (RGB, RGBA, RRGGBB, RRGGBBAA);
    // forms without alpha are opaque. Nothing for any other text.
    static std::optional<Color> ParseHtml(std::string_view text);

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
