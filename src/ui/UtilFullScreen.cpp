/*
 * Sets a node's local scale so that its own size spans the main camera's view. The two components
 * differ only in where they read that size. The scale is replaced, not multiplied, so repeating
 * the call gives the same result while the camera and size are unchanged.
 */
#include "ui/UtilFullScreen.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace PaxLib {

void FitToMainCamera(engine::Node& node, engine::Vec2 ownSize, kFitType fit) {
    if (fit == kFitType::None) return;
    const engine::Camera* cam = engine::Camera::Main();
    if (cam == nullptr || ownSize.x <= 0 || ownSize.y <= 0) return;
    const float s = cam->orthographicSize;
    // orthographicSize is half the view's height. With 5 and an aspect of 0.5 the view is 5 by 10;
    // an object of 2 by 5 gets h = 2.5 and v = 2, and Both takes 2.5 to leave no gap.
    const float h = 2 * s * cam->Aspect() / ownSize.x;
    const float v = 2 * s / ownSize.y;
    const float k =
        fit == kFitType::Horizontal ? h : (fit == kFitType::Vertical ? v : std::max(h, v));
    const engine::Vec3 scale = node.LocalScale();
    node.SetLocalScale({k, k, scale.z});
}

void UtilFullScreenMesh::FillScreen() {
    const auto* r = GetComponent<engine::MeshRenderer>();
    if (r == nullptr || !r->SharedMesh()) return;
    const engine::Vec3 size = r->SharedMesh()->Bounds().Size();
    FitToMainCamera(GetNode(), {size.x, size.y}, _mFitType);
}

void UtilFullScreenSprite::FillScreen() {
    const auto* r = GetComponent<engine::SpriteRenderer>();
    if (r == nullptr || !r->GetSprite()) return;
    const engine::Sprite& sprite = *r->GetSprite();
    FitToMainCamera(
        GetNode(),
        {sprite.rect.width / sprite.pixelsPerUnit, sprite.rect.height / sprite.pixelsPerUnit},
        _mFitType);
}

}  // namespace PaxLib
