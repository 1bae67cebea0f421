#pragma once
// Clips the UI below its object to its own rect: what lies outside is neither drawn nor hit (a
// scroll view's viewport carries one, so that scrolled-away items cannot be tapped).

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {
public:
    // Pixels of softness at the edges, for the drawing host.
    float softness = 0;
};

}  // namespace engine
