#pragma once
// A camera: perspective or orthographic projection from its node, a normalized viewport
// rectangle on the screen (or its render target), a layer mask and a depth that orders the
// passes (lower depth draws first). The engine's forward is +Z.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/render/Frustum.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera : public Component {
public:
    enum class ClearFlags { Color, Depth, Nothing };

    bool orthographic = false;
    float orthographicSize = 5;  // half the visible height, in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // viewport, normalized
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0;
    ClearFlags clearFlags = ClearFlags::Color;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    std::shared_ptr<RenderTexture> targetTexture;
    // Draws the view at this many times its pixel size (1 to kMaxSupersampling) and averages each
    // block of that many pixels squared down into the viewport, weighting colours by their
    // coverage: edges are smooth, and a picture drawn over a clear background keeps its colours
    // to its edges (a plain average would darken them towards the background's). Such a camera
    // always clears what it draws over to its background colour, and its viewport's pixels are
    // replaced by the averaged picture; a pixel nothing covered comes out clear white.
    int supersampling = 1;
    static constexpr int kMaxSupersampling = 4;

    // The aspect ratio (width / height) of the pixel rectangle, unless one was set.
    float Aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_ = 0; }

    // The viewport in pixels of the screen or of the render target.
    Rect PixelRect() const;
    float TargetWidth() const;
    float TargetHeight() const;

    Mat4 ProjectionMatrix() const;
    Mat4 ViewMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // Points: screen in pixels (z = distance along the camera's forward), viewport normalized.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    bool IsLayerVisible(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0;
    }

    // Whether the settings describe a view at all: a viewport that overlaps its target, a
    // positive orthographic size or a field of view between 0 and 180 degrees, and a near plane
    // in front of the far one. A closed viewport (width or height 0) draws nothing.
    bool CanRender() const;
    // The view volume in world space.
    Frustum WorldFrustum() const { return Frustum::FromMatrix(ViewProjection()); }
    // Whether this camera draws a box on `layer`: it can render, the layer is in the culling
    // mask and the box meets the view volume.
    bool CanSee(const Bounds& worldBounds, int layer) const;

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* Main();

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    float aspectOverride_ = 0;
};

}  // namespace engine
