#pragma once
// The one screen manager of a scene set: it knows the UI camera and the root UI rectangle,
// watches the device orientation each frame, and broadcasts an adjust-screen event in priority
// order (highest first) when it changes, and once at its first frame. Subscribers receive the
// current state at once when they subscribe. It also converts points between screen, canvas and
// world coordinates (canvas origin at the screen centre).

#include "base/EventToolkit.h"
#include "base/ScreenLayout.h"
#include "base/Singleton.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"

namespace Quillon {

class ScreenManager : public SingletonBehaviour<ScreenManager> {
public:
    engine::Handle<engine::Camera> cameraScreen;
    engine::Handle<engine::RectTransform> rectTransformSystemRoot;
    engine::Handle<engine::CanvasScaler> canvasScalerSystemRoot;

    DisposablePtr SubscribeAdjustScreenEvent(Event<AdjustScreenEventArgs>::Handler handler,
                                             int priority);
    engine::Camera* GetScreenCamera() const { return cameraScreen.Get(); }
    engine::Vec2 GetActualResolution() const;
    engine::Vec2 ScreenToCanvasPoint(engine::Vec3 screenPoint) const;
    engine::Vec2 CanvasToScreenPoint(engine::Vec2 canvasPoint) const;
    engine::Vec2 CanvasToWorldPoint(engine::Vec2 canvasPoint) const;

    bool IsPortrait() const { return isPortrait; }
    const ScreenSettings& Settings() const { return screenSettings; }

    void VisitHandles(engine::HandleVisitor& v) override {
        v(cameraScreen, rectTransformSystemRoot, canvasScalerSystemRoot);
    }

protected:
    void CreateInternal() override;
    void FirstFrameInternal() override;
    void TeardownInternal() override {}
    void OnUpdate() override { CheckOrientation(); }

private:
    void SetupActualResolution();
    void CheckOrientation();
    AdjustScreenEventArgs FreshEvent() const;
    static bool IsPortraitOrientation(engine::ScreenOrientation o);
    static bool IsLandscapeOrientation(engine::ScreenOrientation o);

    ScreenSettings screenSettings;
    bool isPortrait = false;
    std::shared_ptr<PriorityEvent<AdjustScreenEventArgs>> priorityEventAdjustScreen;
    engine::ScreenOrientation previousOrientation = engine::ScreenOrientation::Unknown;
    engine::Vec2Int referenceResolutionCurrent;
    engine::Vec2Int actualResolutionPortrait;
    engine::Vec2Int actualResolutionLandscape;
    engine::Vec2Int actualResolutionCurrent;
};

// Keeps a canvas on the screen manager's UI camera at a required sorting order; without a
// screen manager the canvas stays disabled.
class CanvasAdjuster : public engine::Component {
public:
    int requiredOrderInLayer = 0;

    void OnOrientationChanged(const void*, const AdjustScreenEventArgs&) {}

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::Canvas> cachedCanvas;
    engine::Handle<engine::CanvasScaler> cachedCanvasScaler;
    DisposablePtr adjustScreenEventUnsubscriber;
};

}  // namespace Quillon

// Sets a canvas scaler to scale with the screen, matching height, at the display's size in
// density-independent pixels.
class SetGLCanvasScale : public engine::Component {
public:
    engine::Handle<engine::CanvasScaler> canvas;
    void VisitHandles(engine::HandleVisitor& v) override { v(canvas); }

protected:
    void OnStart() override;
};
