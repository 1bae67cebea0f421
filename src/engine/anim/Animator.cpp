/*
 * Runs the state machine described by a shared controller, keeping this object's own parameter
 * values, current state and time in that state. Setting a parameter only stores it; AnimationStep
 * advances the time, sends the clip's events and then tries the transitions, which read the
 * parameters. Enter is the single way into a state, whether from Play, SetController, enabling or
 * a transition. state_ is -1 while no state is entered, as after disabling, and epoch_ lets a
 * running step notice that a track or handler changed the state.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    ResetParameters();
}

// The copy begins with the controller's initial parameter values, not with the other animator's
// current ones.
Animator::Animator(const Animator& other)
    : Component(other),
      anim_detail::Animated(other),
      controller_(other.controller_),
      speed_(other.speed_),
      unscaled_(other.unscaled_) {
    ResetParameters();
}

// Parameters and state_ are indices into the old controller's lists, so both are reset before a
// new state is entered. While inactive no state is entered; OnEnable does that later.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    ResetParameters();
    state_ = -1;
    player_.Stop();
    if (controller_ && controller_->StateCount() > 0 && IsActiveAndEnabled())
        Enter(controller_->defaultState_, 0.0);
}

// One value per controller parameter, at the same index. Triggers start unset whatever their
// initial value says.
void Animator::ResetParameters() {
    parameters_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters_)
        parameters_.push_back(!p.isTrigger && p.initial ? 1 : 0);
}

int Animator::Parameter(std::string_view name, bool trigger) const {
    const int index = controller_ ? controller_->ParameterIndex(name) : -1;
    // The size check covers a controller that gained parameters after ResetParameters ran.
    if (index < 0 || static_cast<size_t>(index) >= parameters_.size()) {
        LogLine() << "Animator on '" << Name() << "': no parameter '" << name << "'";
        return -1;
    }
    if (controller_->parameters_[static_cast<size_t>(index)].isTrigger != trigger) {
        LogLine() << "Animator on '" << Name() << "': '" << name << "' is not a "
                  << (trigger ? "trigger" : "bool");
        return -1;
    }
    return index;
}

// The trigger stays set until a transition uses it or ResetTrigger clears it, even across
// disabling and enabling.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, true); i >= 0) parameters_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, true); i >= 0) parameters_[static_cast<size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = Parameter(name, true);
    return i >= 0 && parameters_[static_cast<size_t>(i)] != 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, false); i >= 0)
        parameters_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, false);
    return i >= 0 && parameters_[static_cast<size_t>(i)] != 0;
}

// Naming the current state restarts it.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int index = controller_ ? controller_->StateIndex(stateName) : -1;
    if (index < 0) {
        LogLine() << "Animator on '" << Name() << "': no state '" << stateName << "'";
        return;
    }
    if (!IsActiveAndEnabled()) {
        LogLine() << "Animator on '" << Name() << "': Play while inactive does nothing";
        return;
    }
    Enter(index, normalizedTime);
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return controller_ ? controller_->StateName(state_) : none;
}

double Animator::ClipLength() const {
    if (!controller_ || state_ < 0) return 0;
    const auto& clip = controller_->states_[static_cast<size_t>(state_)].clip;
    return clip ? clip->Length() : 0.0;
}

// A looping clip of almost no length counts as not looping, which keeps zero out of the fmod in
// Enter and the division in ExitTimeReached.
bool Animator::StateLoops() const {
    if (!controller_ || state_ < 0) return false;
    const auto& clip = controller_->states_[static_cast<size_t>(state_)].clip;
    return clip && clip->IsLooping() && clip->Length() > kTimeEpsilon;
}

// Not wrapped for loops: 3 seconds into a looping 2 second clip gives 1.5. A state without a clip
// or length counts as finished, at 1.
float Animator::NormalizedTime() const {
    if (state_ < 0) return 0.0f;
    const double length = ClipLength();
    return length > 0 ? static_cast<float>(stateTime_ / length) : 1.0f;
}

void Animator::Enter(int state, double normalizedTime) {
    state_ = state;
    ++epoch_;
    enteredFrame_ = GetEngine().Time().frameCount;
    const auto& s = controller_->states_[static_cast<size_t>(state)];
    const double length = s.clip ? s.clip->Length() : 0.0;
    stateTime_ = (normalizedTime > 0 ? normalizedTime : 0.0) * length;
    // A state entered at its start counts exit points at 0 on its first step.
    lastTime_ = normalizedTime > 0 ? stateTime_ : -std::numeric_limits<double>::infinity();
    if (!s.clip) {
        player_.Stop();
        return;
    }
    // stateTime_ may lie beyond the clip. Entering a 2 second clip at 1.25 gives 2.5, which plays
    // from 0.5 when looping and from the end, 2, when not.
    const double within =
        StateLoops() ? std::fmod(stateTime_, length) : std::min(stateTime_, length);
    player_.Start(s.clip, Owner(), within);
}

void Animator::OnEnable() {
    AnimationSystem::Of(*this).Add(*this);
    if (controller_ && controller_->StateCount() > 0) Enter(controller_->defaultState_, 0.0);
}

void Animator::OnDisable() {
    AnimationSystem::Of(*this).Remove(*this);
    // Tells an AnimationStep that is still running that its state is gone.
    ++epoch_;
    state_ = -1;
    player_.Stop();
}

// Without looping, this stays true on every step past the point, so a condition may come true
// later. With looping, it is true only in the step that passes a point, and a condition that comes
// later waits for the next pass.
bool Animator::ExitTimeReached(const AnimatorTransition& t, bool advanced, double before,
                               double after) const {
    if (!advanced) return false;
    const double length = ClipLength();
    const double point = static_cast<double>(t.exitTime_) * length;
    if (!StateLoops()) return after >= point - kTimeEpsilon;
    // Looping: the points point + k × length, k = 0, 1, …; reached when a step passes one.
    const double k = std::floor((after - point + kTimeEpsilon) / length);
    if (k < 0) return false;
    return point + k * length - kTimeEpsilon > before;
}

bool Animator::TryTransitions(bool advanced, double before, double after) {
    // The first pass takes transitions from any state (from_ is -1), the second those from the
    // current state, so the former win. Within a pass the controller's order decides, and at most
    // one transition fires per step.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : controller_->transitions_) {
            if (t.to_ < 0) continue;
            if (pass == 0) {
                if (t.from_ != -1) continue;
                if (!t.canTransitionToSelf_ && t.to_ == state_) continue;
            } else if (t.from_ != state_) {
                continue;
            }
            // A transition without conditions and without exit time would fire every frame.
            if (t.conditions_.empty() && !t.hasExitTime_) continue;
            if (t.hasExitTime_ && !ExitTimeReached(t, advanced, before, after)) continue;
            bool holds = true;
            for (const auto& c : t.conditions_) {
                // An index out of range reads as unset; a negative one becomes huge in the cast
                // and fails the same check.
                const bool set = static_cast<size_t>(c.parameter) < parameters_.size() &&
                                 parameters_[static_cast<size_t>(c.parameter)] != 0;
                holds = holds && (c.isTrigger ? set : set == c.value);
            }
            if (!holds) continue;
            // Triggers are used up only once all conditions hold; otherwise they stay set for a
            // later step. No range check is needed, since a trigger condition can hold only with a
            // valid index.
            for (const auto& c : t.conditions_)
                if (c.isTrigger) parameters_[static_cast<size_t>(c.parameter)] = 0;
            Enter(t.to_, 0.0);
            return true;
        }
    }
    return false;
}

void Animator::AnimationStep(float deltaTime, float unscaledDeltaTime, int64_t frame) {
    if (!controller_ || state_ < 0) return;
    bool advanced = false;
    // Saved before lastTime_ is overwritten, as the exit time test needs both ends of the step.
    const double before = lastTime_;
    // In the frame of entry the time stands still, but transitions are still tried, so one that
    // depends on conditions alone can fire at once.
    if (frame > enteredFrame_) {
        const auto& s = controller_->states_[static_cast<size_t>(state_)];
        double dt = static_cast<double>(unscaled_ ? unscaledDeltaTime : deltaTime) * speed_ *
                    static_cast<double>(s.speed);
        // A negative speed holds the state in place instead of running it backwards.
        if (dt < 0) dt = 0;
        advanced = true;
        stateTime_ += dt;
        lastTime_ = stateTime_;
        if (player_.HasClip()) {
            const uint64_t entry = epoch_;
            player_.Advance(dt, StateLoops());
            // A track may have deactivated the object (and so this animator).
            if (epoch_ != entry || state_ < 0 || !IsActiveAndEnabled()) return;
            // When a handler changed the state, the step ends here: before and stateTime_ would no
            // longer belong to the same state.
            if (!anim_detail::SendPassedEvents(player_, *this, epoch_)) return;
        }
    }
    TryTransitions(advanced, before, stateTime_);
}

}  // namespace engine
