#include "shop/SideViewFraming.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Renderer.h"
#include "lockkey/KeyController.h"
#include "lockkey/LockController.h"

float SideViewFraming::OrthographicSizeFor(float left, float right, float centreX, float halfHeight,
                                           float aspect) {
    const float halfWidth = std::max(centreX - left, right - centreX);
    return aspect > 0 ? std::max(halfHeight, halfWidth / aspect) : halfHeight;
}

void SideViewFraming::OnStart() {
    camera_ = GetComponent<engine::Camera>();
    // The rectangle the viewport opens to: the side camera grows it from its centre later.
    if (camera_) fullRect_ = camera_->rect;
    centreX_ = GetNode().Position().x;
}

void SideViewFraming::OnLateUpdate() {
    engine::Camera* camera = camera_.Get();
    if (camera == nullptr || fullRect_.width <= 0 || fullRect_.height <= 0) return;
    float least = left;
    if (engine::SceneObject* anchor = keyAnchor.Get()) {
        if (const auto* key = anchor->GetComponentInChildren<KeyController>(); key != nullptr) {
            // Fully drawn back the key's first part stands a key's width left of the anchor.
            const float drawnBack = anchor->GetNode().Position().x - key->Width() - bowAllowance;
            least = std::min(least, drawnBack);
        }
    }
    float most = right;
    if (engine::SceneObject* anchor = lockAnchor.Get()) {
        if (const auto* lock = anchor->GetComponentInChildren<LockController>(); lock != nullptr)
            if (engine::SceneObject* back = lock->_mBodyBackObject.Get())
                if (const auto* r = back->GetComponent<engine::Renderer>(); r != nullptr)
                    most = std::max(most, r->Bounds().Max().x + backAllowance);
    }
    const float aspect = fullRect_.width * static_cast<float>(engine::Screen::Width()) /
                         (fullRect_.height * static_cast<float>(engine::Screen::Height()));
    const float size = OrthographicSizeFor(least, most, centreX_, halfHeight, aspect);
    if (camera->orthographicSize != size) camera->orthographicSize = size;
}
