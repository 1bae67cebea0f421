#pragma once
// The visible extent of an orthographic camera in world units.

#include "engine/render/Camera.h"

struct CameraExtensions {
    static float GetVisibleWidth(const engine::Camera& self) {
        return self.orthographicSize * self.Aspect() * 2;
    }
    static float GetVisibleWidthHalf(const engine::Camera& self) {
        return self.orthographicSize * self.Aspect();
    }
    static float GetVisibleHeight(const engine::Camera& self) { return self.orthographicSize * 2; }
    static float GetVisibleHeightHalf(const engine::Camera& self) { return self.orthographicSize; }
};
