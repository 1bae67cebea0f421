/*
 * Throws a ring of images outwards with tweens and reuses the same objects for each burst. Play
 * makes them if there are none, resets each one and starts its move, spin, shrink and fade over
 * one shared lifetime. The end of the fade switches the spark's object off, and IsPlaying reads
 * that active state, so no separate timer or flag is kept.
 */
#include "ui/UIParticleBurst.h"

#include <cmath>
#include <numbers>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace PaxLib {

void UIParticleBurst::EnsureSparks() {
    // Once sparks exist, later changes to count, size, sprite or colors do not reach them.
    if (!_mSparks.empty()) return;
    engine::Engine& e = GetEngine();
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = e.CreateObject("Spark", &Owner());
        o.SetLayer(Owner().Layer());
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta({size, size});
        auto& image = o.AddComponent<engine::Image>();
        image.sprite = sprite;
        image.raycastTarget = false;
        image.color = colors.empty() ? engine::Color::White()
                                     : colors[static_cast<size_t>(i) % colors.size()];
        o.SetActive(false);
        _mSparks.emplace_back(&image);
    }
}

void UIParticleBurst::Play() {
    EnsureSparks();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(*this);
    const int n = static_cast<int>(_mSparks.size());
    for (int i = 0; i < n; ++i) {
        engine::Image* image = _mSparks[static_cast<size_t>(i)].Get();
        // A spark that was destroyed is skipped, and the others keep their angles because n still
        // counts it.
        if (image == nullptr) continue;
        engine::SceneObject& o = image->Owner();
        engine::Node& node = o.GetNode();
        tweens.Kill(o);
        // The fade is bound to the image, not the object. Left running, an old fade would complete
        // and switch the spark off in the middle of the new burst.
        tweens.Kill(*image);
        // A fixed scatter, so that sparks draw nothing from the game's random source.
        const float jitter = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
        // Each spark owns an equal slice of the circle and strays at most 0.3 of a slice from its
        // place, so neighbours never swap. With 14 sparks, spark 1 has a jitter of 0.618 and flies
        // at about 27.5 degrees.
        const float angle = (static_cast<float>(i) + (jitter - 0.5f) * 0.6f) /
                            static_cast<float>(n) * 2 * std::numbers::pi_v<float>;
        // Between 60% and 100% of distance; spark 1 reaches about 186 of 220.
        const float reach = distance * (0.6f + 0.4f * jitter);
        o.SetActive(true);
        node.SetLocalPosition({0, 0, 0});
        node.SetLocalScale(engine::Vec3::One());
        node.SetLocalEulerAngles({0, 0, 0});
        // The previous fade left alpha at 0, and the new one starts from the current alpha, so it
        // is restored first.
        engine::Color c = image->color;
        c.a = 1;
        image->color = c;
        tweens.LocalMove(node, {std::cos(angle) * reach, std::sin(angle) * reach, 0}, lifetime)
            .SetEase(engine::Ease::OutCubic);
        tweens.LocalRotate(node, {0, 0, (jitter - 0.5f) * 360}, lifetime,
                           engine::RotateMode::Literal);
        tweens.Scale(node, 0.2f, lifetime).SetEase(engine::Ease::InQuad);
        // The callbacks hold a handle because they can run after the image is gone.
        engine::Handle<engine::Image> handle(image);
        tweens
            .To<float>(
                *image, [handle] { return handle ? handle->color.a : 0.0f; },
                [handle](float a) {
                    if (auto* img = handle.Get()) img->color.a = a;
                },
                0.0f, lifetime)
            .SetEase(engine::Ease::InQuad)
            .OnComplete([handle] {
                if (auto* img = handle.Get()) img->Owner().SetActive(false);
            });
    }
}

bool UIParticleBurst::IsPlaying() const {
    for (const auto& s : _mSparks)
        if (s && s->Owner().ActiveSelf()) return true;
    return false;
}

}  // namespace PaxLib
