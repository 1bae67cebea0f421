#include "ui/AbstractModalController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace PaxLib {

void AbstractModalController::OnCreate() {
    RegisterFrameEvent("DidShow_FrameEvent", [this] { DidShow_FrameEvent(); });
    RegisterFrameEvent("DidHide_FrameEvent", [this] { DidHide_FrameEvent(); });
}

void AbstractModalController::Show() {
    if (auto* animator = GetComponent<engine::Animator>())
        animator->SetTrigger("Show");
    else
        engine::LogLine() << "Modal '" << Owner().Name() << "' has no animator to show it";
}

void AbstractModalController::Hide(std::function<void()> callback) {
    _mCallbackHide = std::move(callback);
    if (auto* animator = GetComponent<engine::Animator>())
        animator->SetTrigger("Hide");
    else
        engine::LogLine() << "Modal '" << Owner().Name() << "' has no animator to hide it";
}

void AbstractModalController::DidShow_FrameEvent() {
    _mUserInteractionEnabled = true;
}

void AbstractModalController::DidHide_FrameEvent() {
    // Taken out first, so that a callback that hides again cannot run itself twice.
    std::function<void()> callback = std::exchange(_mCallbackHide, nullptr);
    if (callback) callback();
    GetEngine().Destroy(Owner());
}

}  // namespace PaxLib
