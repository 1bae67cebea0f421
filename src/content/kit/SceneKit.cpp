/*
 * Builds the objects a scene needs before its own content: a camera, canvases, the screen manager
 * and nested view areas. AddCanvas is the base that AddRootCanvas and AddControllerCanvas build
 * on. The camera and the root canvas must exist before AddScreenManager, which binds to both.
 */
#include "content/kit/SceneKit.h"

#include "base/ScreenManager.h"
#include "base/Tags.h"
#include "engine/canvas/RectTransform.h"

namespace content {

engine::Camera& AddMainCamera(engine::Engine& e, engine::SceneObject* parent) {
    engine::SceneObject& o = e.CreateObject("Main Camera", parent);
    o.SetTag(Tag::MainCamera);
    return o.AddComponent<engine::Camera>();
}

engine::Canvas& AddCanvas(engine::Engine& e, const std::string& name, engine::SceneObject* parent,
                          int sortingOrder) {
    engine::SceneObject& o = e.CreateObject(name, parent);
    o.SetLayer(e.NameToLayer("UI"));
    auto& scaler = o.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // With the width matched, a 720 by 1600 screen is scaled by 720/1080, about 0.67, and the
    // canvas measures 1080 by 2400 units: 480 more height than the reference.
    scaler.referenceResolution = kReferenceResolution;
    // Portrait phones are narrower than the reference more often than wider: matching the width
    // keeps every row of the layout on screen and leaves the extra height to the anchors.
    scaler.matchWidthOrHeight = 0;
    auto& canvas = o.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.UpdateLayout();
    return canvas;
}

engine::Canvas& AddRootCanvas(engine::Engine& e) {
    engine::Canvas& c = AddCanvas(e, "RootCanvas", nullptr);
    c.Owner().SetTag(PaxLib::Tag::RootCanvas);
    return c;
}

void AddScreenManager(engine::Engine& e, engine::Camera& uiCamera, engine::Canvas& systemRoot) {
    engine::SceneObject& o = e.CreateObject("ScreenManager");
    o.SetActive(false);  // bind its fields before its creation step runs
    auto& m = o.AddComponent<Quillon::ScreenManager>();
    m.cameraScreen = &uiCamera;
    // Both components are looked up on the canvas's own object; AddCanvas puts the scaler there,
    // so pass a canvas it made.
    m.rectTransformSystemRoot = systemRoot.GetComponent<engine::RectTransform>();
    m.canvasScalerSystemRoot = systemRoot.GetComponent<engine::CanvasScaler>();
    o.SetActive(true);
}

engine::SceneObject& AddControllerCanvas(engine::Engine& e, engine::SceneObject& controller,
                                         int sortingOrder) {
    engine::Canvas& canvas = AddCanvas(e, "Canvas", &controller, sortingOrder);
    engine::SceneObject* parent = &canvas.Owner();
    // Each pass makes the new object the parent of the next, so the names nest in this order and
    // the last one is returned. The layer AddCanvas set is handed down the same way.
    for (const char* name : {"ViewArea", "ViewAreaAdjustedHeight", "ViewAreaAdjustedWidth"}) {
        engine::SceneObject& child = e.CreateObject(name, parent);
        child.SetLayer(parent->Layer());
        child.AddComponent<engine::RectTransform>().Stretch();
        parent = &child;
    }
    return *parent;
}

}  // namespace content
