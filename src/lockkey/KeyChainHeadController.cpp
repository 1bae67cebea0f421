/*
 * Finds a head's hinge and size through two template handles, with nullptr or an empty box when a
 * handle is empty.
 */
#include "lockkey/KeyChainHeadController.h"

#include "engine/core/SceneObject.h"

engine::HingeJoint* KeyChainHeadController::Joint() const {
    const engine::SceneObject* hook = _mHookObject.Get();
    return hook != nullptr ? hook->GetComponent<engine::HingeJoint>() : nullptr;
}

engine::Bounds KeyChainHeadController::GetBounds() const {
    const engine::Renderer* r = _mBoundBodyRenderer.Get();
    return r != nullptr ? r->Bounds() : engine::Bounds{};
}
