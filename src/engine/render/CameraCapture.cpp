#include "engine/render/CameraCapture.h"

namespace engine {
namespace {
CameraCapture::Capturer& Slot() {
    static CameraCapture::Capturer capturer;
    return capturer;
}
}  // namespace

void CameraCapture::SetCapturer(Capturer capturer) {
    Slot() = std::move(capturer);
}
bool CameraCapture::Available() {
    return static_cast<bool>(Slot());
}

std::optional<Texture> CameraCapture::Capture(const std::vector<Camera*>& cameras, Rect pixelRect,
                                              bool alpha) {
    if (!Slot()) return std::nullopt;
    return Slot()(cameras, pixelRect, alpha);
}

}  // namespace engine
