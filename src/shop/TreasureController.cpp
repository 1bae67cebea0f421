#include "shop/TreasureController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "shop/paxlib/GravityController.h"

namespace {

template <class T>
void Remove(engine::SceneObject& root) {
    T* c = root.GetComponentInChildren<T>(true);
    if (c == nullptr) return;
    // Switched off now, so that it leaves the physics world before the next step; destroyed
    // at the end of the frame.
    c->SetEnabled(false);
    root.GetEngine().Destroy(*c);
}

}  // namespace

void TreasureController::DisableRigid() {
    Remove<engine::Rigidbody>(Owner());
    Remove<PaxLib::GravityController>(Owner());
    Remove<engine::Collider>(Owner());
}

engine::Bounds TreasureController::GetBounds() const {
    const engine::Renderer* r = _mRenderer.Get();
    return r != nullptr ? r->Bounds() : engine::Bounds{};
}

void TreasureController::OnUpdate() {
    const engine::Renderer* r = _mRenderer.Get();
    if (r != nullptr && !r->IsVisible()) {
        GetEngine().Destroy(Owner());
        return;
    }
    if (!_mNeedRotation) return;
    engine::Vec3 e = GetNode().EulerAngles();
    e.y += _mRotationSpeed;
    GetNode().SetEulerAngles(e);
}
