#include "engine/canvas/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::EffectOn(const SceneObject& object) {
    Effect e;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        bool stop = false;
        o->ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
            if (!g.Enabled()) return;
            e.alpha *= g.alpha;
            e.interactable = e.interactable && g.interactable;
            e.blocksRaycasts = e.blocksRaycasts && g.blocksRaycasts;
            stop = stop || g.ignoreParentGroups;
        });
        if (stop) break;
    }
    return e;
}

}  // namespace engine
