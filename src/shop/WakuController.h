#pragma once
// A frame that swells out of sight: Hide grows it to 1.5 times its size on every axis that is
// not fixed.

#include "engine/core/Component.h"

class WakuController : public engine::Component {
public:
    static constexpr float kHideScale = 1.5f;

    bool FixScaleX = false;
    bool FixScaleY = false;
    bool FixScaleZ = false;

    void Hide(float duration);
};
