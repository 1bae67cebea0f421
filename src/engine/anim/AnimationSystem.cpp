#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    // The tween hook goes first, whichever service is asked for first.
    engine_.GetService<TweenSystem>();
    hook_ = engine_.AddPhaseHook(FramePhase::Tweens, [this](float dt) { Update(dt); });
}

AnimationSystem::~AnimationSystem() {
    engine_.RemovePhaseHook(FramePhase::Tweens, hook_);
}

AnimationSystem& AnimationSystem::Of(const Component& component) {
    return component.GetEngine().GetService<AnimationSystem>();
}

void AnimationSystem::Add(anim_detail::Animated& animated) {
    if (std::find(animated_.begin(), animated_.end(), &animated) != animated_.end()) return;
    animated_.push_back(&animated);
}

void AnimationSystem::Remove(anim_detail::Animated& animated) {
    // A hole, not an erase: the list may be walked right now.
    for (auto& a : animated_)
        if (a == &animated) {
            a = nullptr;
            holes_ = true;
        }
}

size_t AnimationSystem::Count() const {
    return static_cast<size_t>(
        std::count_if(animated_.begin(), animated_.end(), [](auto* a) { return a != nullptr; }));
}

void AnimationSystem::Update(float deltaTime) {
    const float unscaled = engine_.Time().unscaledDeltaTime;
    const int64_t frame = engine_.Time().frameCount;
    // Those enabled during this walk start in the next frame anyway.
    const size_t n = animated_.size();
    for (size_t i = 0; i < n; ++i)
        if (anim_detail::Animated* a = animated_[i]) a->AnimationStep(deltaTime, unscaled, frame);
    if (holes_) {
        std::erase(animated_, nullptr);
        holes_ = false;
    }
}

}  // namespace engine
