#pragma once
// The row of check marks over the play scene, one per customer of the stage; a mark turns on
// (its animator's "On") when that customer's lock opens halfway.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class ProgressCheckMarkController : public engine::Component {
public:
    void On() {
        if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("On");
    }
};

class ProgressController : public engine::Component {
public:
    // The object-template path of one mark; its root carries a ProgressCheckMarkController and
    // an animator.
    std::string TemplateCheckMarkObject;
    std::vector<engine::Handle<ProgressCheckMarkController>> _mProgressCheckMarkControllers;

    // Replaces the marks by `count` new ones, in order.
    void Setup(int count);
    // Turns mark `index` on; nothing for an index past the marks.
    void On(int index);

    void VisitHandles(engine::HandleVisitor& v) override { v(_mProgressCheckMarkControllers); }
};
