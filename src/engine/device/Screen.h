#pragma once
// The screen as the game sees it: size in pixels, density, orientation and safe area. The host
// keeps it current; SetResolution asks the host for a new drawing resolution.
//
// Width and Height are the drawing size: on a host that draws a portrait stage into a wider
// window, or at a lowered resolution, they are that stage's pixels. DeviceWidth and DeviceHeight
// are the device's own screen (the window's framebuffer) in pixels, whatever the game draws at.

#include <functional>

#include "engine/math/Geometry.h"

namespace engine {

enum class ScreenOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

class Screen {
public:
    static int Width();
    static int Height();
    static int DeviceWidth();
    static int DeviceHeight();
    static float Dpi();
    static ScreenOrientation Orientation();
    static Rect SafeArea();

    // Host side. The first form sets a screen that is drawn at its own size.
    static void SetSize(int width, int height);
    static void SetSize(int width, int height, int deviceWidth, int deviceHeight);
    static void SetDpi(float dpi);
    static void SetOrientation(ScreenOrientation orientation);
    static void SetSafeArea(Rect area);

    // Asks for a drawing resolution; the host decides how (a render scale on desktop and web).
    static void SetResolution(int width, int height, bool fullScreen);
    using ResolutionHandler = std::function<void(int width, int height, bool fullScreen)>;
    static void SetResolutionHandler(ResolutionHandler handler);
};

}  // namespace engine
