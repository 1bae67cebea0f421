#pragma once
// The charm at the end of a key chain. Its hook carries the hinge by which it hangs from the
// chain's last link; its body renderer's box is its size. The hinge stays switched off until the
// head is hung on a chain (KeyChainController::SetHead), since a hinge without a connected body
// would hold the head to the world.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Geometry.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

class KeyChainHeadController : public engine::Component {
public:
    engine::Handle<engine::SceneObject> _mHookObject;
    engine::Handle<engine::Renderer> _mBoundBodyRenderer;

    // The hinge joint on the hook (nullptr without one).
    engine::HingeJoint* Joint() const;
    // The world-space box of the body renderer (empty without one).
    engine::Bounds GetBounds() const;

    void VisitHandles(engine::HandleVisitor& v) override { v(_mHookObject, _mBoundBodyRenderer); }
};
