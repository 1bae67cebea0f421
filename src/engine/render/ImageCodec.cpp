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

// stb counts bytes per row in an int.
bool Encodable(const Texture& t) {
    return t.IsValid() && t.width <= INT_MAX / 4;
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
