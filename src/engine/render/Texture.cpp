#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color, std::string name) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    t->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < t->rgba.size(); i += 4) {
        t->rgba[i] = ToByte(color.r);
        t->rgba[i + 1] = ToByte(color.g);
        t->rgba[i + 2] = ToByte(color.b);
        t->rgba[i + 3] = ToByte(color.a);
    }
    return t;
}

Texture Texture::Blank(int width, int height, TextureFormat format) {
    Texture t;
    t.width = std::max(width, 0);
    t.height = std::max(height, 0);
    t.format = format;
    t.rgba.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
    if (format == TextureFormat::RGB24)
        for (size_t i = 3; i < t.rgba.size(); i += 4) t.rgba[i] = 255;
    return t;
}

bool Texture::IsValid() const {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (i + 3 >= rgba.size()) return;
    rgba[i] = ToByte(color.r);
    rgba[i + 1] = ToByte(color.g);
    rgba[i + 2] = ToByte(color.b);
    rgba[i + 3] = format == TextureFormat::RGB24 ? 255 : ToByte(color.a);
    key.Touch();
}

Color Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (i + 3 >= rgba.size()) return Color::Clear();
    return Color::Rgb8(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture,
                                            float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->name = texture->name;
    s->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    s->pixelsPerUnit = pixelsPerUnit;
    s->texture = std::move(texture);
    return s;
}

}  // namespace engine
