#pragma once
// The base of every full-screen dialog ("modal"): a UI object copied from a template over the
// play scene, shown with an entry animation, operated by the player and destroyed after its
// exit animation. A modal is never reused: a new copy is made for every showing.
//
// Its object carries an Animator whose controller has the triggers "Show" and "Hide"; the end
// of the show clip calls DidShow_FrameEvent, the end of the hide clip DidHide_FrameEvent.
// Button handlers of subclasses do nothing while _mUserInteractionEnabled is false: it is off
// from creation until the show clip has ended, and a handler that acts switches it off first,
// so that one tap raises one event. A button that can be seen takes a tap, also while the modal
// pops in: the first button clicked during the show clip is clicked again when the clip ends
// (if it is still active), when its handler acts.

#include <functional>

#include "engine/anim/FrameEvents.h"
#include "engine/canvas/Button.h"
#include "engine/core/Component.h"

namespace PaxLib {

class AbstractModalController : public engine::Component, public engine::FrameEventReceiver {
public:
    // Fires "Show" on the modal's own animator.
    void Show();
    // Keeps `callback` (it may be empty) for the end of the exit animation, then fires "Hide".
    virtual void Hide(std::function<void()> callback);
    // Lets the buttons act again, for callers that re-enable a modal after a child screen closed.
    void CanUserInteractionEnabled() { _mUserInteractionEnabled = true; }
    bool UserInteractionEnabled() const { return _mUserInteractionEnabled; }

    // Called at the end of the show clip: the buttons start to act.
    virtual void DidShow_FrameEvent();
    // Called at the end of the hide clip: runs the hide callback once, then destroys the whole
    // modal object.
    virtual void DidHide_FrameEvent();

protected:
    // Subclasses that override it call it first: it registers the two frame events.
    void OnCreate() override;

    bool _mUserInteractionEnabled = false;
    std::function<void()> _mCallbackHide;

private:
    bool showing_ = false;  // between Show() and the end of the show clip
    bool listening_ = false;
    engine::Handle<engine::Button> entryTap_;  // the first button clicked while showing
};

}  // namespace PaxLib
