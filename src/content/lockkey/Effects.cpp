/*
 * Makes the scale and visibility clips for small marks, and one ready-made ring that uses the
 * pulse. The scale tracks drive the animated object itself, while the visibility tracks drive a
 * child that must be called "Mark".
 */
#include "content/lockkey/Effects.h"

#include "content/kit/Kit.h"
#include "content/kit/Palette.h"
#include "engine/anim/Animation.h"
#include "engine/render/MeshBuilder.h"

namespace content {

std::shared_ptr<engine::AnimationClip> PulseClip(float from, float to, float period) {
    auto clip = std::make_shared<engine::AnimationClip>("Pulse", engine::WrapMode::Loop);
    const engine::Vec3 a = engine::Vec3::One() * from, b = engine::Vec3::One() * to;
    // The last key repeats the first, so the loop restarts without a jump.
    clip->AnimateLocalScale("", {{0, a}, {period * 0.5f, b}, {period, a}},
                            engine::Interpolation::Smooth);
    return clip;
}

std::shared_ptr<engine::AnimationClip> BurstClip(float from, float to, float seconds) {
    auto clip = std::make_shared<engine::AnimationClip>("Burst", engine::WrapMode::Once);
    clip->AnimateLocalScale("",
                            {{0, engine::Vec3::One() * from}, {seconds, engine::Vec3::One() * to}});
    // Only the child goes inactive; the object that carries the animation stays active.
    clip->AnimateActive("Mark", {{0, true}, {seconds, false}});
    return clip;
}

std::shared_ptr<engine::AnimationClip> BlinkClip(float half) {
    auto clip = std::make_shared<engine::AnimationClip>("Blink", engine::WrapMode::Loop);
    clip->AnimateActive("Mark", {{0, true}, {half, false}, {half * 2, true}});
    // With `half` at 0.25 the mark shows until 0.25 and is hidden until 0.5, where the loop
    // restarts.
    clip->SetLength(half * 2);
    return clip;
}

engine::SceneObject& AddPulsingCircle(engine::SceneObject& parent, std::string name,
                                      engine::Vec3 localPosition, float radius,
                                      engine::Color color) {
    engine::SceneObject& circle = Child(parent, std::move(name), localPosition);
    Show(circle,
         engine::MeshBuilder::Torus(radius, radius * 0.1f, 32, 8, engine::MeshBuilder::Axis::Z),
         NewUnlit(color, "CorrectCircle"));
    // The clip writes the scale outright, so set the size through `radius`: 0.09 swings between
    // 0.081 and 0.108.
    circle.AddComponent<engine::Animation>().AddClip(PulseClip(0.9f, 1.2f, 0.6f));
    // Hidden until the owner shows it, so that a copy starts with nothing playing.
    circle.SetActive(false);
    return circle;
}

}  // namespace content
