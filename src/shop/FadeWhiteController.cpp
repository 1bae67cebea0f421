/*
 * Both methods change only the alpha of the renderer's material, and do nothing on an object
 * without a renderer.
 */
#include "shop/FadeWhiteController.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenSystem.h"

void FadeWhiteController::Prepare() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (renderer == nullptr) return;
    auto material = renderer->GetMaterial();
    material->color = material->color.WithAlpha(1);
}

void FadeWhiteController::FadeOut(float duration) {
    auto* renderer = GetComponent<engine::Renderer>();
    if (renderer == nullptr) return;
    // The tween keeps the instance alive even if the renderer is given another material.
    std::shared_ptr<engine::Material> material = renderer->GetMaterial();
    // The start value comes from the getter, so without Prepare the fade begins at the alpha the
    // material has, which after an earlier fade is 0.
    engine::TweenSystem::Of(*this).To<float>(
        *renderer, [material] { return material->color.a; },
        [material](float a) { material->color = material->color.WithAlpha(a); }, 0.0f, duration);
}
