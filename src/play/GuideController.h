#pragma once
// A guide over the play scene. The director uses one as the visible swipe hint and the other,
// with _mNeedShow false, as a silent timer: its timed show stays invisible but still calls its
// callback, which is the one-second wait before the key opens by itself. Showing and hiding set
// the alpha of every image below the guide, keeping their colours.
//
// A timed show is made once: while one is pending or has finished, another Show(delay, ...) is
// dropped, until Hide() cancels and forgets it.
//
// While a finger is down (SetFingerDown(true)) every image is drawn clear whatever the guide's
// alpha: the hand and arrow would only cover the key the player is already dragging. Show and
// Hide still set the alpha meanwhile, and the finger's lift brings back the last one set.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

class GuideController : public engine::Component {
public:
    std::vector<engine::Handle<engine::SceneObject>> _mNeedHiddenObjects;
    engine::Sequence _mSequence;
    bool _mNeedShow = true;

    void Setup(bool needShow) { _mNeedShow = needShow; }
    void HiddenChild();
    void Show();
    void Show(float delay, std::function<void()> didShowCallback);
    void Hide();
    void SetAlpha(float alpha);
    void SetFingerDown(bool down);
    bool IsFingerDown() const { return _mFingerDown; }

    void VisitHandles(engine::HandleVisitor& v) override { v(_mNeedHiddenObjects); }

private:
    void ApplyAlpha();

    float _mAlpha = 1;
    bool _mFingerDown = false;
};
