#pragma once
// Settings for a whole UI subtree: an alpha that multiplies everything drawn below, whether the
// subtree takes hits at all, and whether its controls are interactable. Groups nest by
// multiplying (alpha) and and-ing (the two switches) unless a group ignores its parents.

#include "engine/core/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined settings that apply to `object` from the enabled groups on it and above it.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const SceneObject& object);
};

}  // namespace engine
