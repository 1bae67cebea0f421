#pragma once
// Lets a camera follow an object at the offset it had when following began, with any axis of
// its position held fixed, and glide into a close-up of the object.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"

namespace PaxLib {

class FollowCameraController : public engine::Component {
public:
    // Axes of the camera's position that stay where they were when following began.
    bool FixX = false;
    bool FixY = false;
    bool FixZ = false;

    // The camera component on the same object.
    engine::Camera* Camera() const { return GetComponent<engine::Camera>(); }

    void StartFollow(engine::SceneObject& followObj);
    void StopFollow() { _mIsFollowing = false; }
    // Moves in over 0.2 s to 2.8 units in front of the object, then calls `callback` and
    // follows from that new distance.
    void CloseUp(std::function<void()> callback);

    static constexpr float kCloseUpSeconds = 0.2f;
    static constexpr float kCloseUpDistance = 2.8f;
    static constexpr float kCloseUpLift = 0.1f;  // in world z, towards the far side

    bool IsFollowing() const { return _mIsFollowing; }

    void VisitHandles(engine::HandleVisitor& v) override { v(_mFollowObj); }

protected:
    void OnLateUpdate() override;

private:
    engine::Handle<engine::SceneObject> _mFollowObj;
    engine::Vec3 _mOriginalPosition;
    engine::Vec3 _mFollowOffset;
    bool _mIsFollowing = false;
    bool _mIsCloseUp = false;
};

}  // namespace PaxLib
