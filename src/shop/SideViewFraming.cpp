#include "shop/SideViewFraming.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Renderer.h"
#include "lockkey/KeyController.h"
#include "lockkey/LockController.h"
#include "shop/SideCameraController.h"

namespace {

// The box round every drawn renderer below `root`; false when there is none.
bool DrawnBounds(const engine::SceneObject& root, engine::Bounds& out) {
    bool any = false;
    for (const engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>()) {
        if (!r->Owner().ActiveInHierarchy() || !r->Enabled()) continue;
        const engine::Bounds b = r->Bounds();
        if (any) {
            out.Encapsulate(b);
        } else {
            out = b;
            any = true;
        }
    }
    return any;
}

}  // namespace

float SideViewFraming::OrthographicSizeFor(float left, float right, float centreX, float halfHeight,
                                           float aspect) {
    const float halfWidth = std::max(centreX - left, right - centreX);
    return aspect > 0 ? std::max(halfHeight, halfWidth / aspect) : halfHeight;
}

void SideViewFraming::OnStart() {
    camera_ = GetComponent<engine::Camera>();
    // The rectangle the viewport opens to: the side camera grows it from its centre later.
    if (camera_) fullRect_ = camera_->rect;
    rest_ = GetNode().Position();
}

void SideViewFraming::Measure(KeyController& key, const LockController& lock) {
    key_ = &key;
    engine::Bounds b;
    const engine::Vec3 at = key.GetNode().Position();
    if (DrawnBounds(key.Owner(), b)) {
        keyReachLeft_ = at.x - b.Min().x;
        keyReachRight_ = b.Max().x - at.x;
        keyBottom_ = b.Min().y;
    } else {
        keyReachLeft_ = keyReachRight_ = 0;
        keyBottom_ = at.y;
    }
    // The housing: its cut-open body, its back and its face (the pins and their marks lie inside
    // it; broken pins flying out and the bursts of a correct lock are not framed).
    lockFramed_ = false;
    const engine::SceneObject* face = nullptr;
    if (const engine::Node* n = lock.GetNode().Find("Face")) face = &n->Owner();
    for (const engine::SceneObject* part :
         {static_cast<const engine::SceneObject*>(lock._mBodyObject.Get()),
          static_cast<const engine::SceneObject*>(lock._mBodyBackObject.Get()), face}) {
        if (part == nullptr) continue;
        const auto* r = part->GetComponent<engine::Renderer>();
        if (r == nullptr) continue;
        if (lockFramed_) {
            lockBounds_.Encapsulate(r->Bounds());
        } else {
            lockBounds_ = r->Bounds();
            lockFramed_ = true;
        }
    }
}

void SideViewFraming::OnLateUpdate() {
    engine::Camera* camera = camera_.Get();
    if (camera == nullptr || fullRect_.width <= 0 || fullRect_.height <= 0) return;
    KeyController* key = nullptr;
    if (engine::SceneObject* anchor = keyAnchor.Get())
        key = anchor->GetComponentInChildren<KeyController>();
    const LockController* lock = nullptr;
    if (engine::SceneObject* anchor = lockAnchor.Get())
        lock = anchor->GetComponentInChildren<LockController>();
    // Measured once per key, when it has been set up with its lock (which is then set up too).
    if (key != nullptr && lock != nullptr && key->IsSetup() && key != key_.Get())
        Measure(*key, *lock);
    const bool framed = key != nullptr && lock != nullptr && key == key_.Get() && lockFramed_;

    engine::Vec3 centre = rest_;
    float least = left, most = right, half = halfHeight;
    if (framed) {
        // The key slides along world x between its anchor (fully in) and a key's width back.
        const float anchorX = keyAnchor->GetNode().Position().x;
        least = std::min(anchorX - key->Width() - keyReachLeft_, lockBounds_.Min().x) - margin;
        most = std::max(anchorX + keyReachRight_, lockBounds_.Max().x) + margin;
        const float bottom = std::min(keyBottom_, lockBounds_.Min().y) - margin;
        const float top = lockBounds_.Max().y + margin;
        centre.x = (least + most) / 2;
        centre.y = (bottom + top) / 2;
        half = std::max(halfHeight * 0.5f, (top - bottom) / 2);
    }
    if (auto* controller = GetComponent<SideCameraController>()) {
        controller->SetRestPosition(centre);
    } else if (GetNode().Position() != centre) {
        GetNode().SetPosition(centre);
    }
    const float aspect = fullRect_.width * static_cast<float>(engine::Screen::Width()) /
                         (fullRect_.height * static_cast<float>(engine::Screen::Height()));
    const float size = OrthographicSizeFor(least, most, centre.x, half, aspect);
    if (camera->orthographicSize != size) camera->orthographicSize = size;
}
