#include "engine/canvas/Selectable.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/Engine.h"

namespace engine {

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectOn(Owner()).interactable;
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

Color Selectable::StateColor(State s) const {
    switch (s) {
        case State::Normal:
            return colors.normalColor;
        case State::Highlighted:
            return colors.highlightedColor;
        case State::Pressed:
            return colors.pressedColor;
        case State::Disabled:
            return colors.disabledColor;
    }
    return colors.normalColor;
}

void Selectable::OnEnable() {
    pointerInside_ = false;
    pointerDown_ = false;
    UpdateTint(true, 0);
}

void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
    UpdateTint(true, 0);
}

void Selectable::OnLateUpdate() {
    UpdateTint(false, GetEngine().Time().unscaledDeltaTime);
}

void Selectable::UpdateTint(bool instant, float deltaTime) {
    if (transition != Transition::ColorTint) return;
    // The graphic may be added after the control.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    Graphic* g = targetGraphic.Get();
    if (g == nullptr) return;
    Color target = StateColor(CurrentState()) * colors.colorMultiplier;
    if (target != fadeTo_ || instant) {
        fadeFrom_ = instant ? target : g->tint;
        fadeTo_ = target;
        fadeElapsed_ = 0;
        fadeLength_ = instant ? 0 : colors.fadeDuration;
    }
    fadeElapsed_ += deltaTime;
    g->tint = fadeLength_ <= 0 || fadeElapsed_ >= fadeLength_
                  ? fadeTo_
                  : Color::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / fadeLength_);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

}  // namespace engine
