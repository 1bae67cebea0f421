#pragma once
// A stand-in picture for the desktop and web hosts until scenes are drawn from their renderers:
// a lit box and cylinder on a textured floor, a transparent box, a second camera drawing into a
// render target that a UI panel shows, and UI-like quads, with a marker under the finger. A drag
// turns the box, so touches can be seen to arrive. It draws straight into the GPU layer.

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/host/gl/GlRenderer.h"

namespace engine::gl {

class HostTestScene {
public:
    // Uploads the meshes and textures it draws.
    explicit HostTestScene(GlRenderer& renderer);

    // Reads this frame's touches and draws one frame at the given drawing size.
    void Frame(Engine& engine, GlRenderer& renderer, int width, int height);

    float BoxYaw() const { return boxYaw_; }

private:
    float boxYaw_ = 30;
    float dragYaw_ = 0;
};

}  // namespace engine::gl
