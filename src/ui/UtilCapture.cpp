/*
 * Renders the cameras into one picture, cuts it, encodes it and writes it out. The cut is worked
 * out from the target camera's viewport corners in screen coordinates, and each later stage runs
 * only if the one before it gave a result.
 */
#include "ui/UtilCapture.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/CameraCapture.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/FileSystem.h"

namespace PaxLib {

std::string UtilCapture::DefaultCapturePath() {
    return engine::FileSystem::PersistentDataPath() + "/capture.png";
}

bool UtilCapture::Take(engine::Camera& targetCamera, engine::Camera* bgCamera,
                       const std::string& filePath, int width, int height, int adjustY, bool alpha,
                       Format format) {
    const engine::Vec3 p0 = targetCamera.ViewportToScreenPoint({0, 0, 0});
    const engine::Vec3 p1 = targetCamera.ViewportToScreenPoint({1, 1, 0});
    if (width < 0) width = static_cast<int>(std::ceil(p1.x - p0.x));
    if (height < 0) height = static_cast<int>(std::ceil(p1.y - p0.y));
    // Half of the spare height, so it needs the height settled above. A viewport 1000 high and a
    // cut of 600 give 200, to which adjustY is added; a cut taller than the viewport makes it
    // negative.
    const int a = static_cast<int>(std::ceil(((p1.y - p0.y) - static_cast<float>(height)) * 0.5f));

    std::vector<engine::Camera*> cameras;
    if (bgCamera != nullptr) cameras.push_back(bgCamera);
    cameras.push_back(&targetCamera);
    const engine::Rect cut{p0.x, static_cast<float>(adjustY + a), static_cast<float>(width),
                           static_cast<float>(height)};
    const auto picture = engine::CameraCapture::Capture(cameras, cut, alpha);
    if (!picture) {
        engine::LogLine() << "UtilCapture: nothing to draw the cameras with";
        return false;
    }
    // The format alone picks the encoder; the extension of filePath is not looked at.
    const std::vector<uint8_t> bytes =
        format == Format::JPG ? engine::EncodeToJPG(*picture) : engine::EncodeToPNG(*picture);
    // Empty bytes are tested first, so a failed encoding does not touch the file.
    if (bytes.empty() || !engine::FileSystem::WriteAllBytes(filePath, bytes)) {
        engine::LogLine() << "UtilCapture: could not write " << filePath;
        return false;
    }
    return true;
}

}  // namespace PaxLib
