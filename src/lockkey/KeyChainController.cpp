/*
 * Hangs a chain of physics bodies on a key and keeps their world placement apart from the key's
 * own motion. SetHandle and SetHead assemble the chain; after that each late update compares the
 * chain's pose with the last recorded one and takes the difference back from the dynamic bodies.
 * Code that adds bodies has to collect them again, and code that places the chain on purpose has
 * to record the new pose, or the next late update would undo it for the links.
 */
#include "lockkey/KeyChainController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HingeJoint.h"
#include "lockkey/KeyChainHeadController.h"

void KeyChainController::VisitHandles(engine::HandleVisitor& v) {
    v(_mHeadConnectedBody, _mHeadPositionObject, _mHandleObject, _mHead);
    for (auto& h : _mSwinging) v(h);
}

void KeyChainController::OnStart() {
    CollectSwingingBodies();
    RecordPlacement();
}

void KeyChainController::SetHandle(engine::SceneObject& handleTransform) {
    Owner().SetParent(&handleTransform, true);
    engine::Node& node = GetNode();
    node.SetLocalPosition({});
    node.SetLocalScale(engine::Vec3::One() * kHandleScale);
    // Placed from code: every part goes with the chain this time.
    RecordPlacement();
}

KeyChainHeadController* KeyChainController::SetHead(const engine::SceneObject& templateHeadObject) {
    engine::SceneObject* marker = _mHeadPositionObject.Get();
    if (marker == nullptr) return nullptr;
    engine::SceneObject& head = GetEngine().Instantiate(templateHeadObject);
    // The head shares the marker's parent, so the marker's local position puts it in the same
    // place.
    head.SetParent(marker->Parent(), true);
    head.GetNode().SetLocalPosition(marker->GetNode().LocalPosition());

    auto* controller = head.GetComponent<KeyChainHeadController>();
    if (controller == nullptr) return nullptr;
    _mHead = controller;
    if (engine::HingeJoint* joint = controller->Joint()) {
        engine::Rigidbody* link = _mHeadConnectedBody.Get();
        joint->SetConnectedBody(link);
        joint->SetEnabled(true);
    }
    const engine::Vec3 b = controller->GetBounds().Size();
    const float largest = std::max({b.x, b.y, b.z});
    // The size is measured before this scale is set: a largest side of 3 gives 1.5 / 3 = 0.5. An
    // empty box leaves the scale alone and avoids a division by zero.
    if (largest > 0) head.GetNode().SetLocalScale(engine::Vec3::One() * (kHeadSize / largest));

    if (engine::HingeJoint* joint = controller->Joint(); joint != nullptr && _mHeadConnectedBody) {
        // The hook hangs where the marker is: the joint pulls it there in its first step.
        joint->SetConnectedAnchor(
            _mHeadConnectedBody->GetNode().InverseTransformPoint(marker->GetNode().Position()));
    }
    CollectSwingingBodies();
    return controller;
}

void KeyChainController::CollectSwingingBodies() {
    _mSwinging.clear();
    // Kinematic bodies stay out of the list, as they are meant to travel with the key.
    for (engine::Rigidbody* body : Owner().GetComponentsInChildren<engine::Rigidbody>(true))
        if (!body->IsKinematic()) _mSwinging.emplace_back(body);
}

void KeyChainController::RecordPlacement() {
    _mLastPosition = GetNode().Position();
    _mLastRotation = GetNode().Rotation();
    _mPlacementKnown = true;
}

void KeyChainController::OnLateUpdate() {
    const engine::Vec3 p = GetNode().Position();
    const engine::Quat q = GetNode().Rotation();
    // With no recorded pose there is no move to measure, so this pass only records one.
    if (!_mPlacementKnown) {
        RecordPlacement();
        return;
    }
    if (p == _mLastPosition && q == _mLastRotation) return;
    // The chain moved with the key: every swinging body goes back to where the physics left
    // it, seen from the world.
    const engine::Quat undo = _mLastRotation * q.Inverse();
    for (auto& h : _mSwinging) {
        engine::Rigidbody* body = h.Get();
        if (body == nullptr) continue;
        engine::Node& node = body->GetNode();
        // With no turn, a chain that went from x = 1 to x = 3 carried a link to 3.5; it goes back
        // to 1 + (3.5 - 3) = 1.5.
        node.SetPositionAndRotation(_mLastPosition + undo * (node.Position() - p),
                                    undo * node.Rotation());
    }
    _mLastPosition = p;
    _mLastRotation = q;
}
