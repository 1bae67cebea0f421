#include "lockkey/KeyChainController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HingeJoint.h"
#include "lockkey/KeyChainHeadController.h"

namespace {

// The shortest turn that takes the direction of `from` to that of `to`.
engine::Quat Turning(engine::Vec3 from, engine::Vec3 to) {
    const float lf = from.Length();
    const float lt = to.Length();
    if (lf < 1e-6f || lt < 1e-6f) return engine::Quat::Identity();
    const engine::Vec3 a = from / lf;
    const engine::Vec3 b = to / lt;
    const engine::Vec3 axis = engine::Vec3::Cross(a, b);
    const float sine = axis.Length();
    if (sine < 1e-6f) return engine::Quat::Identity();  // already facing (or straight opposite)
    const float degrees = std::atan2(sine, engine::Vec3::Dot(a, b)) * 57.29577951308232f;
    return engine::Quat::AngleAxis(degrees, axis / sine);
}

}  // namespace

void KeyChainController::VisitHandles(engine::HandleVisitor& v) {
    v(_mHeadConnectedBody, _mHeadPositionObject, _mHandleObject, _mHead);
    for (auto& h : _mSwinging) v(h);
    for (auto& h : _mHinges) v(h);
}

void KeyChainController::OnStart() {
    CollectSwingingBodies();
    RecordPlacement();
    // After the physics world's own step (its hook is older than this one).
    engine::Handle<KeyChainController> self(this);
    _mStepHook = GetEngine().AddPhaseHook(engine::FramePhase::FixedStep, [self](float) {
        if (KeyChainController* c = self.Get(); c != nullptr && c->IsActiveAndEnabled())
            c->CloseLinks(true);
    });
}

void KeyChainController::OnDestroy() {
    if (_mStepHook != 0) GetEngine().RemovePhaseHook(engine::FramePhase::FixedStep, _mStepHook);
    _mStepHook = 0;
}

void KeyChainController::CloseLinks(bool inStep) {
    for (auto& h : _mHinges) {
        engine::HingeJoint* joint = h.Get();
        if (joint == nullptr || !joint->IsActiveAndEnabled() || !joint->Configured()) continue;
        engine::Rigidbody* body = joint->GetComponent<engine::Rigidbody>();
        engine::Rigidbody* above = joint->ConnectedBody();
        if (body == nullptr || above == nullptr || body->IsKinematic()) continue;
        engine::Node& node = body->GetNode();
        const engine::Vec3 own = node.TransformPoint(joint->Anchor());
        const engine::Vec3 held = above->GetNode().TransformPoint(joint->ConnectedAnchor());
        const engine::Vec3 gap = held - own;
        const float length = gap.Length();
        // A hinge's own solver keeps a little slack; only a link pulled open is closed here.
        if (length <= kLinkSlack * GetNode().LossyScale().y) continue;
        // Follow the leader: the body turns about its centre of mass to face the held point,
        // then slides along that line until its anchor is on it. It trails behind what it
        // hangs on instead of jumping with it.
        const engine::Vec3 centre = body->WorldCenterOfMass();
        const engine::Vec3 from = own - centre;
        const engine::Vec3 to = held - centre;
        const engine::Quat turn = Turning(from, to);
        const engine::Quat rotation = turn * node.Rotation();
        engine::Vec3 position = centre + turn * (node.Position() - centre);
        // Where the anchor lands after the turn, from the node's frame turned as well.
        const engine::Vec3 turnedAnchor = position + turn * (own - node.Position());
        position += held - turnedAnchor;
        if (inStep)
            body->CorrectPlacement(position, rotation);
        else
            node.SetPositionAndRotation(position, rotation);
        const engine::Vec3 n = gap / length;
        const float leaving = engine::Vec3::Dot(above->Velocity() - body->Velocity(), n);
        if (leaving > 0) body->SetVelocity(body->Velocity() + n * leaving);
    }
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
    if (largest > 0) head.GetNode().SetLocalScale(engine::Vec3::One() * (kHeadSize / largest));

    if (engine::HingeJoint* joint = controller->Joint(); joint != nullptr && _mHeadConnectedBody) {
        // The hook hangs where the marker is, and the head is put there at once, its hook's
        // anchor on the marker: the chain starts at rest instead of dropping into place.
        const engine::Vec3 at = marker->GetNode().Position();
        joint->SetConnectedAnchor(_mHeadConnectedBody->GetNode().InverseTransformPoint(at));
        const engine::Vec3 anchor = joint->GetNode().TransformPoint(joint->Anchor());
        head.GetNode().SetPosition(head.GetNode().Position() + (at - anchor));
    }
    CollectSwingingBodies();
    return controller;
}

void KeyChainController::CollectSwingingBodies() {
    _mSwinging.clear();
    _mHinges.clear();
    for (engine::Rigidbody* body : Owner().GetComponentsInChildren<engine::Rigidbody>(true))
        if (!body->IsKinematic()) _mSwinging.emplace_back(body);
    // In the hierarchy's order a link comes after the one it hangs on, and the head last.
    for (engine::HingeJoint* joint : Owner().GetComponentsInChildren<engine::HingeJoint>(true))
        _mHinges.emplace_back(joint);
}

void KeyChainController::RecordPlacement() {
    _mLastPosition = GetNode().Position();
    _mLastRotation = GetNode().Rotation();
    _mPlacementKnown = true;
}

void KeyChainController::OnLateUpdate() {
    const engine::Vec3 p = GetNode().Position();
    const engine::Quat q = GetNode().Rotation();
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
        node.SetPositionAndRotation(_mLastPosition + undo * (node.Position() - p),
                                    undo * node.Rotation());
    }
    _mLastPosition = p;
    _mLastRotation = q;
    // The handle went on without the links: they follow it, closed.
    CloseLinks(false);
}
