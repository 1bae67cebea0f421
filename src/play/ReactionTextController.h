#pragma once
// An animated word over the scene ("GREAT!"): its characters pop in one after another with an
// overshoot and fade out the same way. It starts hidden (its object inactive). The play flow
// does not call it; animations and controls of the scene may.

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Label;
class TweenSystem;
}  // namespace engine

class ReactionTextController : public engine::Component {
public:
    static constexpr float kCharacterSeconds = 0.25f;
    static constexpr float kStagger = 0.25f;  // the last character starts this much later
    static constexpr float kOvershoot = 5.0f;

    bool _mIsShow = false;

    void Show();
    void Hide();

protected:
    void OnStart() override;

private:
    // Kills the running sequence and starts an empty one on `label`.
    engine::TweenSystem& RestartSequence(engine::Label& label);

    engine::Sequence sequence_;
};
