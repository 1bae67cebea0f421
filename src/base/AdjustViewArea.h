#pragma once
// Shrinks a controller's view-area rectangles by the safe-area margins that the screen manager
// broadcasts: the height rectangle at its top and bottom, the width rectangle at its sides.

#include "base/ScreenLayout.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Object.h"

namespace Quillon {

class BaseController;

class AdjustViewArea {
public:
    explicit AdjustViewArea(BaseController* screenDemo);
    virtual ~AdjustViewArea() = default;

    void Adjust(const void* sender, const AdjustScreenEventArgs& args);
    bool IsFirstAdjust() const { return isFirstAdjust; }

protected:
    // The first time, the current orientation's margins; afterwards the difference to the other
    // orientation's, replacing what the previous orientation applied.
    virtual ViewAreaOffset CalcViewAreaOffset(const AdjustScreenEventArgs& args);
    virtual void AdjustViewAreaHeight(engine::RectTransform& rectTransform,
                                      const ViewAreaOffset& offset);
    virtual void AdjustViewAreaWidth(engine::RectTransform& rectTransform,
                                     const ViewAreaOffset& offset);

private:
    bool isFirstAdjust = true;
    engine::Handle<BaseController> screenDemo;
};

}  // namespace Quillon
