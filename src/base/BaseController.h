#pragma once
// The base of every controller that owns a UI canvas whose view area follows the screen's safe
// area. It finds the canvas and the three nested view-area rectangles by fixed paths below
// itself, and from its first frame on keeps the view area adjusted through the screen manager.

#include <memory>

#include "base/EventToolkit.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Component.h"

namespace Quillon {

class AdjustViewArea;

class BaseController : public engine::Component {
public:
    BaseController();
    ~BaseController() override;

    engine::Handle<engine::Canvas> base_canvasRoot;
    engine::Handle<engine::RectTransform> base_viewArea;
    engine::Handle<engine::RectTransform> base_viewAreaAdjustedHeight;
    engine::Handle<engine::RectTransform> base_viewAreaAdjustedWidth;

    // Enables or disables the canvas component; its object stays active.
    virtual void SetActiveCanvasRoot(bool isActive);

    void VisitHandles(engine::HandleVisitor& v) override {
        v(base_canvasRoot, base_viewArea, base_viewAreaAdjustedHeight, base_viewAreaAdjustedWidth);
    }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // False when the creation step stopped at a missing child; subclasses then stop too.
    bool BaseCreated() const { return baseCreated_; }

private:
    engine::Node* _base_nodeCache = nullptr;
    std::shared_ptr<AdjustViewArea> _base_adjustViewArea;
    DisposablePtr _base_adjustScreenEventUnsubscriber;
    bool baseCreated_ = false;
};

}  // namespace Quillon
