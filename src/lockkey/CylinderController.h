#pragma once
// The lock cylinder in the door of a customer's box: the keyhole object, which turns with the
// lock, and a placeholder key where the visual copy of the player's key is to appear.

#include "engine/core/Component.h"

class CylinderController : public engine::Component {
public:
    // --- Set in the object template
    // ---------------------------------------------------------------
    engine::Handle<engine::SceneObject> _mHoleObject;
    engine::Handle<engine::SceneObject> _mDummyKeyTransform;

    engine::SceneObject* Hole() const { return _mHoleObject.Get(); }
    // Puts `obj` where the dummy key stands (same parent, local placement and layer, the layer
    // set through its whole hierarchy) and destroys the dummy.
    void SetVisualizeKeyObject(engine::SceneObject& obj);

    void VisitHandles(engine::HandleVisitor& v) override { v(_mHoleObject, _mDummyKeyTransform); }
};
