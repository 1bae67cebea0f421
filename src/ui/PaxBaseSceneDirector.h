#pragma once
// The base of the scene directors. It caches the scene's standard objects (main camera, root
// canvas, the game, effect and modal fields) and polls the pointer once a frame, turning it into
// four calls that subclasses override:
//
//   TouchStart  the frame the finger goes down
//   TouchMove   every following frame while it is held, moved or not
//   TouchEnd    the frame it lifts, followed by
//   Flick       when it travelled more than 1 pixel on either axis since TouchStart
//
// Only one pointer is tracked: touch 0 on a device, the mouse on the desktop host. A touch that
// vanishes without an ended phase resets the state silently, without TouchEnd.

#include "base/BaseController.h"
#include "engine/canvas/Canvas.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"

namespace PaxLib {

enum class FlickStatus { Left = 0, Up = 1, Right = 2, Down = 3 };

class PaxBaseSceneDirector : public Quillon::BaseController {
public:
    engine::Handle<engine::Canvas> _mConsentCanvas;

    void VisitHandles(engine::HandleVisitor& v) override {
        BaseController::VisitHandles(v);
        v(_mConsentCanvas, _mCamera, _mEffectCamera, _mCanvas, _mContainerGameFieldObj,
          _mContainerEffectFieldObj, _mContainerModalFieldObj);
    }

protected:
    enum class kTouchStatus { None = 0, Began = 1, Moved = 2, End = 3 };

    void OnCreate() override;
    void OnUpdate() override { TouchPoll(); }

    virtual void TouchPoll();
    virtual void TouchStart(engine::Vec3 /*pos*/, bool /*onUGUI*/) {}
    virtual void TouchMove(engine::Vec3 /*pos*/, bool /*onUGUI*/) {}
    virtual void TouchEnd(engine::Vec3 /*pos*/, bool /*onUGUI*/) {}
    virtual void Flick(FlickStatus /*flickStatus*/, engine::Vec2 /*direction*/, bool /*onUGUI*/) {}

    // For an orthographic camera, scales its size by the screen's aspect over the reference
    // resolution's aspect; a perspective camera is left alone.
    void AdjustGameCameraSize(engine::Camera& camera);

    // False when a required object was missing and the creation step stopped.
    bool DirectorCreated() const { return directorCreated_; }

    engine::Handle<engine::Camera> _mCamera;
    engine::Handle<engine::Camera> _mEffectCamera;
    engine::Handle<engine::Canvas> _mCanvas;
    engine::Handle<engine::SceneObject> _mContainerGameFieldObj;
    engine::Handle<engine::SceneObject> _mContainerEffectFieldObj;
    engine::Handle<engine::SceneObject> _mContainerModalFieldObj;
    kTouchStatus _mTouchStatus = kTouchStatus::None;
    engine::Vec3 _mPosTouchBegan;
    engine::Vec3 _mPosTouchCurrent;

private:
    bool directorCreated_ = false;
};

}  // namespace PaxLib
