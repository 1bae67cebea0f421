#include "engine/device/Screen.h"

namespace engine {
namespace {
struct State {
    int width = 1080;
    int height = 1920;
    int deviceWidth = 1080;
    int deviceHeight = 1920;
    float dpi = 440;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    Rect safeArea{0, 0, 1080, 1920};
    bool safeAreaSet = false;
    Screen::ResolutionHandler handler;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int Screen::Width() {
    return S().width;
}
int Screen::Height() {
    return S().height;
}
int Screen::DeviceWidth() {
    return S().deviceWidth;
}
int Screen::DeviceHeight() {
    return S().deviceHeight;
}
float Screen::Dpi() {
    return S().dpi;
}
ScreenOrientation Screen::Orientation() {
    return S().orientation;
}
Rect Screen::SafeArea() {
    return S().safeAreaSet
               ? S().safeArea
               : Rect{0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}

void Screen::SetSize(int width, int height) {
    SetSize(width, height, width, height);
}
void Screen::SetSize(int width, int height, int deviceWidth, int deviceHeight) {
    S().width = width;
    S().height = height;
    S().deviceWidth = deviceWidth;
    S().deviceHeight = deviceHeight;
}
void Screen::SetDpi(float dpi) {
    S().dpi = dpi;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    S().orientation = orientation;
}
void Screen::SetSafeArea(Rect area) {
    S().safeArea = area;
    S().safeAreaSet = true;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (S().handler) S().handler(width, height, fullScreen);
}
void Screen::SetResolutionHandler(ResolutionHandler handler) {
    S().handler = std::move(handler);
}

}  // namespace engine
