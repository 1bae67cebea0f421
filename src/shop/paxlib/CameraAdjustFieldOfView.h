#pragma once
// Widens a perspective camera's field of view for the screen's shape, once when created: the
// scene is framed for a BaseAspectWidth x BaseAspectHeight portrait screen, and a screen that is
// taller or wider than that sees more of the scene rather than less. Orthographic cameras are
// left alone.

#include "engine/core/Component.h"

namespace PaxLib {

class CameraAdjustFieldOfView : public engine::Component {
public:
    int BaseAspectWidth = 750;
    int BaseAspectHeight = 1334;

    // The factor by which the field of view grows on a screen of this size (at least 1).
    float Factor(int screenWidth, int screenHeight) const;

protected:
    void OnCreate() override;
};

}  // namespace PaxLib
