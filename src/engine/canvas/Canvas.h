#pragma once
// The root of a UI tree. Its rectangle covers the screen: in screen-space modes the canvas sits
// in screen pixels (overlay) or in front of its camera (camera mode), scaled by the scaler's
// factor, so that children lay out in canvas units. Canvases are drawn in sorting order (see
// CanvasSystem). A canvas below another enabled canvas is part of that one: it is drawn and hit
// with it and lays out as an ordinary rect. A disabled canvas hides its whole tree.

#include <cstdint>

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
    // The camera that sees this canvas: nullptr for overlay canvases and for camera-mode
    // canvases without a camera (those behave as overlays); the main camera for world-space
    // canvases without one.
    Camera* EventCamera() const;
    // Sprite pixels per canvas unit at a sprite's own pixels per unit (the scaler's setting).
    float ReferencePixelsPerUnit() const;

    // Whether no enabled canvas lies above this one.
    bool IsRootCanvas() const;
    // The outermost enabled canvas of this tree (this one when it is a root).
    Canvas* RootCanvas();

    void VisitHandles(HandleVisitor& v) override { v(worldCamera); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasSystem;
    uint64_t enableOrder_ =
        0;  // when it was last enabled: the later of two equal canvases is on top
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
    float referencePixelsPerUnit = 100;

    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
