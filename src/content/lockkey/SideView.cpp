#include "content/lockkey/SideView.h"

namespace content::side_view {

Anchors AddAnchors(engine::Engine& engine, engine::SceneObject* parent, engine::Vec3 lockPosition) {
    Anchors a;
    a.lock = &engine.CreateObject("LockPosition", parent);
    a.lock->GetNode().SetLocalPosition(lockPosition);
    a.lock->GetNode().SetLocalEulerAngles(kLockAnchorEuler);
    a.key = &engine.CreateObject("KeyPosition", parent);
    a.key->GetNode().SetLocalPosition(lockPosition + kKeyAnchorOffset);
    return a;
}

}  // namespace content::side_view
