#pragma once
// The trap panel: a panel of the play scene with a rectangle ad in its middle and a close
// button (bound to OnClickClose). The director shows it over the clear screen after a delay
// that the trap scheduler picks, and hides it at every stage's preparation.

#include "ads/AdManager.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class TrapModal : public engine::Component {
public:
    // The panel object; this component's own object when empty.
    engine::Handle<engine::SceneObject> _mPanel;

    void Show(PaxLib::AdManager::kRectangleLocation rectangleLocation);
    void Hide();
    void OnClickClose() { Hide(); }
    bool Showing() { return Panel().ActiveSelf(); }
    engine::SceneObject& PanelObject() { return Panel(); }

    void VisitHandles(engine::HandleVisitor& v) override { v(_mPanel); }

private:
    engine::SceneObject& Panel() { return _mPanel ? *_mPanel : Owner(); }
};
