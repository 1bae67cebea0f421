/*
 * Each frame, shows or hides the images below this object to match the side camera, then lays the
 * rectangle over its viewport, writing only what has changed.
 */
#include "shop/SideViewInset.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/SceneObject.h"

void SideViewInset::OnLateUpdate() {
    const engine::Camera* c = camera.Get();
    auto* rt = GetComponent<engine::RectTransform>();
    if (rt == nullptr) return;
    // Closed: a viewport too small to frame (the side camera grows it from a point).
    const bool show = c != nullptr && c->Enabled() && c->Owner().ActiveInHierarchy() &&
                      c->rect.width > 0.02f && c->rect.height > 0.02f;
    // Starts as shown, so a viewport closed on the first frame still gets its images switched off.
    if (show != shown_) {
        shown_ = show;
        Owner().ForEachComponentInChildren<engine::Image>(
            [show](engine::Image& image) { image.SetEnabled(show); }, true);
    }
    if (!show) return;
    const engine::Rect r = c->rect;
    if (placed_ && r == placedRect_ && outset == placedOutset_) return;
    placed_ = true;
    placedRect_ = r;
    placedOutset_ = outset;
    rt->SetAnchors({r.x, r.y}, {r.x + r.width, r.y + r.height});
    rt->SetAnchoredPosition({0, 0});
    // Twice the outset, because the size delta covers both sides: 4 makes the rectangle 8 wider
    // and higher.
    rt->SetSizeDelta({2 * outset, 2 * outset});
}
