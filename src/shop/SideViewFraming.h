#pragma once
// Keeps the side view's picture whole on every screen shape and for every key: each frame it
// sets the side camera's orthographic size so that its viewport (at full size) shows the lock's
// far end on the right (the back of the lock in play when it reaches further) and, on the left, the
// bow of the key in play drawn fully back, and at least `halfHeight` above and below its centre.
// The viewport is a share of the screen, so a taller phone gives it a narrower shape; a longer key
// needs more room on the left. The camera itself does not move (the side camera's shakes return to
// where it stood).

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/render/Camera.h"

class SideViewFraming : public engine::Component {
public:
    // World x of the lock's far end, the least x the view must show, and the half height.
    float right = 0;
    float left = 0;
    float halfHeight = 1;
    // What lies left of the key's first part when it is drawn back: the bow and a margin.
    float bowAllowance = 0.8f;
    // Where the key in play is parented (its KeyController is found below it).
    engine::Handle<engine::SceneObject> keyAnchor;
    // Where the lock in play is parented (its LockController is found below it), and the room
    // kept beyond the back of its housing.
    engine::Handle<engine::SceneObject> lockAnchor;
    float backAllowance = 0.1f;

    // The orthographic size that frames [left, right] around centre x `centreX` and the given
    // half height in a viewport of `aspect` (width over height, in pixels).
    static float OrthographicSizeFor(float left, float right, float centreX, float halfHeight,
                                     float aspect);

    void VisitHandles(engine::HandleVisitor& v) override { v(keyAnchor, lockAnchor, camera_); }

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    engine::Handle<engine::Camera> camera_;
    engine::Rect fullRect_;
    float centreX_ = 0;  // where the camera stands when it is not shaking
};
