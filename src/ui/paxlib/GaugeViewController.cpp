/*
 * Steps an integer value towards a target and draws it as a fill fraction with a marker. The
 * setters move only the target; UpdateCallFromMain moves the current value and redraws. Setup
 * alone sets both at once, and the marker follows at the next update.
 */
#include "ui/paxlib/GaugeViewController.h"

#include <algorithm>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"

namespace PaxLib {

void GaugeViewController::Setup(int maxValue, int initisialValue, int increaseSpeed,
                                int decreaseSpeed) {
    _mMaxValue = maxValue;
    _mIncreaseSpeed = increaseSpeed;
    _mDecreaseSpeed = decreaseSpeed;
    _mCurrentValue = _mTargetValue = initisialValue;
    _mCanChangeValue = true;
    if (auto* g = _mGaugeImage.Get())
        g->fillAmount =
            maxValue != 0 ? static_cast<float>(initisialValue) / static_cast<float>(maxValue) : 0;
}

void GaugeViewController::SetValue(int value, bool wait) {
    _mTargetValue = value;
    if (wait) _mCanChangeValue = true;
}

// Builds on the target, not the shown value, so quick calls add up: from 30, two calls of 10 aim
// at 50 at once. The limit is applied here, as SetValue takes any value.
void GaugeViewController::IncreaseValue(int n, bool wait) {
    SetValue(std::min(_mMaxValue, _mTargetValue + n), wait);
}

void GaugeViewController::DecreaseValue(int n, bool wait) {
    SetValue(std::max(0, _mTargetValue - n), wait);
}

void GaugeViewController::UpdateCallFromMain() {
    // The last step is cut short to land on the target: 95 towards 100 at speed 8 stops at 100.
    if (_mCurrentValue < _mTargetValue)
        _mCurrentValue = std::min(_mTargetValue, _mCurrentValue + _mIncreaseSpeed);
    else if (_mCurrentValue > _mTargetValue)
        _mCurrentValue = std::max(_mTargetValue, _mCurrentValue - _mDecreaseSpeed);
    if (_mCurrentValue == _mTargetValue) _mCanChangeValue = true;
    Redraw();
}

void GaugeViewController::Redraw() {
    engine::Image* gauge = _mGaugeImage.Get();
    if (gauge == nullptr) return;
    const float fill =
        _mMaxValue != 0 ? static_cast<float>(_mCurrentValue) / static_cast<float>(_mMaxValue) : 0;
    gauge->fillAmount = fill;
    engine::Image* point = _mPointImage.Get();
    const auto* rect = gauge->GetComponent<engine::RectTransform>();
    if (point == nullptr || rect == nullptr) return;
    const float width = rect->Size().x;
    engine::Vec3 p = point->GetNode().LocalPosition();
    // The fill's left end is taken as the gauge's x minus half its width. A width of 200 at x 10,
    // half full, gives 100 + (10 - 100) - 2.3 = 7.7.
    p.x = width * fill + (gauge->GetNode().LocalPosition().x - width / 2) + kPointOffset;
    point->GetNode().SetLocalPosition(p);
}

}  // namespace PaxLib
