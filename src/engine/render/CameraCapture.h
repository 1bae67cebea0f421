#pragma once
// Rendering cameras on demand, outside the frame: into a picture read back to the CPU (Capture),
// or into their own render textures, where the pictures stay on the GPU (Draw). Only a GPU host
// can draw, so it installs both; without them (headless) either reports failure.

#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;

class CameraCapture {
public:
    // Renders `cameras` in order into one screen-sized target and reads back `pixelRect`
    // (pixels from the bottom left), RGBA or RGB.
    using Capturer = std::function<std::optional<Texture>(const std::vector<Camera*>& cameras,
                                                          Rect pixelRect, bool alpha)>;
    static void SetCapturer(Capturer capturer);
    static bool Available();
    static std::optional<Texture> Capture(const std::vector<Camera*>& cameras, Rect pixelRect,
                                          bool alpha);

    // Draws `cameras` now, in order, each into its own Camera::targetTexture (cameras without one
    // or that cannot draw are left out), and reads nothing back: a picture drawn this way is only
    // ever sampled on the GPU, and waiting for its pixels would stall the GPU's pipeline. True
    // when any camera was drawn.
    using Drawer = std::function<bool(const std::vector<Camera*>& cameras)>;
    static void SetDrawer(Drawer drawer);
    static bool CanDraw();
    static bool Draw(const std::vector<Camera*>& cameras);
};

}  // namespace engine
