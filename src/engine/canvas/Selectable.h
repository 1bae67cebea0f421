#pragma once
// The base of UI controls that react to the pointer: it knows whether the pointer is over the
// control and pressing it, and shows the state with a colour-tint transition, multiplying the
// state's colour onto its target graphic's tint and fading there over a short time.

#include "engine/canvas/PointerEvents.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

class Graphic;

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.784f, 0.784f, 0.784f, 1};
        Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
        float colorMultiplier = 1;
        float fadeDuration = 0.1f;  // seconds of unscaled time
    };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic that shows the state; the graphic on the same object when left empty.
    Handle<Graphic> targetGraphic;

    // Its own switch and those of the canvas groups above it.
    bool IsInteractable() const;
    State CurrentState() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void VisitHandles(HandleVisitor& v) override { v(targetGraphic); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    Color StateColor(State s) const;
    // Moves the tint towards the colour of the current state; at once when `instant`.
    void UpdateTint(bool instant, float deltaTime);

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    float fadeElapsed_ = 0;
    float fadeLength_ = 0;
};

}  // namespace engine
