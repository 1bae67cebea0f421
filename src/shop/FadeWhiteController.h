#pragma once
// A white flash over the scene: Prepare makes its renderer's colour opaque, FadeOut fades it to
// nothing.

#include "engine/core/Component.h"

class FadeWhiteController : public engine::Component {
public:
    void Prepare();
    void FadeOut(float duration);
};
