#pragma once
// Engine-wide lighting settings: the ambient colour added to every lit surface and the light
// chosen as the sun. There is no fog.

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"

namespace engine {

class RenderSettings final : public Service {
public:
    explicit RenderSettings(Engine&) {}

    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    // The light that lights the scene; when empty or switched off, the first enabled light.
    Handle<Light> sun;
};

}  // namespace engine
