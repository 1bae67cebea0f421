#pragma once
// The playhead shared by Animation and Animator: one clip on one object, its time, the objects
// its tracks resolved to, and the frame events a step passed.
//
// Time runs in passes of the clip's length. An event at time t fires in the first step whose
// time reaches t (within kTimeEpsilon), once per pass, however far a step jumps; a step that
// wraps a looping clip fires the rest of the old pass and then the new pass's events. A point on
// the end of a pass is the end of that pass, so the last pose is always shown.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class SceneObject;

namespace anim_detail {

class ClipPlayer {
public:
    // Resolves the clip's tracks on `root` and shows the pose at `time`; events before `time`
    // count as passed.
    void Start(std::shared_ptr<const AnimationClip> clip, SceneObject& root, double time);
    void Stop();
    bool HasClip() const { return clip_ != nullptr; }
    const AnimationClip* Clip() const { return clip_.get(); }
    const std::shared_ptr<const AnimationClip>& SharedClip() const { return clip_; }

    // Time within the current pass, in [0, length].
    double Time() const { return time_; }
    // Moves within the pass without firing events.
    void Seek(double time);

    // Advances by `dt` (looping or holding at the end), shows the pose, and lists the events
    // passed; returns true when a clip that does not loop has reached its end in this step.
    bool Advance(double dt, bool loop);
    const std::vector<const FrameEvent*>& PassedEvents() const { return passed_; }

    void Sample();

private:
    void CollectEvents(double to);

    std::shared_ptr<const AnimationClip> clip_;
    Handle<SceneObject> root_;
    std::vector<Handle<SceneObject>> targets_;  // one per track; empty where the path is missing
    double time_ = 0;
    // Events whose time (minus the tolerance) is at or before this have fired in this pass.
    double fired_ = -std::numeric_limits<double>::infinity();
    std::vector<const FrameEvent*> passed_;
};

// Sends the events the player's last Advance() passed to the object of `player`'s component, in
// order; the clip stays alive while they run, whatever a handler does. Stops early, returning
// false, once a handler plays something else (it moves `epoch`), disables the component or
// destroys it or its object.
bool SendPassedEvents(const ClipPlayer& player, Component& component, const uint64_t& epoch);

}  // namespace anim_detail
}  // namespace engine
