/*
 * Builds the states, parameters and transitions that animators run, and looks them up by name.
 * Names become indices at the moment of the call, so a transition stores plain numbers; these stay
 * right because the lists are only appended to. States therefore have to exist before
 * SetDefaultState or a transition names them, while a parameter comes into being with the first
 * condition that uses it. A name that fails to resolve is logged and the controller stays usable.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine {

AnimatorTransition& AnimatorTransition::WhenTrigger(std::string_view trigger) {
    // A known name gives back its existing index, so two transitions waiting for "Show" share one
    // parameter. The call goes through owner_, a plain pointer, which is why a controller must
    // stay at its address.
    conditions_.push_back({owner_->AddParameter(trigger, true, false), true, true});
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenBool(std::string_view name, bool value) {
    // `value` is what the condition compares with, not the start value: a bool first declared here
    // starts false. A start value given through AddBool, earlier or later, is kept.
    conditions_.push_back({owner_->AddParameter(name, false, false), false, value});
    return *this;
}

AnimatorTransition& AnimatorTransition::AtExitTime(float normalizedTime) {
    hasExitTime_ = true;
    exitTime_ = normalizedTime < 0 ? 0 : normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::CanTransitionToSelf(bool can) {
    canTransitionToSelf_ = can;
    return *this;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorController& AnimatorController::AddState(std::string name,
                                                 std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
    // The first state of a name wins; the clip and speed of a second one are dropped.
    if (StateIndex(name) >= 0) {
        LogLine() << "AnimatorController '" << name_ << "': state '" << name << "' exists already";
        return *this;
    }
    states_.push_back({std::move(name), std::move(clip), speed});
    return *this;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    const int index = StateIndex(name);
    if (index >= 0)
        defaultState_ = index;
    else
        LogLine() << "AnimatorController '" << name_ << "': no state '" << name << "'";
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    // The constructor is private, so the object is made here, where friendship applies, and then
    // moved into the deque.
    AnimatorTransition& t = transitions_.emplace_back(AnimatorTransition(*this));
    t.from_ = StateIndex(from);
    t.to_ = StateIndex(to);
    if (t.from_ < 0 || t.to_ < 0) {
        LogLine() << "AnimatorController '" << name_ << "': transition " << from << " -> " << to
                  << " names a missing state and is never taken";
        // Both ends are overwritten, because a missing `from` came back as -1, which would
        // otherwise mean "any state".
        t.to_ = -1;
        t.from_ = -2;  // matches no state
    }
    return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    AnimatorTransition& t = transitions_.emplace_back(AnimatorTransition(*this));
    // from_ keeps its default of -1, any state. A missing target needs no repair, since -1 in to_
    // already marks a transition that is not taken.
    t.to_ = StateIndex(to);
    if (t.to_ < 0)
        LogLine() << "AnimatorController '" << name_ << "': transition to missing state '" << to
                  << "' is never taken";
    return t;
}

int AnimatorController::AddParameter(std::string_view name, bool isTrigger, bool initial) {
    const int index = ParameterIndex(name);
    if (index >= 0) {
        // The kind and start value of the first declaration stay; a conflicting later use only
        // gets a log line and the same index.
        if (parameters_[static_cast<size_t>(index)].isTrigger != isTrigger)
            LogLine() << "AnimatorController '" << name_ << "': parameter '" << name
                      << "' is used both as a trigger and as a bool";
        return index;
    }
    parameters_.push_back({std::string(name), isTrigger, initial});
    return static_cast<int>(parameters_.size()) - 1;
}

void AnimatorController::AddBool(std::string name, bool initial) {
    const int index = AddParameter(name, false, initial);
    // Set again because AddParameter ignores `initial` for a known name, such as one that WhenBool
    // declared before.
    parameters_[static_cast<size_t>(index)].initial = initial;
}

void AnimatorController::AddTrigger(std::string name) {
    AddParameter(name, true, false);
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& AnimatorController::StateName(int index) const {
    // Static, so that the returned reference outlives the call. It also serves the default index 0
    // of a controller without states.
    static const std::string none;
    return index >= 0 && static_cast<size_t>(index) < states_.size()
               ? states_[static_cast<size_t>(index)].name
               : none;
}

const std::string& AnimatorController::DefaultStateName() const {
    return StateName(defaultState_);
}

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    for (const auto& s : states_)
        if (s.clip && s.clip->Name() == clipName) return s.clip.get();
    return nullptr;
}

std::vector<const AnimationClip*> AnimatorController::Clips() const {
    std::vector<const AnimationClip*> out;
    for (const auto& s : states_) {
        if (!s.clip) continue;
        bool seen = false;
        for (const auto* c : out) seen = seen || c == s.clip.get();
        // Clips are compared by address, not by name: two states sharing one clip list it once.
        // The pointers are borrowed from the states.
        if (!seen) out.push_back(s.clip.get());
    }
    return out;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
