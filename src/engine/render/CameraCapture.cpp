#include "engine/render/CameraCapture.h"

namespace engine {
namespace {
CameraCapture::Capturer& Slot() {
    static CameraCapture::Capturer capturer;
    return capturer;
}
CameraCapture::Drawer& DrawerSlot() {
    static CameraCapture::Drawer drawer;
    return drawer;
}
}  // namespace

void CameraCapture::SetCapturer(Capturer capturer) {
    Slot() = std::move(capturer);
}
void CameraCapture::SetDrawer(Drawer drawer) {
    DrawerSlot() = std::move(drawer);
}
bool CameraCapture::Available() {
    return static_cast<bool>(Slot());
}
bool CameraCapture::CanDraw() {
    return static_cast<bool>(DrawerSlot());
}

std::optional<Texture> CameraCapture::Capture(const std::vector<Camera*>& cameras, Rect pixelRect,
                                              bool alpha) {
    if (!Slot()) return std::nullopt;
    return Slot()(cameras, pixelRect, alpha);
}

bool CameraCapture::Draw(const std::vector<Camera*>& cameras) {
    return DrawerSlot() && DrawerSlot()(cameras);
}

}  // namespace engine
