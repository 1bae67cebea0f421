/*
 * Plays one named clip at a time through player_, stepped once per frame by AnimationSystem while
 * the component is enabled. Play marks the clip as current, notes the frame and starts the player;
 * AnimationStep skips that frame, then advances the player and sends the frame events it passed.
 * Tracks and event handlers can stop or replace the clip in the middle of a step, so every start,
 * stop and end raises epoch_, which the step compares. OnDisable stops playback, so enabling again
 * starts the default clip from its beginning.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

Animation::Animation(const Animation& other)
    : Component(other),
      anim_detail::Animated(other),
      clips_(other.clips_),
      defaultClip_(other.defaultClip_),
      playAutomatically_(other.playAutomatically_),
      speed_(other.speed_),
      unscaled_(other.unscaled_) {}

Animation& Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return *this;
    // Copied out before the call, since moving clip in the same argument list could empty it
    // before its name is read.
    std::string name = clip->Name();
    return AddClip(std::move(clip), std::move(name));
}

Animation& Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) return *this;
    // A name given to SetDefaultClip beforehand is kept, and then this clip does not start by
    // itself.
    const bool becomesDefault = defaultClip_.empty();
    if (becomesDefault) defaultClip_ = name;
    bool replaced = false;
    // Names are unique in clips_, so clip is moved from at most once. A replaced clip keeps its
    // place in the list.
    for (auto& [n, c] : clips_)
        if (n == name) {
            c = std::move(clip);
            replaced = true;
        }
    if (!replaced) clips_.emplace_back(std::move(name), std::move(clip));
    // Added to an enabled component (as builders do right after AddComponent), the default clip
    // starts as it would have on enabling.
    if (becomesDefault && playAutomatically_ && !playing_ && IsActiveAndEnabled()) Play();
    return *this;
}

const std::shared_ptr<const AnimationClip>* Animation::Find(std::string_view name) const {
    for (const auto& [n, c] : clips_)
        if (n == name) return &c;
    return nullptr;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    const auto* c = Find(name);
    return c != nullptr ? c->get() : nullptr;
}

// The name is not looked up here; if no clip has it, Play() logs that and returns false.
void Animation::SetDefaultClip(std::string_view name) {
    defaultClip_ = std::string(name);
}

bool Animation::Play() {
    return !defaultClip_.empty() && Play(defaultClip_);
}

bool Animation::Play(std::string_view name) {
    const auto* clip = Find(name);
    if (clip == nullptr) {
        LogLine() << "Animation on '" << Name() << "': no clip named '" << name << "'";
        return false;
    }
    if (!IsActiveAndEnabled()) return false;
    // Copied first: `name` may be current_ itself.
    std::string next(name);
    // Set before player_.Start: a track in the first pose may disable this component, and the Stop
    // from OnDisable must come last.
    current_ = std::move(next);
    playing_ = true;
    startFrame_ = GetEngine().Time().frameCount;
    ++epoch_;
    player_.Start(*clip, Owner(), 0.0);
    return true;
}

// Rewinds without sampling, so the pose stays while NormalizedTime goes back to 0. current_ keeps
// its name.
void Animation::Stop() {
    if (!playing_) return;
    playing_ = false;
    ++epoch_;
    player_.Seek(0.0);
}

void Animation::Stop(std::string_view name) {
    if (playing_ && current_ == name) Stop();
}

float Animation::NormalizedTime() const {
    const AnimationClip* clip = player_.Clip();
    if (clip == nullptr || clip->Length() <= 0) return 0.0f;
    return static_cast<float>(player_.Time() / clip->Length());
}

// Needs only a clip in the player, so it also poses a stopped component, without setting it
// playing.
void Animation::SetNormalizedTime(float normalized) {
    const AnimationClip* clip = player_.Clip();
    if (clip == nullptr) return;
    player_.Seek(static_cast<double>(normalized) * clip->Length());
    player_.Sample();
}

void Animation::OnEnable() {
    AnimationSystem::Of(*this).Add(*this);
    if (playAutomatically_) Play();
}

void Animation::OnDisable() {
    AnimationSystem::Of(*this).Remove(*this);
    Stop();
}

void Animation::AnimationStep(float deltaTime, float unscaledDeltaTime, int64_t frame) {
    if (!playing_ || frame <= startFrame_ || !player_.HasClip()) return;
    const WrapMode wrap = player_.Clip()->Wrap();
    const double dt = static_cast<double>(unscaled_ ? unscaledDeltaTime : deltaTime) * speed_;
    const uint64_t entry = epoch_;
    const bool ended = player_.Advance(dt, wrap == WrapMode::Loop);
    // A track may have deactivated the object (and so stopped this component).
    if (epoch_ != entry || !IsActiveAndEnabled()) return;
    // Marked as ended before the events go out, so a handler on the last frame sees IsPlaying
    // false and may play another clip. ClampForever also reaches its end here but stays playing.
    if (ended && wrap == WrapMode::Once) {
        playing_ = false;
        ++epoch_;
    }
    anim_detail::SendPassedEvents(player_, *this, epoch_);
}

}  // namespace engine
