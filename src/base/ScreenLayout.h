#pragma once
// The screen-layout library's value types and constants: view-area margins, the screen
// settings asset, the adjust-screen event's arguments.

#include <string>

#include "engine/math/Vec.h"

namespace Quillon {

// Margins in canvas units by which the view-area rectangles shrink.
struct ViewAreaOffset {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;

    constexpr ViewAreaOffset() = default;
    constexpr ViewAreaOffset(int top_, int bottom_, int left_, int right_)
        : top(top_), bottom(bottom_), left(left_), right(right_) {}
    constexpr ViewAreaOffset operator-(const ViewAreaOffset& o) const {
        return {top - o.top, bottom - o.bottom, left - o.left, right - o.right};
    }
    constexpr bool operator==(const ViewAreaOffset&) const = default;
};

// Loaded from the resource "Quillon/ScreenSettings".
struct ScreenSettings {
    engine::Vec2Int referenceResolutionPortrait;
    engine::Vec2Int referenceResolutionLandscape;
    ViewAreaOffset iPhoneXPortrait;
    ViewAreaOffset iPhoneXLandscape;

    // Reads the resource; missing or malformed fields keep their zero values (logged).
    static ScreenSettings Load(const std::string& resourcePath = "Quillon/ScreenSettings");
    static ScreenSettings Parse(const std::string& json);
};

struct AdjustScreenEventArgs {
    bool isPortrait = false;
    engine::Vec2Int referenceResolution;
    ViewAreaOffset viewAreaOffsetPortrait;
    ViewAreaOffset viewAreaOffsetLandscape;

    AdjustScreenEventArgs() = default;
    AdjustScreenEventArgs(bool portrait, engine::Vec2Int reference, ViewAreaOffset offsetPortrait,
                          ViewAreaOffset offsetLandscape)
        : isPortrait(portrait),
          referenceResolution(reference),
          viewAreaOffsetPortrait(offsetPortrait),
          viewAreaOffsetLandscape(offsetLandscape) {}
};

struct OrchestraDef {
    static constexpr int ORIENTATION_CHANGED_EVENT_PRIORITY = 100;
    static constexpr const char* CanvasPath = "Canvas";
    static constexpr const char* ViewAreaPath = "Canvas/ViewArea";
    static constexpr const char* ViewAreaAdjustedHeightPath =
        "Canvas/ViewArea/ViewAreaAdjustedHeight";
    static constexpr const char* ViewAreaAdjustedWidthPath =
        "Canvas/ViewArea/ViewAreaAdjustedHeight/ViewAreaAdjustedWidth";
};

}  // namespace Quillon
