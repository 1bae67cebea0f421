#pragma once
// Pointer events of the UI: what the canvas system tells a control about the pointer, and the
// interfaces a component implements to receive them. An event goes to the topmost graphic's
// object and from there up the tree to the nearest object with a component that takes it.
//
// One pointer is tracked: the first touch, or the mouse while no finger is down. Neither hovers:
// enter comes with the press and exit with the release (and when the pointer slides off an
// element while held).

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"

namespace engine {

class Canvas;
class Graphic;
class SceneObject;

enum class PointerEventType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
};

// The topmost UI element under a screen point.
struct UiHit {
    Handle<Graphic> graphic;
    Handle<SceneObject> object;
    Handle<Canvas> canvas;
    Handle<Camera> camera;  // the canvas's event camera; empty for overlay canvases
    Vec2 screenPosition;
};

struct PointerEventData {
    int pointerId = 0;  // finger id, or -1 for the mouse
    Vec2 position;      // screen pixels, origin at the bottom left
    Vec2 delta;         // since the previous frame
    Vec2 pressPosition;
    UiHit currentHit;                     // under the pointer now
    UiHit pressHit;                       // under the pointer when it went down
    Handle<SceneObject> pointerEnter;     // the element the pointer is over
    Handle<SceneObject> pointerPress;     // the object that took the press (receives up/click)
    Handle<SceneObject> rawPointerPress;  // the object hit at the press, handler or not
    Handle<SceneObject> pointerDrag;      // the object that takes the drag
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    // The cameras of the canvases hit now and at the press (empty for overlay canvases).
    Camera* EnterEventCamera() const { return currentHit.camera.Get(); }
    Camera* PressEventCamera() const { return pressHit.camera.Get(); }
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Told at the press that a drag may follow (a scroll view stops its inertia here).
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// A component that implements handlers it does not always want (an event trigger without an
// entry for a kind) says so here; the event then passes on to the parent.
class PointerEventFilter {
public:
    virtual ~PointerEventFilter() = default;
    virtual bool TakesPointerEvent(PointerEventType type) const = 0;
};

}  // namespace engine
