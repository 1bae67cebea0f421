#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Light::OnEnable() {
    GetEngine().GetService<RenderScene>().Add(*this);
}

void Light::OnDisable() {
    GetEngine().GetService<RenderScene>().Remove(*this);
}

}  // namespace engine
