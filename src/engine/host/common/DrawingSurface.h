#pragma once
// The size the game draws at, kept apart from the window's framebuffer. The game may ask for a
// lower resolution (Screen::SetResolution, e.g. 0.8 of the screen); the host then renders at that
// size and scales the picture up to the framebuffer. The ratio is kept when the window resizes.
// Window coordinates (origin top left, in the window system's units) map to drawing pixels with
// the origin at the bottom left, which is what the engine's screen and touches use.

#include "engine/math/Vec.h"

namespace engine {

class DrawingSurface {
public:
    // The framebuffer in pixels and the window in the window system's units (they differ on
    // high-density displays).
    void SetFramebuffer(int framebufferWidth, int framebufferHeight, int windowWidth,
                        int windowHeight);
    // A requested drawing resolution, as a size in pixels of the current framebuffer; clamped to
    // between a quarter of the framebuffer and the framebuffer itself.
    void RequestResolution(int width, int height);

    int FramebufferWidth() const { return fbWidth_; }
    int FramebufferHeight() const { return fbHeight_; }
    int Width() const;
    int Height() const;
    bool Scaled() const { return Width() != fbWidth_ || Height() != fbHeight_; }
    // Framebuffer pixels per window unit (1 on ordinary displays, 2 on most high-density ones).
    float ContentScale() const;

    Vec2 WindowToDrawing(Vec2 window) const;

private:
    int fbWidth_ = 1, fbHeight_ = 1;
    int winWidth_ = 1, winHeight_ = 1;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace engine
