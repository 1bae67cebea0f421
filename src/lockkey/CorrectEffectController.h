#pragma once
// The effect the lock plays when all its pins are correct: a set of children, each with an
// animation, shown and played after a delay. Cancel stops a pending or shown effect and hides the
// children again. The children are collected, hidden and stopped once before the first frame.

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class CorrectEffectController : public engine::Component {
public:
    void Show(float delay);
    void Cancel();

    bool HoldsSequence() const { return static_cast<bool>(_mSequence); }

    void VisitHandles(engine::HandleVisitor& v) override { v(_mChildObjects, _mChildAnimations); }

protected:
    void OnCreate() override;

private:
    std::vector<engine::Handle<engine::SceneObject>> _mChildObjects;
    std::vector<engine::Handle<engine::Animation>> _mChildAnimations;
    engine::Sequence _mSequence;
};
