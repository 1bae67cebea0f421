#include "content/ui/UiAnimations.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "ui/PaxBtnAnimation.h"

namespace content {
namespace {

using engine::AnimationClip;
using engine::Vec3;

void SetGroupAlpha(engine::SceneObject& o, float a) {
    if (auto* group = o.GetComponent<engine::CanvasGroup>()) group->alpha = a;
}

std::shared_ptr<engine::AnimatorController> MakeButtonAnimator() {
    auto on =
        std::make_shared<AnimationClip>(std::string(PaxAnimation::PaxBtnAnimation::kPressOnClip));
    on->AnimateLocalScale("", {{0, Vec3::One()}, {0.08f, Vec3(0.9f, 0.9f, 1)}});
    auto off = std::make_shared<AnimationClip>("BtnPressOff");
    off->AnimateLocalScale(
        "", {{0, Vec3(0.9f, 0.9f, 1)}, {0.08f, Vec3(1.05f, 1.05f, 1)}, {0.14f, Vec3::One()}});
    auto c = std::make_shared<engine::AnimatorController>("BtnAnimator");
    c->AddState("Normal", nullptr);
    c->AddState("PressOn", on);
    c->AddState("PressOff", off);
    c->AddAnyStateTransition("PressOn").WhenTrigger("PressOn").CanTransitionToSelf(false);
    c->AddAnyStateTransition("PressOff").WhenTrigger("PressOff").CanTransitionToSelf(false);
    c->AddTransition("PressOff", "Normal").AtExitTime();
    return c;
}

}  // namespace

void RegisterUiAnimations(engine::Engine& e) {
    e.GetService<engine::AnimationLibrary>().RegisterController(
        std::string(PaxAnimation::PaxBtnAnimation::kControllerPath), MakeButtonAnimator);
}

void PrepareModalRoot(engine::SceneObject& root) {
    root.SetLayer(root.GetEngine().NameToLayer("UI"));
    root.AddComponent<engine::RectTransform>().Stretch();
    root.AddComponent<engine::CanvasGroup>();
}

std::shared_ptr<const engine::AnimatorController> ModalAnimator() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto hidden = std::make_shared<AnimationClip>("ModalHidden");
        hidden->AnimateFloat("", {{0, 0}}, SetGroupAlpha)
            .AnimateLocalScale("Panel", {{0, Vec3(0.85f, 0.85f, 1)}});
        auto show = std::make_shared<AnimationClip>("ModalShow");
        show->AnimateFloat("", {{0, 0}, {0.15f, 1}}, SetGroupAlpha)
            .AnimateLocalScale("Panel", {{0, Vec3(0.85f, 0.85f, 1)},
                                         {0.2f, Vec3(1.04f, 1.04f, 1)},
                                         {kModalShowSeconds, Vec3::One()}})
            .AddEvent(kModalShowSeconds, "DidShow_FrameEvent");
        auto hide = std::make_shared<AnimationClip>("ModalHide");
        hide->AnimateFloat("", {{0, 1}, {kModalHideSeconds, 0}}, SetGroupAlpha)
            .AnimateLocalScale("Panel",
                               {{0, Vec3::One()}, {kModalHideSeconds, Vec3(0.9f, 0.9f, 1)}})
            .AddEvent(kModalHideSeconds, "DidHide_FrameEvent");
        auto c = std::make_shared<engine::AnimatorController>("Modal");
        c->AddState("Hidden", hidden);
        c->AddState("Show", show);
        c->AddState("Shown", nullptr);
        c->AddState("Hide", hide);
        c->AddState("Gone", nullptr);
        c->AddAnyStateTransition("Show").WhenTrigger("Show").CanTransitionToSelf(false);
        c->AddTransition("Show", "Shown").AtExitTime();
        c->AddAnyStateTransition("Hide").WhenTrigger("Hide").CanTransitionToSelf(false);
        c->AddTransition("Hide", "Gone").AtExitTime();
        return c;
    }();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> BlinkAnimator() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto blink = std::make_shared<AnimationClip>("Blink", engine::WrapMode::Loop);
        blink->AnimateFloat(
            "", {{0, 1}, {0.6f, kBlinkFaintestAlpha}, {1.2f, 1}},
            [](engine::SceneObject& o, float a) {
                if (auto* label = o.GetComponent<engine::Label>())
                    label->color = label->color.WithAlpha(a);
            },
            engine::Interpolation::Smooth);
        auto c = std::make_shared<engine::AnimatorController>("Blink");
        c->AddState("Idle", nullptr);
        c->AddState("Blink", blink);
        c->AddAnyStateTransition("Blink").WhenTrigger("Blink").CanTransitionToSelf(false);
        return c;
    }();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> CheckMarkAnimator() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto off = std::make_shared<AnimationClip>("MarkOff");
        off->AnimateLocalScale("Check", {{0, Vec3(0, 0, 1)}});
        auto on = std::make_shared<AnimationClip>("MarkOn");
        on->AnimateLocalScale(
            "Check", {{0, Vec3(0, 0, 1)}, {0.18f, Vec3(1.3f, 1.3f, 1)}, {0.3f, Vec3::One()}});
        auto c = std::make_shared<engine::AnimatorController>("CheckMark");
        c->AddState("Off", off);
        c->AddState("On", on);
        c->AddAnyStateTransition("On").WhenTrigger("On").CanTransitionToSelf(false);
        return c;
    }();
    return controller;
}

std::shared_ptr<const engine::AnimationClip> WiggleClip() {
    static const std::shared_ptr<const engine::AnimationClip> clip = [] {
        auto c = std::make_shared<AnimationClip>("Wiggle", engine::WrapMode::Loop);
        c->AnimateLocalEulerAngles("", {{0, Vec3()},
                                        {0.8f, Vec3()},
                                        {0.9f, Vec3(0, 0, 8)},
                                        {1.0f, Vec3(0, 0, -8)},
                                        {1.1f, Vec3(0, 0, 6)},
                                        {1.2f, Vec3(0, 0, -4)},
                                        {1.3f, Vec3()}});
        return c;
    }();
    return clip;
}

std::shared_ptr<const engine::AnimationClip> PulseClip() {
    static const std::shared_ptr<const engine::AnimationClip> clip = [] {
        auto c = std::make_shared<AnimationClip>("Pulse", engine::WrapMode::Loop);
        c->AnimateLocalScale("",
                             {{0, Vec3::One()}, {0.5f, Vec3(1.06f, 1.06f, 1)}, {1.0f, Vec3::One()}},
                             engine::Interpolation::Smooth);
        return c;
    }();
    return clip;
}

}  // namespace content
