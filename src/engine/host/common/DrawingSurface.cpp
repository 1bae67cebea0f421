#include "engine/host/common/DrawingSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Screen.h"

namespace engine {

void DrawingSurface::SetFramebuffer(int framebufferWidth, int framebufferHeight, int windowWidth,
                                    int windowHeight) {
    fbWidth_ = std::max(1, framebufferWidth);
    fbHeight_ = std::max(1, framebufferHeight);
    winWidth_ = std::max(1, windowWidth);
    winHeight_ = std::max(1, windowHeight);
    const int widest = static_cast<int>(std::lround(fbHeight_ * kMaxStageAspect));
    const int w = std::clamp(widest, 1, fbWidth_);
    stage_ = {(fbWidth_ - w) / 2, 0, w, fbHeight_};
}

void DrawingSurface::RequestResolution(int width, int height) {
    scaleX_ = std::clamp(static_cast<float>(width) / stage_.width, 0.25f, 1.0f);
    scaleY_ = std::clamp(static_cast<float>(height) / stage_.height, 0.25f, 1.0f);
}

int DrawingSurface::Width() const {
    return std::max(1, static_cast<int>(std::lround(stage_.width * scaleX_)));
}

int DrawingSurface::Height() const {
    return std::max(1, static_cast<int>(std::lround(stage_.height * scaleY_)));
}

float DrawingSurface::ContentScale() const {
    return static_cast<float>(fbWidth_) / winWidth_;
}

Vec2 DrawingSurface::WindowToDrawing(Vec2 window) const {
    const float fbX = window.x / winWidth_ * fbWidth_;
    const float fbY = (1.0f - window.y / winHeight_) * fbHeight_;
    return {(fbX - stage_.x) / stage_.width * Width(), (fbY - stage_.y) / stage_.height * Height()};
}

void DrawingSurface::PublishToScreen() const {
    Screen::SetSize(Width(), Height(), fbWidth_, fbHeight_);
}

}  // namespace engine
