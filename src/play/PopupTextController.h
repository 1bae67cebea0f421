#pragma once
// A speech bubble with one rich-text label: the customer's order bubble and the thanks bubble a
// customer shows when it leaves. Show and Hide switch the bubble's object on and off.

#include <string>

#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class PopupTextController : public engine::Component {
public:
    engine::Handle<engine::Label> _mText;

    void Show() { Owner().SetActive(true); }
    void Hide() { Owner().SetActive(false); }
    void SetText(std::string text) {
        if (_mText) _mText->SetText(std::move(text));
    }

    void VisitHandles(engine::HandleVisitor& v) override { v(_mText); }
};
