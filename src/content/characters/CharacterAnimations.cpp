#include "content/characters/CharacterAnimations.h"

#include <vector>

#include "engine/anim/AnimationClip.h"

namespace content {

using engine::AnimationClip;
using engine::Keyframe;
using engine::Vec3;
using engine::WrapMode;

namespace {

using Keys = std::vector<Keyframe<Vec3>>;

constexpr const char* kModel = "Model";
constexpr const char* kArmL = "Model/ArmL";
constexpr const char* kArmR = "Model/ArmR";
constexpr const char* kPonytail = "Model/Ponytail";

// Arms turned about x: negative reaches forward, -180 points straight up.
Keys ArmKeys(std::initializer_list<std::pair<float, float>> pitch, float roll = 0) {
    Keys keys;
    for (auto [t, x] : pitch) keys.push_back({t, {x, 0, roll}});
    return keys;
}

// Every clip sets the model's height, turn and scale, so that no state inherits another's pose.
AnimationClip& Body(AnimationClip& clip, Keys euler, std::vector<Keyframe<Vec3>> position = {},
                    std::vector<Keyframe<Vec3>> scale = {}) {
    if (position.empty()) position = {{0, {0, 0, 0}}};
    if (scale.empty()) scale = {{0, {1, 1, 1}}};
    clip.AnimateLocalPosition(kModel, std::move(position), engine::Interpolation::Smooth,
                              engine::Axes::Y)
        .AnimateLocalEulerAngles(kModel, std::move(euler), engine::Interpolation::Smooth)
        .AnimateLocalScale(kModel, std::move(scale), engine::Interpolation::Smooth);
    return clip;
}

std::shared_ptr<AnimationClip> Breathe(const char* name, float armPitch) {
    auto clip = std::make_shared<AnimationClip>(name, WrapMode::Loop);
    Body(*clip, {{0, {0, 0, 0}}}, {},
         {{0, {1, 1, 1}}, {1.1f, {1.01f, 1.018f, 1.01f}}, {2.2f, {1, 1, 1}}});
    clip->AnimateLocalEulerAngles(
            kArmL, ArmKeys({{0, armPitch}, {1.1f, armPitch - 4}, {2.2f, armPitch}}, -3),
            engine::Interpolation::Smooth)
        .AnimateLocalEulerAngles(
            kArmR, ArmKeys({{0, armPitch}, {1.1f, armPitch - 4}, {2.2f, armPitch}}, 3),
            engine::Interpolation::Smooth)
        .AnimateLocalEulerAngles(kPonytail, {{0, {8, 0, 0}}, {1.1f, {4, 0, 0}}, {2.2f, {8, 0, 0}}},
                                 engine::Interpolation::Smooth);
    return clip;
}

std::shared_ptr<AnimationClip> Walk() {
    auto clip = std::make_shared<AnimationClip>("Walk", WrapMode::Loop);
    Body(*clip,
         {{0, {4, 0, 0}},
          {0.125f, {4, 0, 3}},
          {0.25f, {4, 0, 0}},
          {0.375f, {4, 0, -3}},
          {0.5f, {4, 0, 0}}},
         {{0, {0, 0, 0}},
          {0.125f, {0, 0.045f, 0}},
          {0.25f, {0, 0, 0}},
          {0.375f, {0, 0.045f, 0}},
          {0.5f, {0, 0, 0}}});
    clip->AnimateLocalEulerAngles(kArmL, ArmKeys({{0, 30}, {0.25f, -30}, {0.5f, 30}}),
                                  engine::Interpolation::Smooth)
        .AnimateLocalEulerAngles(kArmR, ArmKeys({{0, -30}, {0.25f, 30}, {0.5f, -30}}),
                                 engine::Interpolation::Smooth)
        .AnimateLocalEulerAngles(kPonytail,
                                 {{0, {14, 0, -10}}, {0.25f, {14, 0, 10}}, {0.5f, {14, 0, -10}}},
                                 engine::Interpolation::Smooth);
    return clip;
}

std::shared_ptr<AnimationClip> Take() {
    auto clip = std::make_shared<AnimationClip>("Take", WrapMode::Once);
    Body(*clip,
         {{0, {0, 0, 0}}, {0.3f, {8, 22, 0}}, {0.45f, {8, 22, 0}}, {kTakeSeconds, {0, 0, 0}}});
    const auto reach = ArmKeys({{0, 0}, {0.3f, -88}, {0.45f, -88}, {kTakeSeconds, 0}});
    clip->AnimateLocalEulerAngles(kArmL, reach, engine::Interpolation::Smooth)
        .AnimateLocalEulerAngles(kArmR, reach, engine::Interpolation::Smooth)
        .AddEvent(kTakeReleaseSeconds, "WillTake_FrameEvent");
    return clip;
}

std::shared_ptr<AnimationClip> Unlocking() {
    auto clip = std::make_shared<AnimationClip>("Unlocking", WrapMode::Once);
    Body(*clip, {{0, {0, 0, 0}}, {0.45f, {10, 0, 0}}, {kUnlockingSeconds, {10, 0, 0}}});
    const auto reach = ArmKeys({{0, -10}, {0.45f, -82}, {kUnlockingSeconds, -82}});
    clip->AnimateLocalEulerAngles(kArmL, reach, engine::Interpolation::Smooth)
        .AnimateLocalEulerAngles(kArmR, reach, engine::Interpolation::Smooth)
        .AddEvent(kUnlockingInHandSeconds, "DidUnlocking_FrameEvent");
    return clip;
}

std::shared_ptr<AnimationClip> Working() {
    auto clip = std::make_shared<AnimationClip>("Working", WrapMode::Loop);
    Body(*clip, {{0, {10, 0, 0}}, {0.4f, {10, 2, 0}}, {0.8f, {10, 0, 0}}});
    clip->AnimateLocalEulerAngles(
            kArmL, ArmKeys({{0, -82}, {0.2f, -88}, {0.4f, -82}, {0.6f, -76}, {0.8f, -82}}),
            engine::Interpolation::Smooth)
        .AnimateLocalEulerAngles(
            kArmR, ArmKeys({{0, -82}, {0.2f, -76}, {0.4f, -82}, {0.6f, -88}, {0.8f, -82}}),
            engine::Interpolation::Smooth);
    return clip;
}

std::shared_ptr<AnimationClip> Unlocked() {
    auto clip = std::make_shared<AnimationClip>("Unlocked", WrapMode::Once);
    Body(*clip, {{0, {10, 0, 0}}, {0.3f, {-4, 0, 0}}, {kUnlockedSeconds, {0, 0, 0}}},
         {{0, {0, 0, 0}}, {0.25f, {0, 0.1f, 0}}, {0.5f, {0, 0, 0}}, {kUnlockedSeconds, {0, 0, 0}}});
    clip->AnimateLocalEulerAngles(
            kArmL, ArmKeys({{0, -82}, {0.3f, -165}, {0.6f, -165}, {kUnlockedSeconds, -10}}, -18),
            engine::Interpolation::Smooth)
        .AnimateLocalEulerAngles(
            kArmR, ArmKeys({{0, -82}, {0.3f, -165}, {0.6f, -165}, {kUnlockedSeconds, -10}}, 18),
            engine::Interpolation::Smooth);
    return clip;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> CustomerAnimator() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Customer");
        c->AddState("Idle", Breathe("Idle", 0));
        c->AddState("Walk", Walk());
        c->AddState("Take", Take());
        c->AddAnyStateTransition("Walk").WhenTrigger("Walk");
        c->AddAnyStateTransition("Take").WhenTrigger("Take");
        c->AddTransition("Take", "Idle").AtExitTime();
        return c;
    }();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> OwnerAnimator() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Owner");
        c->AddState("Idle", Breathe("Idle", -10));
        c->AddState("Unlocking", Unlocking());
        c->AddState("Working", Working());
        c->AddState("Unlocked", Unlocked());
        c->AddAnyStateTransition("Idle").WhenTrigger("Idle");
        c->AddAnyStateTransition("Unlocking").WhenTrigger("Unlocking");
        c->AddTransition("Unlocking", "Working").AtExitTime();
        c->AddAnyStateTransition("Unlocked").WhenTrigger("Unlocked");
        c->AddTransition("Unlocked", "Idle").AtExitTime();
        return c;
    }();
    return controller;
}

}  // namespace content
