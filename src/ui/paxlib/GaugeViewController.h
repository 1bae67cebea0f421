#pragma once
// A horizontal gauge of the in-house library: an image filled to current / max and an optional
// marker riding on the fill's end. The value moves towards its target by at most the increase
// or decrease speed per call of UpdateCallFromMain(), which its owner calls once a frame (the
// gauge's own frame step does nothing), so the owner decides when the gauge runs.

#include "engine/canvas/Image.h"
#include "engine/core/Component.h"

namespace PaxLib {

class GaugeViewController : public engine::Component {
public:
    // Where the marker sits relative to the fill's end, in canvas units.
    static constexpr float kPointOffset = -2.3f;

    engine::Handle<engine::Image> _mGaugeImage;
    engine::Handle<engine::Image> _mPointImage;
    int _mMaxValue = 0;
    int _mIncreaseSpeed = 0;
    int _mDecreaseSpeed = 0;
    int _mCurrentValue = 0;
    int _mTargetValue = 0;

    void Setup(int maxValue, int initisialValue, int increaseSpeed, int decreaseSpeed);
    void SetValue(int value, bool wait);
    void IncreaseValue(int n, bool wait);
    void DecreaseValue(int n, bool wait);
    bool CanChangeValue() const { return _mCanChangeValue; }
    void UpdateCallFromMain();
    bool IsEmpty() const { return _mCurrentValue <= 0; }
    // At most a fifth of the maximum.
    bool IsWaning() const { return _mCurrentValue <= _mMaxValue * 0.2; }

    void VisitHandles(engine::HandleVisitor& v) override { v(_mGaugeImage, _mPointImage); }

private:
    void Redraw();
    // Starts true and is only ever set true: by Setup, by a `wait` of true and when the value
    // reaches its target.
    bool _mCanChangeValue = true;
};

}  // namespace PaxLib
