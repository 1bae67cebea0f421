#include "shop/paxlib/FollowCameraController.h"

#include "engine/tween/TweenSystem.h"

namespace PaxLib {

void FollowCameraController::StartFollow(engine::SceneObject& followObj) {
    _mOriginalPosition = GetNode().Position();
    _mFollowObj = &followObj;
    _mFollowOffset = GetNode().Position() - followObj.GetNode().Position();
    _mIsFollowing = true;
}

void FollowCameraController::OnLateUpdate() {
    if (!_mIsFollowing && !_mIsCloseUp) return;
    engine::SceneObject* target = _mFollowObj.Get();
    if (target == nullptr) return;
    engine::Vec3 p = target->GetNode().Position() + _mFollowOffset;
    if (FixX) p.x = _mOriginalPosition.x;
    if (FixY) p.y = _mOriginalPosition.y;
    if (FixZ) p.z = _mOriginalPosition.z;
    GetNode().SetPosition(p);
}

void FollowCameraController::CloseUp(std::function<void()> callback) {
    _mIsFollowing = false;
    engine::SceneObject* target = _mFollowObj.Get();
    if (target == nullptr) {
        // Nothing to close up on: the caller still gets its one call.
        if (callback) callback();
        return;
    }
    const engine::Vec3 o = target->GetNode().Position();
    const engine::Vec3 to =
        engine::Vec3{o.x, o.y, o.z + kCloseUpLift} - GetNode().Forward() * kCloseUpDistance;
    engine::Handle<engine::SceneObject> followed = _mFollowObj;
    engine::TweenSystem::Of(*this)
        .Move(GetNode(), to, kCloseUpSeconds)
        .OnComplete([this, callback, followed] {
            if (callback) callback();
            if (engine::SceneObject* obj = followed.Get()) StartFollow(*obj);
        });
}

}  // namespace PaxLib
