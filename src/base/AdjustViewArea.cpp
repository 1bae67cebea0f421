#include "base/AdjustViewArea.h"

#include "base/BaseController.h"

namespace Quillon {

AdjustViewArea::AdjustViewArea(BaseController* demo) : screenDemo(demo) {}

ViewAreaOffset AdjustViewArea::CalcViewAreaOffset(const AdjustScreenEventArgs& args) {
    const ViewAreaOffset& current =
        args.isPortrait ? args.viewAreaOffsetPortrait : args.viewAreaOffsetLandscape;
    if (isFirstAdjust) return current;
    const ViewAreaOffset& other =
        args.isPortrait ? args.viewAreaOffsetLandscape : args.viewAreaOffsetPortrait;
    return current - other;
}

void AdjustViewArea::AdjustViewAreaHeight(engine::RectTransform& r, const ViewAreaOffset& o) {
    r.SetOffsetMax(r.OffsetMax() - engine::Vec2{0, static_cast<float>(o.top)});
    r.SetOffsetMin(r.OffsetMin() + engine::Vec2{0, static_cast<float>(o.bottom)});
}

void AdjustViewArea::AdjustViewAreaWidth(engine::RectTransform& r, const ViewAreaOffset& o) {
    r.SetOffsetMax(r.OffsetMax() - engine::Vec2{static_cast<float>(o.right), 0});
    r.SetOffsetMin(r.OffsetMin() + engine::Vec2{static_cast<float>(o.left), 0});
}

void AdjustViewArea::Adjust(const void*, const AdjustScreenEventArgs& args) {
    BaseController* demo = screenDemo.Get();
    if (demo == nullptr) return;
    const ViewAreaOffset offset = CalcViewAreaOffset(args);
    if (auto* h = demo->base_viewAreaAdjustedHeight.Get()) AdjustViewAreaHeight(*h, offset);
    if (auto* w = demo->base_viewAreaAdjustedWidth.Get()) AdjustViewAreaWidth(*w, offset);
    isFirstAdjust = false;
}

}  // namespace Quillon
