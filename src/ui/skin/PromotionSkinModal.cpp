/*
 * Presents one skin with parts that pop in one after another, and reports the player's choice.
 * OnStart records each part's scale and then shrinks it to zero, and DidShow_FrameEvent needs
 * those records to bring the parts back to size. The decline button appears last, and both buttons
 * share one interaction flag, so only one choice is reported.
 */
#include "ui/skin/PromotionSkinModal.h"

#include "engine/tween/TweenSystem.h"
#include "ui/SoundManager.h"
#include "ui/SpriteResources.h"
#include "util/BehaviourExtensions.h"

void PromotionSkinModal::SetSkinData(const SkinData& skinData) {
    engine::Image* icon = _mIconImage.Get();
    if (icon == nullptr) return;
    icon->sprite = PaxLib::SpriteResources::Of(GetEngine()).Load(skinData.GetIconPath());
    // White leaves the sprite's own colours untinted, whatever colour the image had before.
    icon->color = engine::Color::White();
    icon->SetNativeSize();
}

void PromotionSkinModal::OnStart() {
    // The two lists are matched by index, so an empty handle still adds a scale of one; skipping
    // it would give later parts the wrong size. The scale is read before it is zeroed, or the part
    // would return to zero.
    _mBoundAnimationOrginScales.clear();
    for (const auto& h : _mBoundAnimationObjects) {
        engine::SceneObject* o = h.Get();
        _mBoundAnimationOrginScales.push_back(o != nullptr ? o->GetNode().LocalScale()
                                                           : engine::Vec3::One());
        if (o != nullptr) o->GetNode().SetLocalScale({0, 0, 0});
    }
    if (auto* o = _mBtnNotNowObject.Get()) o->SetActive(false);
}

void PromotionSkinModal::DidShow_FrameEvent() {
    AbstractModalController::DidShow_FrameEvent();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(*this);
    for (size_t i = 0; i < _mBoundAnimationObjects.size(); ++i) {
        engine::SceneObject* o = _mBoundAnimationObjects[i].Get();
        if (o == nullptr) continue;
        engine::Node& node = o->GetNode();
        const engine::Vec3 scale = i < _mBoundAnimationOrginScales.size()
                                       ? _mBoundAnimationOrginScales[i]
                                       : engine::Vec3::One();
        engine::Handle<engine::SceneObject> handle(o);
        // For part 2 with a scale of 1 this gives 0.8 at 0.2 s, 1.1 at 0.3 s and 1.0 at 0.4 s.
        tweens.NewSequence()
            .AppendInterval(static_cast<float>(i) * kPopInterval)
            .AppendCallback([handle, scale] {
                if (auto* p = handle.Get()) p->GetNode().SetLocalScale(scale * 0.8f);
            })
            .Append(tweens.Scale(node, scale * 1.1f, kPopStep))
            .Append(tweens.Scale(node, scale, kPopStep));
    }
    // With five parts the button shows at 0.5 s, while the last part, started at 0.4 s, is still
    // settling until 0.6 s.
    BehaviourExtensions::CallAfter(
        *this, static_cast<float>(_mBoundAnimationObjects.size()) * kPopInterval, [this] {
            if (auto* o = _mBtnNotNowObject.Get()) o->SetActive(true);
        });
}

void PromotionSkinModal::OnClickBuy() {
    if (!_mUserInteractionEnabled) return;
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    OnBuy.Invoke();
}

void PromotionSkinModal::OnClickNotNow() {
    if (!_mUserInteractionEnabled) return;
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    OnNotNow.Invoke();
}
