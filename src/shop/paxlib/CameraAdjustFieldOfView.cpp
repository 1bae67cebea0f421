#include "shop/paxlib/CameraAdjustFieldOfView.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"

namespace PaxLib {

float CameraAdjustFieldOfView::Factor(int screenWidth, int screenHeight) const {
    // A size of nothing (a host that has not reported its screen yet) leaves the view alone.
    if (BaseAspectWidth <= 0 || BaseAspectHeight <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1;
    const float a = static_cast<float>(BaseAspectHeight) / static_cast<float>(BaseAspectWidth);
    const float s = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    if (a > s) return a / s;
    if (a < s) return s / a;
    return 1;
}

void CameraAdjustFieldOfView::OnCreate() {
    auto* camera = GetComponent<engine::Camera>();
    if (camera == nullptr || camera->orthographic) return;
    camera->fieldOfView *= Factor(engine::Screen::Width(), engine::Screen::Height());
}

}  // namespace PaxLib
