#pragma once
// A component that plays named clips on its object, one at a time: Play(name) stops whatever
// else played and starts that clip from its beginning. The first clip added is the default
// clip, which Play() plays and which starts by itself whenever the component becomes enabled,
// or when it is added to an enabled component (unless SetPlayAutomatically(false)).
//
// A clip plays by its wrap mode: Once stops on the last pose (IsPlaying turns false in that
// frame), Loop repeats, ClampForever holds the last pose and stays playing until stopped.
// Stopping leaves the pose where it is. Frame events go to the object's FrameEventReceivers.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"

namespace engine {

class Animation : public Component, private anim_detail::Animated {
public:
    Animation() = default;
    // A copy has the same clips and settings; nothing is playing in it until it plays.
    Animation(const Animation& other);

    // Under the clip's own name, or under `name`.
    Animation& AddClip(std::shared_ptr<const AnimationClip> clip);
    Animation& AddClip(std::shared_ptr<const AnimationClip> clip, std::string name);
    const AnimationClip* GetClip(std::string_view name) const;
    size_t ClipCount() const { return clips_.size(); }
    void SetDefaultClip(std::string_view name);
    const std::string& DefaultClipName() const { return defaultClip_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }
    bool PlayAutomatically() const { return playAutomatically_; }

    // False (and nothing happens) when there is no such clip or the component is not active.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const { return playing_ && current_ == name; }
    // The clip playing (or last played), or "".
    const std::string& CurrentClipName() const { return current_; }

    // Time through the current clip's pass, 0 to 1. Setting it moves there without firing the
    // events in between.
    float NormalizedTime() const;
    void SetNormalizedTime(float normalized);
    void SetSpeed(float speed) { speed_ = speed; }
    float Speed() const { return speed_; }
    void SetUnscaledTime(bool unscaled) { unscaled_ = unscaled; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AnimationStep(float deltaTime, float unscaledDeltaTime, int64_t frame) override;
    const std::shared_ptr<const AnimationClip>* Find(std::string_view name) const;

    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> clips_;
    std::string defaultClip_;
    bool playAutomatically_ = true;
    float speed_ = 1;
    bool unscaled_ = false;

    anim_detail::ClipPlayer player_;
    std::string current_;
    bool playing_ = false;
    int64_t startFrame_ = 0;
    uint64_t epoch_ = 0;  // changes whenever what plays changes, so a step can tell
};

}  // namespace engine
