#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
std::atomic<uint64_t> gPaintCount{0};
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

std::shared_ptr<Texture> Texture::Painted(int width, int height, std::string name,
                                          PaintFunction paint, TextureFormat format) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = std::max(width, 0);
    t->height = std::max(height, 0);
    t->format = format;
    t->painter_ = std::move(paint);
    return t;
}

bool Texture::Paint() const {
    if (IsValid() || !painter_ || width <= 0 || height <= 0) return IsValid();
    std::vector<uint8_t> pixels = painter_();
    gPaintCount.fetch_add(1, std::memory_order_relaxed);
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        LogLine() << "texture " << name << ": painted " << pixels.size() << " bytes for " << width
                  << " x " << height << " pixels";
        pixels = Blank(width, height, format).rgba;
    }
    // Every painted texture is made by Painted, never as a const object, and only its pixels
    // change: a reader sees the same picture before and after.
    const_cast<Texture*>(this)->rgba = std::move(pixels);
    return true;
}

uint64_t Texture::PaintCount() {
    return gPaintCount.load(std::memory_order_relaxed);
}

bool Texture::IsValid() const {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    Paint();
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
    Paint();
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

SlicedGrid MakeSlicedGrid(const Sprite& sprite, Vec2 lo, Vec2 hi, Rect uv, float pixelsPerUnit) {
    const Vec2 size = hi - lo;
    float left = sprite.border.x / pixelsPerUnit, bottom = sprite.border.y / pixelsPerUnit;
    float right = sprite.border.z / pixelsPerUnit, top = sprite.border.w / pixelsPerUnit;
    if (left + right > size.x && left + right > 0) {
        const float k = size.x / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > size.y && bottom + top > 0) {
        const float k = size.y / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float tw = sprite.rect.width > 0 ? sprite.rect.width : 1;
    const float th = sprite.rect.height > 0 ? sprite.rect.height : 1;
    return {{lo.x, lo.x + left, hi.x - right, hi.x},
            {lo.y, lo.y + bottom, hi.y - top, hi.y},
            {uv.x, uv.x + uv.width * sprite.border.x / tw,
             uv.XMax() - uv.width * sprite.border.z / tw, uv.XMax()},
            {uv.y, uv.y + uv.height * sprite.border.y / th,
             uv.YMax() - uv.height * sprite.border.w / th, uv.YMax()}};
}

}  // namespace engine
