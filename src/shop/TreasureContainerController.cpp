#include "shop/TreasureContainerController.h"

#include <algorithm>
#include <memory>

#include "base/Tags.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/tween/TweenSystem.h"
#include "shop/TreasureController.h"
#include "util/CameraExtensions.h"
#include "util/SceneObjectExtensions.h"

namespace {

void SetAlpha(engine::Material& material, float alpha) {
    material.color = material.color.WithAlpha(alpha);
}

}  // namespace

void TreasureContainerController::OnStart() {
    engine::Renderer* bg = _mBgRenderer.Get();
    if (bg == nullptr) return;
    bg->Owner().SetActive(false);
    auto material = bg->GetMaterial();
    _mBgOriginalAlpha = material->color.a;
    SetAlpha(*material, 0);
}

void TreasureContainerController::SetTreasure(const engine::SceneObject& templateTreasure,
                                              const engine::Camera& camera) {
    engine::SceneObject* container = _mTreasureContainerObject.Get();
    if (container == nullptr) return;
    engine::SceneObject& treasure = GetEngine().Instantiate(templateTreasure);
    // A scene without an effect layer keeps the template's layers.
    if (const int effect = Layer::Effect(); effect >= 0)
        SceneObjectExtensions::SetLayerRecursively(treasure, effect);
    treasure.SetParent(container, true);
    _mTreasureObject = &treasure;

    auto* controller = treasure.GetComponent<TreasureController>();
    if (controller == nullptr) return;
    controller->DisableRigid();
    const engine::Vec3 b = controller->GetBounds().Size();
    if (!(b.x > 0) || !(b.y > 0)) return;

    const float s = std::min(CameraExtensions::GetVisibleWidth(camera) * kFitShare / b.x,
                             CameraExtensions::GetVisibleHeight(camera) * kFitShare / b.y);
    treasure.GetNode().SetLocalScale(engine::Vec3::One() * s);
    treasure.GetNode().SetPosition({0, -0.5f * s * b.y, 0});
}

void TreasureContainerController::Show() {
    engine::SceneObject* container = _mTreasureContainerObject.Get();
    auto& tweens = engine::TweenSystem::Of(*this);

    if (engine::Renderer* bg = _mBgRenderer.Get()) {
        bg->Owner().SetActive(true);
        // The tween holds the instance, whatever happens to the renderer's materials meanwhile.
        std::shared_ptr<engine::Material> material = bg->GetMaterial();
        tweens.To<float>(
            *bg, [material] { return material->color.a; },
            [material](float a) { SetAlpha(*material, a); }, _mBgOriginalAlpha, kFadeSeconds);
    }
    if (container == nullptr) return;
    engine::Node& node = container->GetNode();
    SceneObjectExtensions::SetPositionY(*container, kDropY);

    const float scale = node.LocalScale().x;
    engine::Sequence sequence = tweens.NewSequence();
    sequence.SetTarget(*this);
    sequence.Append(tweens.Scale(node, scale * 0.5f, kShrinkSeconds));
    sequence.AppendCallback([this] {
        if (engine::ParticleSystem* burst = _mParticleSystem.Get()) burst->Play();
        delegateDidShow.Invoke();
    });
    sequence.Append(tweens.Scale(node, scale, kBounceSeconds).SetEase(engine::Ease::OutBounce));
    sequence.AppendCallback([this] {
        if (engine::SceneObject* t = _mTreasureObject.Get())
            if (auto* controller = t->GetComponent<TreasureController>())
                controller->StartRotation();
    });

    // Six turns about the container's own y axis, on top of the turn it has.
    const engine::Quat start = node.LocalRotation();
    auto turned = std::make_shared<float>(0.0f);
    tweens.To<float>(
        *container, [turned] { return *turned; },
        [turned, &node, start](float degrees) {
            *turned = degrees;
            node.SetLocalRotation(start * engine::Quat::AngleAxis(degrees, engine::Vec3::Up()));
        },
        kTurnDegrees, kTurnSeconds);
    tweens.MoveY(node, 0, kRiseSeconds);
}
