#pragma once
// A burst of sparks on the UI: Play() throws `count` small images out from the centre of its
// rect in all directions; each flies `distance` canvas units with a spin, shrinks and fades
// within `lifetime` seconds. The images are made once, before the first burst, and reused;
// a burst started while one runs starts them all again. (The scene's particle systems draw
// behind the canvases, so a screen that wants sparks over its cards uses this.)

#include <memory>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace PaxLib {

class UIParticleBurst : public engine::Component {
public:
    std::shared_ptr<const engine::Sprite> sprite;
    std::vector<engine::Color> colors{engine::Color::White()};
    int count = 14;
    float distance = 220;
    float size = 36;
    float lifetime = 0.55f;

    void Play();
    bool IsPlaying() const;
    const std::vector<engine::Handle<engine::Image>>& Sparks() const { return _mSparks; }

    void VisitHandles(engine::HandleVisitor& v) override { v(_mSparks); }

private:
    void EnsureSparks();
    std::vector<engine::Handle<engine::Image>> _mSparks;
};

}  // namespace PaxLib
