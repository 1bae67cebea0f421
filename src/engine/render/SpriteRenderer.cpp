/*
 * Chooses the size a sprite is drawn at and derives its flat local box from that size, the pivot
 * and the flips.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

void SpriteRenderer::SetSprite(std::shared_ptr<const engine::Sprite> sprite) {
    sprite_ = std::move(sprite);
    // The first non-null sprite supplies size_ unless it is already set; later sprites leave it
    // alone.
    if (!sizeSet_ && sprite_) {
        size_ = sprite_->WorldSize();
        sizeSet_ = true;
    }
}

Vec2 SpriteRenderer::DrawnSize() const {
    if (drawMode != DrawMode::Simple) return size_;
    return sprite_ ? sprite_->WorldSize() : Vec2{};
}

engine::Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite_) return {};
    const Vec2 size = DrawnSize();
    // Flipping mirrors the quad about the pivot.
    const float px = flipX ? 1 - sprite_->pivot.x : sprite_->pivot.x;
    const float py = flipY ? 1 - sprite_->pivot.y : sprite_->pivot.y;
    // Width 2 with pivot 0.25 spans x from -0.5 to 1.5, and flipped from -1.5 to 0.5.
    const Vec3 lo{-px * size.x, -py * size.y, 0};
    const Vec3 hi{(1 - px) * size.x, (1 - py) * size.y, 0};
    return engine::Bounds::FromMinMax(Vec3::Min(lo, hi), Vec3::Max(lo, hi));
}

}  // namespace engine
