#pragma once
// The press animation of a button: the button shrinks while pressed and springs back when
// released, through the shared button animator "PaxAnimator/Btn/BtnAnimator" (triggers
// "PressOn" and "PressOff", clip "BtnPressOn"). The button's own pressed tint is turned to
// white, so that the press shows by the animation only.
//
// With UseEventTrigger the press follows the finger (down: PressOn; exit or click: PressOff),
// and only while the button is interactable. Without it, a click plays the whole press: PressOn,
// then PressOff once the press clip has played.

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace PaxAnimation {

class PaxBtnAnimation : public engine::Component {
public:
    static constexpr std::string_view kControllerPath = "PaxAnimator/Btn/BtnAnimator";
    static constexpr std::string_view kPressOnClip = "BtnPressOn";

    bool UseEventTrigger = true;
    engine::Handle<engine::Animator> _mAnimator;

    void DidPressOn();

    void VisitHandles(engine::HandleVisitor& v) override { v(_mAnimator); }

protected:
    void OnStart() override;
};

}  // namespace PaxAnimation
