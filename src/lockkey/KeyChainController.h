#pragma once
// A key chain: a few links on hinges that hang from the key's handle, with a charm (the head) on
// the last one. The chain's own handle part is a kinematic body that moves with the key; the
// links and the head are dynamic bodies, so they swing when the key slides or turns and come to
// rest below it.
//
// The links are children of the chain, and so of the key, but they go where the physics puts
// them: after every frame's updates and tweens the chain takes back the move its parents gave
// them, and the hinges drag them along instead. (Otherwise the whole chain would jump rigidly
// with every slide of the key, and never swing.)
//
// A chain's links stay closed: after every physics step, and again after the frame's own moves,
// each hinged body that has come away from the body it hangs on is drawn back along the line
// between the two anchors until they meet, from the handle down, and loses the speed with which
// it was leaving. However fast the key is flicked, the charm is never farther from the handle
// than the chain is long.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "lockkey/KeyChainHeadController.h"

class KeyChainController : public engine::Component {
public:
    // The chain is authored small and scaled up to its handle.
    static constexpr float kHandleScale = 20;
    // The head's largest side, in the chain's frame, after SetHead.
    static constexpr float kHeadSize = 1.5f;
    // The gap a hinge may open before the chain closes it, in the chain's frame.
    static constexpr float kLinkSlack = 0.002f;

    // --- Set in the object template
    engine::Handle<engine::Rigidbody> _mHeadConnectedBody;
    engine::Handle<engine::SceneObject> _mHeadPositionObject;
    engine::Handle<engine::SceneObject> _mHandleObject;

    // Makes the chain a child of the handle, keeping its world placement, then puts it at the
    // handle's origin at local scale 20.
    void SetHandle(engine::SceneObject& handleTransform);
    // Hangs a copy of the head template on the last link, scaled so that its largest side is
    // 1.5 ÷ (its size as copied).
    KeyChainHeadController* SetHead(const engine::SceneObject& templateHeadObject);

    KeyChainHeadController* Head() const { return _mHead.Get(); }

    void VisitHandles(engine::HandleVisitor& v) override;

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void CollectSwingingBodies();
    void RecordPlacement();
    // Closes every open link, from the handle down: as part of the physics step after it
    // (`inStep`), or as a move of the objects after the frame's own moves.
    void CloseLinks(bool inStep);

    engine::Handle<KeyChainHeadController> _mHead;
    std::vector<engine::Handle<engine::Rigidbody>> _mSwinging;
    // The hinges of the swinging bodies, each after the one it hangs on.
    std::vector<engine::Handle<engine::HingeJoint>> _mHinges;
    engine::ListenerId _mStepHook = 0;
    engine::Vec3 _mLastPosition;
    engine::Quat _mLastRotation;
    bool _mPlacementKnown = false;
};
