#pragma once
// Colour conversions of the in-house library.

#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace PaxLib {

struct UtilColor {
    // From 0-255 channels, opaque.
    static engine::Color ConvertRgb(float r, float g, float b) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    }
    static engine::Color ConvertRgbVector(engine::Vec3 v) { return ConvertRgb(v.x, v.y, v.z); }
    // An HTML colour ("#" and 3, 4, 6 or 8 hex digits); opaque white when it does not parse.
    static engine::Color HexColor(std::string_view hexColorWithSharp) {
        return engine::Color::ParseHtml(hexColorWithSharp).value_or(engine::Color::White());
    }
};

}  // namespace PaxLib
