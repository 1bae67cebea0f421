#pragma once
// The root of a UI tree. Its rectangle covers the screen: in screen-space modes the canvas sits
// in screen pixels (overlay) or in front of its camera (camera mode), scaled by the scaler's
// factor, so that children lay out in canvas units. Canvases are drawn in sorting order.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;

    // Canvas units per screen pixel inverse: one canvas unit is ScaleFactor() pixels.
    float ScaleFactor() const;
    // Lays the canvas over the current screen (called each frame by the canvas system and when
    // built); a no-op for world-space canvases.
    void UpdateLayout();
    // The screen position (pixels) of a point in this canvas's world space, and back.
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    // The camera that sees this canvas (nullptr for overlay canvases).
    Camera* EventCamera() const;

    void VisitHandles(HandleVisitor& v) override { v(worldCamera); }

protected:
    void OnCreate() override;
};

// Scales a canvas with the screen: with ScaleWithScreenSize the factor interpolates, in log
// space, between the width ratio and the height ratio to the reference resolution.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;  // 0 = match width, 1 = match height
    float scaleFactor = 1;         // for ConstantPixelSize

    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
