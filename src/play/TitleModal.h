#pragma once
// The title screen shown before every stage: start, the skin button with its badge (shown when
// a coin skin is affordable), the privacy-policy link and the sound and vibration toggles. The
// director hides it on start and re-enables it after the skin screen closes.

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Label.h"
#include "engine/core/Event.h"
#include "ui/AbstractModalController.h"

namespace title_detail {
// Holds the first-frame step, so that TitleModal can name its start event OnStart.
class FirstFrameModal : public PaxLib::AbstractModalController {
protected:
    void OnStart() override { FirstFrame(); }
    virtual void FirstFrame() = 0;
};
}  // namespace title_detail

class TitleModal : public title_detail::FirstFrameModal {
public:
    engine::Handle<engine::Label> _mTextTapToStart;  // optional; blinks through its animator
    engine::Handle<engine::Animation> _mAnimationBtnSkin;
    engine::Handle<engine::SceneObject> _mBatchSkinObj;
    engine::Event<> OnStart;
    engine::Event<> OnSkin;

    // The badge shows, and the skin button wiggles, exactly when a coin skin (colours included)
    // is affordable with the stored coins.
    void RedrawBatch();
    void OnClickStart();
    void OnClickSkin();
    // Works whatever the interaction flag says.
    void OnClickPrivacy();

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mTextTapToStart, _mAnimationBtnSkin, _mBatchSkinObj);
    }

protected:
    // RedrawBatch(), and the prompt starts to blink.
    void FirstFrame() override;
};
