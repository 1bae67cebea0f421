#pragma once
// A directional light: parallel rays along its node's forward (+Z), with a colour and an
// intensity. The scene is lit by one such light (RenderSettings::sun, or else the first one
// enabled) plus the ambient colour of RenderSettings.

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/math/Color.h"

namespace engine {

class Light final : public Component {
public:
    Color color = Color::White();
    float intensity = 1;

    // The direction the light travels, in world space.
    Vec3 Direction() const { return GetNode().Forward(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
