/*
 * Collects the node's children with their animations and hides them, then reveals and plays them
 * from a delayed sequence. Cancel does nothing unless Show has set a sequence.
 */
#include "lockkey/CorrectEffectController.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"

void CorrectEffectController::OnCreate() {
    _mChildObjects.clear();
    _mChildAnimations.clear();
    for (engine::Node* child : GetNode().Children()) {
        engine::SceneObject& o = child->Owner();
        auto* animation = o.GetComponent<engine::Animation>();
        _mChildObjects.emplace_back(&o);
        // Stored even when null, so that both lists share one index.
        _mChildAnimations.emplace_back(animation);
        o.SetActive(false);
        if (animation != nullptr) animation->Stop();
    }
}

void CorrectEffectController::Show(float delay) {
    auto& tweens = engine::TweenSystem::Of(*this);
    _mSequence = tweens.NewSequence();
    // The callback captures `this`, so the sequence is targeted at this component and is killed
    // with it.
    _mSequence.SetTarget(*this).AppendInterval(delay).AppendCallback([this] {
        for (size_t i = 0; i < _mChildObjects.size(); ++i) {
            if (_mChildObjects[i]) _mChildObjects[i]->SetActive(true);
            if (_mChildAnimations[i]) _mChildAnimations[i]->Play();
        }
    });
}

void CorrectEffectController::Cancel() {
    if (!_mSequence) return;
    // Killed without completing, before the children are hidden again.
    _mSequence.Kill(false);
    _mSequence.Reset();
    for (size_t i = 0; i < _mChildObjects.size(); ++i) {
        if (_mChildObjects[i]) _mChildObjects[i]->SetActive(false);
        if (_mChildAnimations[i]) _mChildAnimations[i]->Stop();
    }
}
