#pragma once
// A box thrown up by a push: half a second after it starts, a continuous upward force of 4000
// acts on its rigid body for one physics step.

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class BoxAnimation : public engine::Component {
public:
    static constexpr float kDelaySeconds = 0.5f;
    static constexpr engine::Vec3 kForce{0, 4000, 0};

    void setForce();

protected:
    void OnStart() override;
};
