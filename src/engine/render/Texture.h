#pragma once
// Images on the CPU side: a texture is RGBA8 pixels; a sprite is a rectangle of a texture with a
// pivot, drawn at a number of pixels per world unit. Both are shared, immutable once built. A
// render texture is a texture whose pixels only a camera draws, on the GPU. A painted texture
// knows its size at once and makes its pixels when they are first needed.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"
#include "engine/render/ResourceKey.h"

namespace engine {

// Whether a texture's alpha channel is part of the picture. Pixels are stored as RGBA8 either way;
// an RGB24 texture keeps its alpha bytes at 255 and is encoded without them.
enum class TextureFormat { RGBA32, RGB24 };

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows from the top
    TextureFormat format = TextureFormat::RGBA32;
    // Set by RenderTexture: the pixels live on the GPU, `rgba` stays empty.
    bool renderTarget = false;
    // The pixels are for the GPU only, and nothing on the CPU reads them once they are there: a
    // drawing host frees `rgba` after uploading it and keeps drawing its copy until the key
    // changes. Whoever changes such a texture writes a whole `rgba` again and calls key.Touch().
    bool gpuOnly = false;
    // The identity a drawing host uploads the pixels under. SetPixel counts a change; code that
    // writes `rgba` directly after the texture was first drawn calls key.Touch().
    ResourceKey key;

    static std::shared_ptr<Texture> Solid(int width, int height, Color color,
                                          std::string name = "solid");
    // What a painted texture's pixels come from: width * height RGBA pixels, rows from the top.
    using PaintFunction = std::function<std::vector<uint8_t>()>;
    // A texture of the given size whose pixels `paint` makes when they are first needed: when a
    // drawing host first draws it, or when code on the CPU first asks for them (Paint, PixelAt,
    // SetPixel, the image encoders). A host that never draws it never paints it. The painter
    // runs once while the pixels are there; it is kept, so that pixels given up after their
    // upload (gpuOnly) can be made again for a reader on the CPU or a GPU that lost its copy.
    // Painting is not a change: the key keeps its revision. Pixels of the wrong size are
    // replaced by a blank picture of the texture's size (and logged).
    static std::shared_ptr<Texture> Painted(int width, int height, std::string name,
                                            PaintFunction paint,
                                            TextureFormat format = TextureFormat::RGBA32);
    // Makes the pixels now if a painter is waiting for them; true when the pixels are there.
    // The texture's owner shares it as const, and painting is part of reading it, so this is
    // const; the painter is called on the thread that reads.
    bool Paint() const;
    // Whether the pixels come from a painter (and may be absent until asked for).
    bool HasPainter() const { return static_cast<bool>(painter_); }
    // How many paintings of painted textures this process has made so far, for diagnostics:
    // a host that draws nothing makes none.
    static uint64_t PaintCount();
    // A texture of the given size, every pixel transparent black.
    static Texture Blank(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    // Paints a painted texture first.
    Color PixelAt(int x, int y) const;
    // Outside the texture: nothing happens. Paints a painted texture first.
    void SetPixel(int x, int y, Color color);
    // True when the pixel buffer holds exactly width * height RGBA pixels of a non-empty image
    // (a painted texture's only once it is painted).
    bool IsValid() const;

private:
    PaintFunction painter_;
};

// What a camera draws into (Camera::targetTexture); show it in the UI with a RawImage whose
// texture is this one. Its size is the CPU side's; the drawing host keeps the pixels.
struct RenderTexture : Texture {
    RenderTexture() { renderTarget = true; }
    RenderTexture(int width_, int height_) {
        name = "RenderTexture";
        width = width_;
        height = height_;
        renderTarget = true;
    }
};

struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    Rect rect;               // in texture pixels, origin at the bottom left
    Vec2 pivot{0.5f, 0.5f};  // normalized within rect
    float pixelsPerUnit = 100;
    Vec4 border;  // left, bottom, right, top, in pixels (for sliced drawing)

    // The sprite's size in world units (rect size / pixels per unit).
    Vec2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture,
                                               float pixelsPerUnit = 100);
};

// The 3 x 3 patches of a sliced sprite drawn over [lo, hi]: the x and y edges of the patches and
// their texture coordinates. The borders keep their size (border pixels over `pixelsPerUnit`)
// and shrink evenly when the area is smaller than two of them; the middle stretches.
struct SlicedGrid {
    std::array<float, 4> xs, ys, us, vs;
};
SlicedGrid MakeSlicedGrid(const Sprite& sprite, Vec2 lo, Vec2 hi, Rect uv, float pixelsPerUnit);

}  // namespace engine
