#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <climits>

// The stb implementations live in this file only, with internal linkage, so that another part
// of the program may include the same headers without clashing symbols.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

namespace engine {
namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The pixels as 3 or 4 bytes each, as the encoders take them.
std::vector<uint8_t> PackedPixels(const Texture& t, int channels) {
    if (channels == 4) return t.rgba;
    std::vector<uint8_t> rgb;
    rgb.reserve(t.rgba.size() / 4 * 3);
    for (size_t i = 0; i < t.rgba.size(); i += 4)
        rgb.insert(rgb.end(), {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2]});
    return rgb;
}

// stb counts bytes per row in an int. A painted texture is painted first.
bool Encodable(const Texture& t) {
    return t.Paint() && t.width <= INT_MAX / 4;
}

}  // namespace

std::vector<uint8_t> EncodeToPNG(const Texture& texture) {
    if (!Encodable(texture)) return {};
    const int channels = texture.format == TextureFormat::RGB24 ? 3 : 4;
    const std::vector<uint8_t> pixels = PackedPixels(texture, channels);
    std::vector<uint8_t> out;
    if (stbi_write_png_to_func(AppendBytes, &out, texture.width, texture.height, channels,
                               pixels.data(), texture.width * channels) == 0)
        return {};
    return out;
}

std::vector<uint8_t> EncodeToJPG(const Texture& texture, int quality) {
    if (!Encodable(texture)) return {};
    std::vector<uint8_t> out;
    if (stbi_write_jpg_to_func(AppendBytes, &out, texture.width, texture.height, 4,
                               texture.rgba.data(), std::clamp(quality, 1, 100)) == 0)
        return {};
    return out;
}

std::vector<uint8_t> EncodeToICO(std::span<const Texture> pictures) {
    if (pictures.empty() || pictures.size() > 0xFFFF) return {};
    std::vector<std::vector<uint8_t>> pngs;
    for (const Texture& t : pictures) {
        if (!t.Paint() || t.width > 256 || t.height > 256) return {};
        pngs.push_back(EncodeToPNG(t));
        if (pngs.back().empty()) return {};
    }
    std::vector<uint8_t> out;
    auto u16 = [&](size_t v) {
        out.insert(out.end(), {uint8_t(v & 0xFF), uint8_t(v >> 8 & 0xFF)});
    };
    auto u32 = [&](size_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16 & 0xFFFF);
    };
    // The directory: reserved, type 1 (icon), the count; then 16 bytes a picture.
    u16(0);
    u16(1);
    u16(pictures.size());
    size_t offset = 6 + 16 * pictures.size();
    for (size_t i = 0; i < pictures.size(); ++i) {
        // 256 is written as 0; no palette; one plane of 32 bits a pixel.
        out.push_back(static_cast<uint8_t>(pictures[i].width & 0xFF));
        out.push_back(static_cast<uint8_t>(pictures[i].height & 0xFF));
        out.push_back(0);
        out.push_back(0);
        u16(1);
        u16(32);
        u32(pngs[i].size());
        u32(offset);
        offset += pngs[i].size();
    }
    for (const std::vector<uint8_t>& png : pngs) out.insert(out.end(), png.begin(), png.end());
    return out;
}

std::optional<Texture> DecodeImage(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (pixels == nullptr) return std::nullopt;
    Texture t;
    t.width = width;
    t.height = height;
    t.format = (channels == 2 || channels == 4) ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    t.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return t;
}

}  // namespace engine
