#pragma once
// An animator controller: a state machine of clips, shared by every Animator that uses it. Each
// state plays one clip; transitions lead from a state (or from any state) to another when their
// conditions hold: named triggers, bools, and the exit time (the share of the state's clip that
// has played).
//
//   auto c = std::make_shared<engine::AnimatorController>("Modal");
//   c->AddState("Hidden", hiddenClip);              // the first state is the default one
//   c->AddState("Show", showClip);                  // its clip calls DidShow_FrameEvent at its end
//   c->AddState("Shown", shownClip);
//   c->AddState("Hide", hideClip);
//   c->AddAnyStateTransition("Show").WhenTrigger("Show");
//   c->AddTransition("Show", "Shown").AtExitTime();  // when the clip has ended
//   c->AddAnyStateTransition("Hide").WhenTrigger("Hide");
//
// Parameters are declared by the conditions that use them (or explicitly, for a bool's start
// value). Transitions are instant: the new state's clip starts at its beginning.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimatorController;
class Animator;

class AnimatorTransition {
public:
    // All conditions must hold; a transition whose triggers fire consumes them.
    AnimatorTransition& WhenTrigger(std::string_view trigger);
    AnimatorTransition& WhenBool(std::string_view name, bool value = true);
    // Holds once this share of the clip has played (1: at its end). In a looping state it
    // holds at that point of every pass; in one that does not loop, from then on.
    AnimatorTransition& AtExitTime(float normalizedTime = 1.0f);
    // For transitions from any state: whether it may restart the state it leads to (true by
    // default, so that a trigger replays its state).
    AnimatorTransition& CanTransitionToSelf(bool can);

private:
    friend class AnimatorController;
    friend class Animator;
    struct Condition {
        int parameter;
        bool isTrigger;
        bool value;
    };
    explicit AnimatorTransition(AnimatorController& owner) : owner_(&owner) {}

    AnimatorController* owner_;
    int from_ = -1;  // -1: any state
    int to_ = -1;    // -1: a transition to a missing state, never taken
    std::vector<Condition> conditions_;
    bool hasExitTime_ = false;
    float exitTime_ = 1.0f;
    bool canTransitionToSelf_ = true;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {});
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& Name() const { return name_; }

    // A state without a clip lasts no time. `speed` multiplies the animator's speed.
    AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed = 1.0f);
    void SetDefaultState(std::string_view name);
    // States are added before the transitions that name them.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    AnimatorTransition& AddAnyStateTransition(std::string_view to);
    void AddBool(std::string name, bool initial = false);
    void AddTrigger(std::string name);

    int StateIndex(std::string_view name) const;
    size_t StateCount() const { return states_.size(); }
    const std::string& StateName(int index) const;
    const std::string& DefaultStateName() const;
    // The clips of the states, by the clip's name.
    const AnimationClip* FindClip(std::string_view clipName) const;
    std::vector<const AnimationClip*> Clips() const;
    int ParameterIndex(std::string_view name) const;

private:
    friend class AnimatorTransition;
    friend class Animator;
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed;
    };
    struct Parameter {
        std::string name;
        bool isTrigger;
        bool initial;
    };
    int AddParameter(std::string_view name, bool isTrigger, bool initial);

    std::string name_;
    std::vector<State> states_;
    int defaultState_ = 0;
    std::vector<Parameter> parameters_;
    std::deque<AnimatorTransition> transitions_;  // a deque keeps returned references valid
};

}  // namespace engine
