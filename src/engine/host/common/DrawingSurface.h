#pragma once
// The size the game draws at, kept apart from the window's framebuffer. The game is a portrait
// stage: on a window wider than a phone (more than 9:16) it draws into a centred column of the
// phone's shape, the full height of the window, and the renderer fills the sides with a
// surround; on a phone or a taller window the stage is the whole framebuffer. The game may ask
// for a lower resolution (Screen::SetResolution, e.g. 0.8 of the screen); the host then renders
// at that size and scales the picture up to the stage. The ratio is kept when the window
// resizes. Window coordinates (origin top left, in the window system's units) map to drawing
// pixels with the origin at the bottom left of the stage, which is what the engine's screen and
// touches use; a point on the surround maps outside the stage's drawing.

#include "engine/math/Vec.h"

namespace engine {

// A rectangle of whole framebuffer pixels, origin at the bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

class DrawingSurface {
public:
    // The widest stage, as width over height: a 16:9 phone held upright.
    static constexpr float kMaxStageAspect = 9.0f / 16.0f;

    // The framebuffer in pixels and the window in the window system's units (they differ on
    // high-density displays).
    void SetFramebuffer(int framebufferWidth, int framebufferHeight, int windowWidth,
                        int windowHeight);
    // A requested drawing resolution, as a size in pixels of the current stage; clamped to
    // between a quarter of the stage and the stage itself.
    void RequestResolution(int width, int height);

    int FramebufferWidth() const { return fbWidth_; }
    int FramebufferHeight() const { return fbHeight_; }
    // The stage in framebuffer pixels, origin at the bottom left.
    PixelRect Stage() const { return stage_; }
    bool HasSurround() const { return stage_.width != fbWidth_ || stage_.height != fbHeight_; }
    int Width() const;
    int Height() const;
    bool Scaled() const { return Width() != stage_.width || Height() != stage_.height; }
    // Framebuffer pixels per window unit (1 on ordinary displays, 2 on most high-density ones).
    float ContentScale() const;

    Vec2 WindowToDrawing(Vec2 window) const;

    // Tells the engine's Screen the drawing size and the framebuffer as the device's own size.
    void PublishToScreen() const;

private:
    int fbWidth_ = 1, fbHeight_ = 1;
    int winWidth_ = 1, winHeight_ = 1;
    PixelRect stage_{0, 0, 1, 1};
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace engine
