// A minimal OpenEXR writer: one part, scanline blocks of one line each, no compression, half
// floats. Layout: magic and version, the header attributes (each name, type, byte size and
// value; the list ends with an empty name), the offset table (one 64-bit file offset per line)
// and the lines (y, byte size, then each channel's values for the whole line, channels in
// alphabetical order). Every number is little-endian.

#include <bit>
#include <cstring>
#include <string_view>

#include "engine/core/BitCast.h"
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

constexpr uint32_t kMagic = 20000630;  // 0x762f3101 in the file's byte order
constexpr uint32_t kVersion = 2;       // single-part scanline, no flags
constexpr int32_t kHalf = 1;           // channel pixel type
constexpr uint8_t kNoCompression = 0;
constexpr uint8_t kIncreasingY = 0;

// Half precision with rounding to nearest even; values beyond the range become infinity.
uint16_t ToHalf(float value) {
    const uint32_t x = engine::BitCast<uint32_t>(value);
    const uint32_t sign = (x >> 16) & 0x8000u;
    uint32_t mantissa = x & 0x7FFFFFu;
    const int32_t exponent = static_cast<int32_t>((x >> 23) & 0xFFu);
    if (exponent == 0xFF) return static_cast<uint16_t>(sign | 0x7C00u | (mantissa ? 0x200u : 0));
    const int32_t e = exponent - 127 + 15;
    if (e >= 0x1F) return static_cast<uint16_t>(sign | 0x7C00u);
    if (e <= 0) {
        if (e < -10) return static_cast<uint16_t>(sign);
        mantissa |= 0x800000u;
        const uint32_t shift = static_cast<uint32_t>(14 - e);
        uint32_t half = mantissa >> shift;
        const uint32_t rest = mantissa & ((1u << shift) - 1), middle = 1u << (shift - 1);
        if (rest > middle || (rest == middle && (half & 1u))) ++half;
        return static_cast<uint16_t>(sign | half);
    }
    uint32_t half = (static_cast<uint32_t>(e) << 10) | (mantissa >> 13);
    const uint32_t rest = mantissa & 0x1FFFu;
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1u))) ++half;  // may carry into the exponent
    return static_cast<uint16_t>(sign | half);
}

class Writer {
public:
    std::vector<uint8_t> bytes;

    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { Little(v, 2); }
    void I32(int32_t v) { Little(static_cast<uint32_t>(v), 4); }
    void U32(uint32_t v) { Little(v, 4); }
    void U64(uint64_t v) { Little(v, 8); }
    void F32(float v) { U32(engine::BitCast<uint32_t>(v)); }
    void Text(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        U8(0);
    }
    void Attribute(std::string_view name, std::string_view type, int32_t size) {
        Text(name);
        Text(type);
        I32(size);
    }
    void PatchU64(size_t at, uint64_t v) {
        for (int i = 0; i < 8; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }

private:
    void Little(uint64_t v, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

}  // namespace

std::vector<uint8_t> EncodeToEXR(const Texture& texture) {
    if (!texture.Paint()) return {};
    // Alphabetical, as the format requires; each is the byte offset within an RGBA pixel.
    constexpr std::pair<char, int> kWithAlpha[] = {{'A', 3}, {'B', 2}, {'G', 1}, {'R', 0}};
    const bool alpha = texture.format == TextureFormat::RGBA32;
    const std::span<const std::pair<char, int>> channels(alpha ? kWithAlpha : kWithAlpha + 1,
                                                         alpha ? 4 : 3);
    const size_t width = static_cast<size_t>(texture.width);
    const size_t lineBytes = channels.size() * width * 2;
    if (lineBytes > static_cast<size_t>(INT32_MAX)) return {};

    Writer w;
    w.bytes.reserve(400 + static_cast<size_t>(texture.height) * (16 + lineBytes));
    w.U32(kMagic);
    w.U32(kVersion);

    w.Attribute("channels", "chlist", static_cast<int32_t>(channels.size() * 18 + 1));
    for (const auto& [name, offset] : channels) {
        w.U8(static_cast<uint8_t>(name));
        w.U8(0);
        w.I32(kHalf);
        w.U8(0);  // pLinear
        w.U8(0);  // reserved
        w.U8(0);
        w.U8(0);
        w.I32(1);  // x sampling
        w.I32(1);  // y sampling
    }
    w.U8(0);
    w.Attribute("compression", "compression", 1);
    w.U8(kNoCompression);
    for (std::string_view window : {"dataWindow", "displayWindow"}) {
        w.Attribute(window, "box2i", 16);
        w.I32(0);
        w.I32(0);
        w.I32(texture.width - 1);
        w.I32(texture.height - 1);
    }
    w.Attribute("lineOrder", "lineOrder", 1);
    w.U8(kIncreasingY);
    w.Attribute("pixelAspectRatio", "float", 4);
    w.F32(1.0f);
    w.Attribute("screenWindowCenter", "v2f", 8);
    w.F32(0.0f);
    w.F32(0.0f);
    w.Attribute("screenWindowWidth", "float", 4);
    w.F32(1.0f);
    w.U8(0);  // end of header

    const size_t table = w.bytes.size();
    for (int y = 0; y < texture.height; ++y) w.U64(0);
    for (int y = 0; y < texture.height; ++y) {
        w.PatchU64(table + static_cast<size_t>(y) * 8, w.bytes.size());
        w.I32(y);
        w.I32(static_cast<int32_t>(lineBytes));
        const uint8_t* row = texture.rgba.data() + static_cast<size_t>(y) * width * 4;
        for (const auto& [name, offset] : channels)
            for (size_t x = 0; x < width; ++x)
                w.U16(
                    ToHalf(static_cast<float>(row[x * 4 + static_cast<size_t>(offset)]) / 255.0f));
    }
    return std::move(w.bytes);
}

}  // namespace engine
