#pragma once
// A stand-in picture for the desktop and web hosts until scenes are drawn from their renderers:
// a lit box and cylinder on a textured floor, a transparent box, a second camera drawing into a
// render target that a UI panel shows, and UI-like quads, with a marker under the finger. A drag
// turns the box, so touches can be seen to arrive; each touch clicks and the music loop plays,
// so the sound device is exercised too. It draws straight into the GPU layer.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/host/gl/GlRenderer.h"

namespace engine::gl {

class HostTestScene {
public:
    // Uploads the meshes and textures it draws and loads its sounds from
    // <resources>/Sounds (missing sounds are skipped).
    HostTestScene(Engine& engine, GlRenderer& renderer, const std::string& resources);

    // Reads this frame's touches and draws one frame at the given drawing size.
    void Frame(Engine& engine, GlRenderer& renderer, int width, int height);

    float BoxYaw() const { return boxYaw_; }

private:
    float boxYaw_ = 30;
    float dragYaw_ = 0;
    Handle<AudioSource> speaker_;
    std::shared_ptr<const AudioClip> click_;
};

}  // namespace engine::gl
