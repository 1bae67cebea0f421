#include "engine/canvas/Canvas.h"

#include <cmath>

#include "engine/canvas/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    return std::pow(2.0f, logW + (logH - logW) * mathf::Clamp01(matchWidthOrHeight));
}

float Canvas::ScaleFactor() const {
    const auto* scaler = GetComponent<CanvasScaler>();
    return scaler != nullptr ? scaler->ComputeScaleFactor(static_cast<float>(Screen::Width()),
                                                          static_cast<float>(Screen::Height()))
                             : 1.0f;
}

Camera* Canvas::EventCamera() const {
    return renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : worldCamera.Get();
}

void Canvas::OnCreate() {
    UpdateLayout();
}

void Canvas::UpdateLayout() {
    if (renderMode == RenderMode::WorldSpace) return;
    RectTransform& rt = EnsureRectTransform(Owner());
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float f = ScaleFactor();
    if (rt.Size() != Vec2{w / f, h / f} || rt.Pivot() != Vec2{0.5f, 0.5f}) {
        rt.SetPivot({0.5f, 0.5f});
        rt.SetRootSize({w / f, h / f});
    }
    Node& n = GetNode();
    Camera* cam = EventCamera();
    if (cam == nullptr) {
        // Overlay: canvas world space is screen pixels.
        n.SetPosition({w * 0.5f, h * 0.5f, 0});
        n.SetRotation(Quat::Identity());
        n.SetLocalScale({f, f, f});
        return;
    }
    // In front of the camera, sized so that the canvas exactly fills its view.
    const Node& cn = cam->GetNode();
    const float d = planeDistance;
    const float worldHeight = cam->orthographic
                                  ? cam->orthographicSize * 2
                                  : 2 * d * std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
    const float s = worldHeight / h * f;
    n.SetPosition(cn.Position() + cn.Forward() * d);
    n.SetRotation(cn.Rotation());
    n.SetLocalScale({s, s, s});
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    if (Camera* cam = EventCamera()) return cam->WorldToScreenPoint(world).XY();
    return world.XY();
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    if (Camera* cam = EventCamera())
        return cam->ScreenToWorldPoint({screen.x, screen.y, planeDistance});
    return {screen.x, screen.y, 0};
}

}  // namespace engine
