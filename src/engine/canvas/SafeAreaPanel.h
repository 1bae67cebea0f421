#pragma once
// A rect that covers the screen's safe area (Screen::SafeArea: the screen less a notch, rounded
// corners or a home indicator): place it under a root canvas and lay out under it what must stay
// clear of them. Each frame it sets its edges from the safe area in canvas units; with no safe
// area it fills its canvas. A band along the bottom that something drawn over the app keeps
// (a banner ad) can be added to the bottom margin, above the safe area's own.

#include <functional>

#include "engine/core/Component.h"

namespace engine {

class SafeAreaPanel : public Component {
public:
    // Screen pixels kept clear above the safe area's bottom edge, asked each frame; none when
    // empty.
    std::function<float()> bottomBand;

protected:
    void OnCreate() override { Fit(); }
    void OnUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace engine
