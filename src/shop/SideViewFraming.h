#pragma once
// Keeps the side view's picture whole and centred on every screen shape and for every key: each
// frame it frames the span from the bow of the key in play drawn fully back (on the left) to the
// far end of the lock in play, the back of its housing included (on the right), and from below
// the key's blade to the top of the housing, with a margin all round. The camera stands at the
// middle of that span (through the side camera's rest position, so shakes still return to it)
// and its orthographic size is the smallest that shows it, and at least `halfHeight`. Before a
// key and a lock are in play it frames [left, right] around where the scene put the camera.
//
// The viewport is a share of the screen, so a taller phone gives it a narrower shape; a longer key
// or a lock of more pins needs more room, and a short key no longer leaves the left of the view
// empty.

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/render/Camera.h"

class KeyController;
class LockController;

class SideViewFraming : public engine::Component {
public:
    // World x of the lock's far end, the least x the view must show, and the half height, for
    // the view with no key or lock in play.
    float right = 0;
    float left = 0;
    float halfHeight = 1;
    // The room kept round the key and the lock.
    float margin = 0.12f;
    // Where the key in play is parented (its KeyController is found below it).
    engine::Handle<engine::SceneObject> keyAnchor;
    // Where the lock in play is parented (its LockController is found below it).
    engine::Handle<engine::SceneObject> lockAnchor;

    // The orthographic size that frames [left, right] around centre x `centreX` and the given
    // half height in a viewport of `aspect` (width over height, in pixels).
    static float OrthographicSizeFor(float left, float right, float centreX, float halfHeight,
                                     float aspect);

    void VisitHandles(engine::HandleVisitor& v) override {
        v(keyAnchor, lockAnchor, camera_, key_);
    }

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    // How far the key's drawings reach left and right of its origin (in the slide's axis, before
    // it turns) and the box round the lock's housing, measured once per key.
    void Measure(KeyController& key, const LockController& lock);

    engine::Handle<engine::Camera> camera_;
    engine::Rect fullRect_;
    engine::Vec3 rest_;  // where the scene put the camera
    engine::Handle<KeyController> key_;
    float keyReachLeft_ = 0, keyReachRight_ = 0, keyBottom_ = 0;
    engine::Bounds lockBounds_;
    bool lockFramed_ = false;
};
