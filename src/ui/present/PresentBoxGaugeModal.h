#pragma once
// The gauge screen after a clear: the present-box picture uncovers itself from the gauge's level
// before the stage to its level after it, while the percentage counts up. A full gauge offers
// only the open button, any other level only the next button.
//
//   SetPercentage(from, to)   cover at 1 - from/100, "from%", open button when to >= 100
//   show ended                after 0.1 s per title letter: a warning buzz, then over 1 s the
//                             cover to 1 - to/100 and the text from "from%" to "to%"
//   next / open               OnNext / OnOpen, once

#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Event.h"
#include "ui/AbstractModalController.h"

class PresentBoxGaugeModal : public PaxLib::AbstractModalController {
public:
    static constexpr float kLetterDelay = 0.1f;
    static constexpr float kFillSeconds = 1.0f;

    engine::Handle<engine::Label> _mTextTitle;
    engine::Handle<engine::Image> _mImageBg;
    std::vector<engine::Handle<engine::SceneObject>> _mBoundAnimationObjects;
    engine::Handle<engine::SceneObject> _mBtnNextObject;
    engine::Handle<engine::SceneObject> _mBtnOpenObject;
    engine::Handle<engine::Image> _mImageBoxCover;
    engine::Handle<engine::Label> _mTextPercentage;
    int _mPercentageFrom = 0;
    int _mPercentageTo = 0;
    bool _mNeedOpen = false;
    int _mEarnCoin = 0;
    engine::Event<> OnNext;
    engine::Event<> OnOpen;

    void SetPercentage(int from, int to);
    void DidShow_FrameEvent() override;
    void DidShowTitle();
    void OnClickNext();
    void OnClickOpen();

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mTextTitle, _mImageBg, _mBtnNextObject, _mBtnOpenObject, _mImageBoxCover,
          _mTextPercentage);
        v(_mBoundAnimationObjects);
    }

protected:
    void OnStart() override;
};
