#pragma once
// The animation service: advances every enabled Animation, Animator and ParticleSystem once per
// frame, in the frame loop's tween phase right after the tweens (so an animated property wins
// over a tween of the same property, and late updates see this frame's poses).
//
// Timing, the same for all three: something started in frame F (a clip played, a state
// entered, a particle system played) shows its time-0 pose at once and advances from frame F + 1
// by each frame's delta; an event at time t fires in the first frame whose time reaches t. So a
// 0.5 s "Show" state entered in frame F reaches its end event in frame F + 30.

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Component;

namespace anim_detail {
// What the service steps. `frame` is the engine's frame count, to skip what started this frame.
class Animated {
public:
    virtual ~Animated() = default;
    virtual void AnimationStep(float deltaTime, float unscaledDeltaTime, int64_t frame) = 0;
};
}  // namespace anim_detail

class AnimationSystem final : public Service {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem& Of(const Component& component);

    // Components add themselves while enabled; the order of enabling is the order of stepping.
    void Add(anim_detail::Animated& animated);
    void Remove(anim_detail::Animated& animated);
    size_t Count() const;

private:
    void Update(float deltaTime);

    Engine& engine_;
    ListenerId hook_ = 0;
    std::vector<anim_detail::Animated*> animated_;
    bool holes_ = false;
};

}  // namespace engine
