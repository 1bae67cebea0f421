#pragma once
// The screen as the game sees it: size in pixels, density, orientation and safe area. The host
// keeps it current; SetResolution asks the host for a new drawing resolution.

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
    static float Dpi();
    static ScreenOrientation Orientation();
    static Rect SafeArea();

    // Host side.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetOrientation(ScreenOrientation orientation);
    static void SetSafeArea(Rect area);

    // Asks for a drawing resolution; the host decides how (a render scale on desktop and web).
    static void SetResolution(int width, int height, bool fullScreen);
    using ResolutionHandler = std::function<void(int width, int height, bool fullScreen)>;
    static void SetResolutionHandler(ResolutionHandler handler);
};

}  // namespace engine
