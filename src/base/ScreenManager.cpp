/*
 * Follows the device orientation, broadcasts the matching reference resolution, and converts
 * points using the size of the root UI rectangle. The settings are loaded at creation and the size
 * is measured once, at the first frame; each orientation change then picks the portrait or
 * landscape values as the current ones. The measurement has to come before the first orientation
 * check, because the current size is copied only on a change. The canvas components below set up
 * single canvases, one from the manager's camera and one from the display's density.
 */
#include "base/ScreenManager.h"

#include <cmath>

namespace Quillon {

bool ScreenManager::IsPortraitOrientation(engine::ScreenOrientation o) {
    return o == engine::ScreenOrientation::Portrait ||
           o == engine::ScreenOrientation::PortraitUpsideDown;
}

bool ScreenManager::IsLandscapeOrientation(engine::ScreenOrientation o) {
    return o == engine::ScreenOrientation::LandscapeLeft ||
           o == engine::ScreenOrientation::LandscapeRight;
}

// The event must exist before anyone subscribes or the first update runs. Starting from Unknown
// makes the first real orientation count as a change.
void ScreenManager::CreateInternal() {
    priorityEventAdjustScreen = std::make_shared<PriorityEvent<AdjustScreenEventArgs>>();
    previousOrientation = engine::ScreenOrientation::Unknown;
    screenSettings = ScreenSettings::Load();
}

void ScreenManager::FirstFrameInternal() {
    SetupActualResolution();
    // The first frame's broadcast comes from the same frame's update.
}

// One measurement serves both orientations by swapping the sides: 1080 x 1920 in portrait also
// gives 1920 x 1080 for landscape. Without a root rectangle, or in an orientation that is neither,
// both sizes stay as they were.
void ScreenManager::SetupActualResolution() {
    const engine::RectTransform* root = rectTransformSystemRoot.Get();
    if (root == nullptr) return;
    const engine::Vec2 size = root->Size();
    const int w = static_cast<int>(std::floor(size.x));
    const int h = static_cast<int>(std::floor(size.y));
    const auto o = engine::Screen::Orientation();
    if (IsPortraitOrientation(o)) {
        actualResolutionPortrait = {w, h};
        actualResolutionLandscape = {h, w};
    } else if (IsLandscapeOrientation(o)) {
        actualResolutionLandscape = {w, h};
        actualResolutionPortrait = {h, w};
    }
}

AdjustScreenEventArgs ScreenManager::FreshEvent() const {
    return {isPortrait, referenceResolutionCurrent, ViewAreaOffset{}, ViewAreaOffset{}};
}

// Compares exact orientations, so turning from portrait to upside down also broadcasts, although
// isPortrait stays true.
void ScreenManager::CheckOrientation() {
    const auto o = engine::Screen::Orientation();
    if (o == previousOrientation) return;
    if (IsPortraitOrientation(o)) {
        isPortrait = true;
        referenceResolutionCurrent = screenSettings.referenceResolutionPortrait;
        actualResolutionCurrent = actualResolutionPortrait;
    } else if (IsLandscapeOrientation(o)) {
        isPortrait = false;
        referenceResolutionCurrent = screenSettings.referenceResolutionLandscape;
        actualResolutionCurrent = actualResolutionLandscape;
    }
    // Invoked after the fields are updated, so handlers that query the manager see the new state.
    priorityEventAdjustScreen->Invoke(this, FreshEvent());
    previousOrientation = o;
}

DisposablePtr ScreenManager::SubscribeAdjustScreenEvent(
    Event<AdjustScreenEventArgs>::Handler handler, int priority) {
    // The call has to precede the move on the next line, which may leave the handler empty.
    handler(this, FreshEvent());
    return priorityEventAdjustScreen->Subscribe(std::move(handler), priority);
}

engine::Vec2 ScreenManager::GetActualResolution() const {
    return {static_cast<float>(actualResolutionCurrent.x),
            static_cast<float>(actualResolutionCurrent.y)};
}

// Viewport coordinates run from 0 to 1, so subtracting 0.5 puts the origin at the centre: at 1080
// x 1920, viewport (0.75, 0.5) becomes (270, 0).
engine::Vec2 ScreenManager::ScreenToCanvasPoint(engine::Vec3 screenPoint) const {
    const engine::Camera* cam = cameraScreen.Get();
    if (cam == nullptr) return {};
    const engine::Vec3 v = cam->ScreenToViewportPoint(screenPoint);
    const engine::Vec2 a = GetActualResolution();
    return {(v.x - 0.5f) * a.x, (v.y - 0.5f) * a.y};
}

engine::Vec2 ScreenManager::CanvasToScreenPoint(engine::Vec2 canvasPoint) const {
    const engine::Camera* cam = cameraScreen.Get();
    const engine::Vec2 a = GetActualResolution();
    // A size of zero means nothing has been measured yet; returning the origin avoids dividing by
    // it.
    if (cam == nullptr || a.x == 0 || a.y == 0) return {};
    const engine::Vec3 v{canvasPoint.x / a.x + 0.5f, canvasPoint.y / a.y + 0.5f, 0};
    return cam->ViewportToScreenPoint(v).XY();
}

engine::Vec2 ScreenManager::CanvasToWorldPoint(engine::Vec2 canvasPoint) const {
    const engine::Camera* cam = cameraScreen.Get();
    const engine::Vec2 a = GetActualResolution();
    if (cam == nullptr || a.x == 0 || a.y == 0) return {};
    const engine::Vec3 v{canvasPoint.x / a.x + 0.5f, canvasPoint.y / a.y + 0.5f, 0};
    return cam->ViewportToWorldPoint(v).XY();
}

void CanvasAdjuster::OnCreate() {
    cachedCanvas = GetComponent<engine::Canvas>();
    cachedCanvasScaler = GetComponent<engine::CanvasScaler>();
    // Kept off until OnStart() has given it a camera and an order.
    if (auto* c = cachedCanvas.Get()) c->SetEnabled(false);
}

void CanvasAdjuster::OnStart() {
    ScreenManager* manager = ScreenManager::I();
    engine::Canvas* canvas = cachedCanvas.Get();
    if (manager == nullptr || canvas == nullptr) return;
    canvas->worldCamera = manager->cameraScreen;
    canvas->sortingOrder = requiredOrderInLayer;
    canvas->SetEnabled(true);
    adjustScreenEventUnsubscriber =
        manager->SubscribeAdjustScreenEvent([](const void*, const AdjustScreenEventArgs&) {},
                                            OrchestraDef::ORIENTATION_CHANGED_EVENT_PRIORITY);
}

void CanvasAdjuster::OnDestroy() {
    // Null when OnStart() returned early for want of a manager or canvas.
    if (adjustScreenEventUnsubscriber) adjustScreenEventUnsubscriber->Dispose();
    if (auto* c = cachedCanvas.Get()) c->worldCamera.Reset();
}

}  // namespace Quillon

void SetGLCanvasScale::OnStart() {
    engine::CanvasScaler* s = canvas.Get();
    if (s == nullptr) return;
    // 160 dpi is the density at which one independent pixel equals one real pixel. A 1080 x 1920
    // display at 480 dpi has density 3 and a reference of 360 x 640.
    const float density = engine::Screen::Dpi() / 160.0f;
    s->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s->matchWidthOrHeight = 1;
    s->referenceResolution = {static_cast<float>(engine::Screen::Width()) / density,
                              static_cast<float>(engine::Screen::Height()) / density};
}
