/*
 * Moves a playhead through one clip, poses the animated objects and gathers the frame events
 * passed on the way. Start resolves the tracks; each Advance then lists events, moves the time and
 * samples the pose. The caller sends the listed events before the next Advance, which clears them.
 * fired_ records how far the current pass has been searched and falls back to minus infinity when
 * a new pass begins.
 */
#include "engine/anim/ClipPlayer.h"

#include <cmath>

#include "engine/anim/FrameEvents.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine::anim_detail {
namespace {
constexpr double kNever = -std::numeric_limits<double>::infinity();
// A looping clip far shorter than a frame must not spin for long in one step.
constexpr int kMaxPassesPerStep = 1000;
}  // namespace

void ClipPlayer::Start(std::shared_ptr<const AnimationClip> clip, SceneObject& root, double time) {
    clip_ = std::move(clip);
    root_ = Handle<SceneObject>(root);
    targets_.clear();
    passed_.clear();
    if (!clip_) return;
    // One entry per track, even for a path that was not found, because Sample pairs targets with
    // tracks by index.
    for (const auto& track : clip_->tracks_) targets_.emplace_back(clip_->Resolve(root, track));
    Seek(time);
    Sample();
}

void ClipPlayer::Stop() {
    clip_.reset();
    root_.Reset();
    targets_.clear();
    passed_.clear();
    time_ = 0;
    fired_ = kNever;
}

void ClipPlayer::Seek(double time) {
    if (!clip_) return;
    const double length = clip_->Length();
    time_ = time < 0 ? 0 : (time > length ? length : time);
    // At time 0 nothing counts as passed, so an event at 0 still fires in the first step. After a
    // seek to 0.5, an event at 0.5 is skipped, its threshold lying just below the mark.
    fired_ = time_ > 0 ? time_ : kNever;
}

void ClipPlayer::CollectEvents(double to) {
    for (const FrameEvent& e : clip_->Events()) {
        const double threshold = static_cast<double>(e.time) - kTimeEpsilon;
        // With fired_ at 0.4 and `to` at 0.6, an event at 0.5 is listed; the next step, to 0.8,
        // starts from 0.6 and leaves it out.
        if (threshold <= to && threshold > fired_) passed_.push_back(&e);
    }
    // The mark does not move back here, so a backward step cannot make events repeat within a
    // pass.
    if (to > fired_) fired_ = to;
}

bool ClipPlayer::Advance(double dt, bool loop) {
    passed_.clear();
    if (!clip_) return false;
    const double length = clip_->Length();
    if (length <= kTimeEpsilon) {
        // Every step is a whole pass of a clip without length.
        if (loop) fired_ = kNever;
        // Without looping, the mark stays at 0 after the first step, and later steps list nothing.
        CollectEvents(0);
        time_ = 0;
        Sample();
        return !loop;
    }
    double t = time_ + dt;
    if (!loop) {
        const bool ended = t >= length - kTimeEpsilon;
        if (ended) t = length;
        CollectEvents(t);
        time_ = t;
        Sample();
        return ended;
    }
    int passes = 0;
    // For length 1, time 0.9 and dt 1.3, t is 2.2: the rest of the old pass is listed, then one
    // whole pass, and t ends at 0.2 in a third.
    while (t >= length - kTimeEpsilon) {
        CollectEvents(length);
        const double rest = t - length;
        if (rest < kTimeEpsilon) {
            t = length;
            break;
        }
        t = rest;
        fired_ = kNever;
        if (++passes >= kMaxPassesPerStep) {
            // The remaining whole passes are dropped with their events; only the position within
            // the pass is kept.
            t = std::fmod(t, length);
            break;
        }
    }
    CollectEvents(t);
    time_ = t;
    Sample();
    return false;
}

void ClipPlayer::Sample() {
    // Held locally: a track that deactivates the animated object stops this player midway.
    const std::shared_ptr<const AnimationClip> clip = clip_;
    if (!clip) return;
    const auto& tracks = clip->tracks_;
    const float t = static_cast<float>(time_);
    for (size_t i = 0; i < tracks.size() && i < targets_.size(); ++i) {
        SceneObject* target = targets_[i].Get();
        if (target == nullptr) {
            // Not there when the clip started (children added after it) or gone since: look
            // again, so that a track binds as soon as its object exists.
            SceneObject* root = root_.Get();
            if (root == nullptr) return;
            target = clip->Resolve(*root, tracks[i]);
            if (target == nullptr) continue;
            targets_[i] = Handle<SceneObject>(target);
        }
        clip->Apply(tracks[i], *target, t);
        // Apply may have led to another Start or Stop, after which targets_ no longer belongs to
        // these tracks.
        if (clip_ != clip) return;
    }
}

bool SendPassedEvents(const ClipPlayer& player, Component& component, const uint64_t& epoch) {
    const auto& passed = player.PassedEvents();
    if (passed.empty()) return true;
    const std::shared_ptr<const AnimationClip> keep = player.SharedClip();
    const uint64_t entry = epoch;
    const size_t count = passed.size();
    for (size_t i = 0; i < count; ++i) {
        SendFrameEvent(component.Owner(), passed[i]->name);
        // `passed` refers to the player's own list, which Start and Stop empty. Code that restarts
        // the player must therefore change `epoch`, so that the loop ends before reading the list
        // again.
        if (epoch != entry || !component.IsActiveAndEnabled() ||
            component.Owner().IsDestroyRequested() || component.IsDestroyRequested())
            return false;
    }
    return true;
}

}  // namespace engine::anim_detail
