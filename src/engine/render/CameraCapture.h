#pragma once
// Rendering cameras into a picture on demand. Only a GPU host can draw, so it installs the
// capturer; without one (headless) a capture reports failure.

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
};

}  // namespace engine
