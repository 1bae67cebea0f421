#include "engine/host/common/DrawingSurface.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DrawingSurface::SetFramebuffer(int framebufferWidth, int framebufferHeight, int windowWidth,
                                    int windowHeight) {
    fbWidth_ = std::max(1, framebufferWidth);
    fbHeight_ = std::max(1, framebufferHeight);
    winWidth_ = std::max(1, windowWidth);
    winHeight_ = std::max(1, windowHeight);
}

void DrawingSurface::RequestResolution(int width, int height) {
    scaleX_ = std::clamp(static_cast<float>(width) / fbWidth_, 0.25f, 1.0f);
    scaleY_ = std::clamp(static_cast<float>(height) / fbHeight_, 0.25f, 1.0f);
}

int DrawingSurface::Width() const {
    return std::max(1, static_cast<int>(std::lround(fbWidth_ * scaleX_)));
}

int DrawingSurface::Height() const {
    return std::max(1, static_cast<int>(std::lround(fbHeight_ * scaleY_)));
}

float DrawingSurface::ContentScale() const {
    return static_cast<float>(fbWidth_) / winWidth_;
}

Vec2 DrawingSurface::WindowToDrawing(Vec2 window) const {
    return {window.x / winWidth_ * Width(), (1.0f - window.y / winHeight_) * Height()};
}

}  // namespace engine
