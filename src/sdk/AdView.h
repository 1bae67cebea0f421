#pragma once
// Marks the rectangle of an ad on screen with its kind, so that what looks at the screen from
// outside (the game's probe, tests) can tell an ad from the game's own UI. A stand-in places it
// on the object whose rectangle is the ad; an SDK that draws outside the engine has none.

#include <string>

#include "engine/core/Component.h"

namespace sdk {

class AdView : public engine::Component {
public:
    // "banner", "rectangle", "interstitial" or "rewarded".
    std::string kind;
};

}  // namespace sdk
