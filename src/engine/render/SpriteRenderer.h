#pragma once
// Draws a sprite in the 3D scene as a quad around the sprite's pivot, tinted by `color`. Sprites
// draw after the 3D geometry of a camera, in ascending `sortingOrder`. Sliced and tiled drawing
// use the drawn size setting `Size()` (world units) instead of the sprite's own size.

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer final : public Renderer {
public:
    enum class DrawMode { Simple, Sliced, Tiled };

    SpriteRenderer() : Renderer(Kind::Sprite) {}
    explicit SpriteRenderer(std::shared_ptr<const engine::Sprite> sprite) : Renderer(Kind::Sprite) {
        SetSprite(std::move(sprite));
    }
    SpriteRenderer(const SpriteRenderer&) = default;

    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    int sortingOrder = 0;

    const std::shared_ptr<const engine::Sprite>& GetSprite() const { return sprite_; }
    // The drawn size starts as the first sprite's own size unless it was set before.
    void SetSprite(std::shared_ptr<const engine::Sprite> sprite);
    // The drawn size setting, in world units before the node's scale.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) {
        size_ = size;
        sizeSet_ = true;
    }
    // The size of the drawn quad before the node's scale: the sprite's own size when simple,
    // the drawn size setting when sliced or tiled.
    Vec2 DrawnSize() const;

    // The quad around the pivot, mirrored by the flips; flat in z.
    engine::Bounds LocalBounds() const override;
    bool HasGeometry() const override { return sprite_ != nullptr; }

private:
    std::shared_ptr<const engine::Sprite> sprite_;
    Vec2 size_;
    bool sizeSet_ = false;
};

}  // namespace engine
