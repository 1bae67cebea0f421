#pragma once
// The animations of the screens: the shared button press animator, the modal show and hide
// animator, the blinking prompt, the progress mark's check and the attention wiggle.

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace content {

// Registers "PaxAnimator/Btn/BtnAnimator" with the engine's animation library.
void RegisterUiAnimations(engine::Engine& e);

// A modal's animator: hidden, then on "Show" the dim fades in and the child "Panel" pops up
// (0.3 s, ending with DidShow_FrameEvent); on "Hide" both go (0.2 s, DidHide_FrameEvent). The
// modal's root carries a CanvasGroup whose alpha the clips drive.
std::shared_ptr<const engine::AnimatorController> ModalAnimator();
constexpr float kModalShowSeconds = 0.3f;
constexpr float kModalHideSeconds = 0.2f;

// Makes `root` a modal's root: full screen on the UI layer, with the canvas group the modal
// animator fades.
void PrepareModalRoot(engine::SceneObject& root);
// A modal's root with its controller and, after it, the modal animator.
template <class Modal>
Modal& ModalRoot(engine::SceneObject& root) {
    PrepareModalRoot(root);
    Modal& modal = root.AddComponent<Modal>();
    root.AddComponent<engine::Animator>(ModalAnimator());
    return modal;
}

// On "Blink" the label's alpha pulses forever.
// The faintest a blinking label gets (its alpha at the low point of "Blink").
constexpr float kBlinkFaintestAlpha = 0.75f;
std::shared_ptr<const engine::AnimatorController> BlinkAnimator();
// On "On" the child "Check" pops in.
std::shared_ptr<const engine::AnimatorController> CheckMarkAnimator();
// A looping tilt, for engine::Animation on buttons that call for attention.
std::shared_ptr<const engine::AnimationClip> WiggleClip();
// A looping breath (scale 1 to 1.06), for the rewarded-video button.
std::shared_ptr<const engine::AnimationClip> PulseClip();

}  // namespace content
