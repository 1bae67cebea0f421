#include "engine/canvas/Canvas.h"

#include <cmath>

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Engine.h"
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
    switch (renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return worldCamera.Get();
        case RenderMode::WorldSpace:
            return worldCamera ? worldCamera.Get() : Camera::Main();
    }
    return nullptr;
}

float Canvas::ReferencePixelsPerUnit() const {
    const auto* scaler = GetComponent<CanvasScaler>();
    return scaler != nullptr ? scaler->referencePixelsPerUnit : 100.0f;
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* o = Owner().Parent(); o != nullptr; o = o->Parent())
        for (const auto& component : o->Components())
            if (auto* c = ComponentCast<Canvas>(component.get()); c != nullptr && c->Enabled())
                return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (const SceneObject* o = Owner().Parent(); o != nullptr; o = o->Parent())
        o->ForEachComponent<Canvas>([&root](Canvas& c) {
            if (c.Enabled()) root = &c;
        });
    return root;
}

void Canvas::OnCreate() {
    UpdateLayout();
}

void Canvas::OnEnable() {
    GetEngine().GetService<CanvasSystem>().Register(*this);
}

void Canvas::OnDisable() {
    GetEngine().GetService<CanvasSystem>().Unregister(*this);
}

void Canvas::UpdateLayout() {
    // A nested canvas is laid out by its parent rect like any other element.
    if (renderMode == RenderMode::WorldSpace || !IsRootCanvas()) return;
    RectTransform& rt = EnsureRectTransform(Owner());
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float f = ScaleFactor();
    // A rect that is not yet a root would be placed by a parent rect above the canvas.
    if (!rt.IsRoot() || rt.Size() != Vec2{w / f, h / f} || rt.Pivot() != Vec2{0.5f, 0.5f}) {
        rt.SetPivot({0.5f, 0.5f});
        rt.SetRootSize({w / f, h / f});
    }
    Node& n = GetNode();
    // This runs every frame: an unchanged placement must not dirty the whole UI tree.
    auto place = [&n](Vec3 position, Quat rotation, float scale) {
        if (n.Position() != position) n.SetPosition(position);
        if (!(n.Rotation() == rotation)) n.SetRotation(rotation);
        if (n.LocalScale() != Vec3{scale, scale, scale}) n.SetLocalScale({scale, scale, scale});
    };
    Camera* cam = EventCamera();
    if (cam == nullptr) {
        // Overlay: canvas world space is screen pixels.
        place({w * 0.5f, h * 0.5f, 0}, Quat::Identity(), f);
        return;
    }
    // In front of the camera, sized so that the canvas exactly fills its view.
    const Node& cn = cam->GetNode();
    const float d = planeDistance;
    const float worldHeight = cam->orthographic
                                  ? cam->orthographicSize * 2
                                  : 2 * d * std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
    const float s = worldHeight / h * f;
    place(cn.Position() + cn.Forward() * d, cn.Rotation(), s);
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
