/*
 * Swaps a placeholder key for a given object, or does nothing when the placeholder is gone.
 */
#include "lockkey/CylinderController.h"

#include "engine/core/Engine.h"
#include "util/SceneObjectExtensions.h"

void CylinderController::SetVisualizeKeyObject(engine::SceneObject& obj) {
    if (!_mDummyKeyTransform) return;
    engine::SceneObject& dummy = *_mDummyKeyTransform;
    obj.SetParent(dummy.Parent(), true);
    const engine::Node& d = dummy.GetNode();
    engine::Node& n = obj.GetNode();
    // Copied after the reparenting, because local values match the dummy's only under the same
    // parent.
    n.SetLocalPosition(d.LocalPosition());
    n.SetLocalScale(d.LocalScale());
    n.SetLocalRotation(d.LocalRotation());
    SceneObjectExtensions::SetLayerRecursively(obj, dummy.Layer());
    dummy.GetEngine().Destroy(dummy);
}
