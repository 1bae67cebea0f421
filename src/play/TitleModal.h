#pragma once
// The title screen shown before every stage: start, the skin button with its badge (shown when
// a coin skin is affordable), the privacy-policy link, the sound and vibration toggles and the
// publisher's house ad, which starts when the title has appeared. The
// director hides it on start and re-enables it after the skin screen closes.

#include "ads/RookHouseAdController.h"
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
    // The house-ad slot; optional, and silent while it has no clips.
    engine::Handle<RookHouseAdController> _mRookHouseAdController;
    engine::Event<> OnStart;
    engine::Event<> OnSkin;

    // The badge shows, and the skin button wiggles, exactly when a coin skin (colours included)
    // is affordable with the stored coins.
    void RedrawBatch();
    void OnClickStart();
    void OnClickSkin();
    // Works whatever the interaction flag says.
    void OnClickPrivacy();
    // Interaction on, then a house ad starts (when the slot has clips).
    void DidShow_FrameEvent() override;

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mTextTapToStart, _mAnimationBtnSkin, _mBatchSkinObj, _mRookHouseAdController);
    }

protected:
    // RedrawBatch(), and the prompt starts to blink.
    void FirstFrame() override;
};
