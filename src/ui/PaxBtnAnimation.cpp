#include "ui/PaxBtnAnimation.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/EventTrigger.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "util/BehaviourExtensions.h"

namespace PaxAnimation {

void PaxBtnAnimation::OnStart() {
    auto* button = GetComponent<engine::Button>();
    if (button == nullptr) {
        engine::LogLine() << "PaxBtnAnimation on '" << Owner().Name() << "' needs a button";
        return;
    }
    if (button->transition == engine::Selectable::Transition::ColorTint)
        button->colors.pressedColor = engine::Color::White();

    auto& animator = Owner().AddComponent<engine::Animator>();
    animator.SetController(
        GetEngine().GetService<engine::AnimationLibrary>().LoadController(kControllerPath));
    _mAnimator = &animator;

    engine::Handle<engine::Button> target(button);
    engine::Handle<engine::Animator> anim(&animator);
    auto fire = [target, anim](const char* trigger) {
        if (target && anim && target->IsInteractable()) anim->SetTrigger(trigger);
    };

    if (UseEventTrigger) {
        auto* trigger = GetComponent<engine::EventTrigger>();
        if (trigger == nullptr) trigger = &Owner().AddComponent<engine::EventTrigger>();
        trigger->Add(engine::PointerEventType::PointerDown,
                     [fire](engine::PointerEventData&) { fire("PressOn"); });
        trigger->Add(engine::PointerEventType::PointerExit,
                     [fire](engine::PointerEventData&) { fire("PressOff"); });
        trigger->Add(engine::PointerEventType::PointerClick,
                     [fire](engine::PointerEventData&) { fire("PressOff"); });
        return;
    }
    // A handle, not `this`: the listener lives on the button, which may outlive this component.
    engine::Handle<PaxBtnAnimation> self(this);
    button->onClick.AddListener([self] {
        PaxBtnAnimation* me = self.Get();
        if (me == nullptr || !me->_mAnimator) return;
        float length = 0;
        if (const auto* controller = me->_mAnimator->Controller())
            if (const auto* clip = controller->FindClip(kPressOnClip)) length = clip->Length();
        me->_mAnimator->SetTrigger("PressOn");
        BehaviourExtensions::CallAfter(*me, length, [self] {
            if (self) self->DidPressOn();
        });
    });
}

void PaxBtnAnimation::DidPressOn() {
    if (_mAnimator) _mAnimator->SetTrigger("PressOff");
}

}  // namespace PaxAnimation
