#pragma once
// A rect that covers the screen's safe area (Screen::SafeArea: the screen less a notch, rounded
// corners or a home indicator): place it under a root canvas and lay out under it what must stay
// clear of them. Each frame it sets its edges from the safe area in canvas units; with no safe
// area it fills its canvas.

#include "engine/core/Component.h"

namespace engine {

class SafeAreaPanel : public Component {
protected:
    void OnCreate() override { Fit(); }
    void OnUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace engine
