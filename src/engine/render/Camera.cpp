#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderScene.h"

namespace engine {

float Camera::TargetWidth() const {
    return targetTexture ? static_cast<float>(targetTexture->width)
                         : static_cast<float>(Screen::Width());
}
float Camera::TargetHeight() const {
    return targetTexture ? static_cast<float>(targetTexture->height)
                         : static_cast<float>(Screen::Height());
}

Rect Camera::PixelRect() const {
    const float w = TargetWidth(), h = TargetHeight();
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::Aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    const Rect p = PixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

Mat4 Camera::ProjectionMatrix() const {
    const float a = Aspect();
    if (orthographic) {
        const float s = orthographicSize;
        return Mat4::Orthographic(-s * a, s * a, -s, s, nearClipPlane, farClipPlane);
    }
    return Mat4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Mat4 Camera::ViewMatrix() const {
    const Node& n = GetNode();
    return Mat4::LookTo(n.Position(), n.Rotation());
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec4 clip = ViewProjection() * Vec4(world, 1);
    const float w = clip.w != 0 ? clip.w : 1.0f;
    const Vec3 forward = GetNode().Forward();
    const float dist = Vec3::Dot(world - GetNode().Position(), forward);
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, dist};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    // Point at distance z along the forward axis through the viewport position.
    const float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1;
    const Node& n = GetNode();
    if (orthographic) {
        const float hh = orthographicSize, hw = orthographicSize * Aspect();
        return n.Position() + n.Right() * (x * hw) + n.Up() * (y * hh) + n.Forward() * viewport.z;
    }
    const float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    const float hh = t * viewport.z, hw = hh * Aspect();
    return n.Position() + n.Right() * (x * hw) + n.Up() * (y * hh) + n.Forward() * viewport.z;
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const Rect p = PixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const Rect p = PixelRect();
    return {p.width != 0 ? (s.x - p.x) / p.width : 0, p.height != 0 ? (s.y - p.y) / p.height : 0,
            s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Vec3 v = ScreenToViewportPoint(Vec3(screen, 0));
    if (orthographic) {
        const Vec3 o = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
        return {o, GetNode().Forward()};
    }
    const Vec3 p = ViewportToWorldPoint({v.x, v.y, 1});
    return {GetNode().Position(), (p - GetNode().Position()).Normalized()};
}

bool Camera::CanRender() const {
    const float x0 = std::fmax(rect.x, 0.0f), x1 = std::fmin(rect.x + rect.width, 1.0f);
    const float y0 = std::fmax(rect.y, 0.0f), y1 = std::fmin(rect.y + rect.height, 1.0f);
    if (!(x1 > x0 && y1 > y0)) return false;
    if (!(farClipPlane > nearClipPlane)) return false;
    if (orthographic) return orthographicSize > 0;
    return nearClipPlane > 0 && fieldOfView > 0 && fieldOfView < 180;
}

bool Camera::CanSee(const Bounds& worldBounds, int layer) const {
    return IsLayerVisible(layer) && CanRender() && WorldFrustum().Intersects(worldBounds);
}

void Camera::OnEnable() {
    GetEngine().GetService<RenderScene>().Add(*this);
}

void Camera::OnDisable() {
    GetEngine().GetService<RenderScene>().Remove(*this);
}

Camera* Camera::Main() {
    Engine* e = Engine::CurrentOrNull();
    if (e == nullptr) return nullptr;
    for (Camera* c : e->FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled() && c->Owner().CompareTag("MainCamera")) return c;
    return nullptr;
}

}  // namespace engine
