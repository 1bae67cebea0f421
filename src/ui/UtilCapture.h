#pragma once
// Writes a picture of two cameras (a background camera, then the target camera) to a file, cut
// to a rectangle centred vertically in the target camera's viewport.

#include <string>

#include "engine/render/Camera.h"

namespace PaxLib {

class UtilCapture {
public:
    enum class Format { PNG = 0, JPG = 1 };

    // A negative width or height takes the viewport's. Returns false (and logs) when nothing
    // could be drawn or written.
    static bool Take(engine::Camera& targetCamera, engine::Camera* bgCamera,
                     const std::string& filePath, int width, int height, int adjustY, bool alpha,
                     Format format);

    // The capture path of the game: "/capture.png" in the persistent data folder.
    static std::string DefaultCapturePath();
};

}  // namespace PaxLib
