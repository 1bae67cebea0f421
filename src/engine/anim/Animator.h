#pragma once
// A component that runs an AnimatorController on its object: it plays the current state's clip
// and moves between states as triggers, bools and exit times allow.
//
// One frame of an animator: the current state's clip advances (unless the state was entered in
// this frame), its pose is set and the frame events it passed fire, each once; then the
// transitions are tried, from any state first, then the current state's, in the order they were
// added, and the first whose conditions hold is taken (at most one per frame) and consumes its
// triggers. A trigger stays set until a transition consumes it or ResetTrigger clears it.
//
// Becoming enabled enters the controller's default state (parameters keep their values, so a
// trigger set while the object was inactive still counts).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component, private anim_detail::Animated {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A copy uses the same controller with fresh parameters; it enters the default state when
    // it becomes enabled.
    Animator(const Animator& other);

    // Parameters start at their initial values; an enabled animator enters the default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    // --- Parameters (unknown names are logged and ignored) -------------------------------------
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // --- States ----------------------------------------------------------------------------------
    // Enters a state at once, its clip from `normalizedTime`.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // "" without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
    // Time in the current state over its clip's length; it goes past 1 in a state that does not
    // loop and counts passes in one that does.
    float NormalizedTime() const;
    void SetSpeed(float speed) { speed_ = speed; }
    float Speed() const { return speed_; }
    void SetUnscaledTime(bool unscaled) { unscaled_ = unscaled; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AnimationStep(float deltaTime, float unscaledDeltaTime, int64_t frame) override;
    void Enter(int state, double normalizedTime);
    void ResetParameters();
    int Parameter(std::string_view name, bool trigger) const;
    bool TryTransitions(bool advanced, double before, double after);
    bool ExitTimeReached(const AnimatorTransition& t, bool advanced, double before,
                         double after) const;
    double ClipLength() const;
    bool StateLoops() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<uint8_t> parameters_;
    float speed_ = 1;
    bool unscaled_ = false;

    int state_ = -1;
    anim_detail::ClipPlayer player_;
    double stateTime_ = 0;  // seconds in the current state, all passes
    double lastTime_ = 0;   // stateTime_ after the last step (exit points up to it are passed)
    int64_t enteredFrame_ = 0;
    uint64_t epoch_ = 0;  // changes with every state entry, so a step can tell
};

}  // namespace engine
