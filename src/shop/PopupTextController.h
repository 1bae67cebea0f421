#pragma once
// A speech bubble: the customer's order bubble over the counter and the thanks bubble a
// customer shows when leaving (one emoji sprite). Showing and hiding switch its object.

#include <string>

#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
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
