#pragma once
// The invisible marker of a lock whose world height is the shear line. Its renderer exists only
// to place the marker in the template; it is switched off before the first frame and never
// drawn.

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

class CorrectLineController : public engine::Component {
public:
    engine::Handle<engine::Renderer> _mRenderer;  // set in the object template

    void VisitHandles(engine::HandleVisitor& v) override { v(_mRenderer); }

protected:
    void OnCreate() override {
        if (_mRenderer) _mRenderer->SetEnabled(false);
    }
};
