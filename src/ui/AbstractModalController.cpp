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
    showing_ = true;
    // Every button of the modal notes a click during the show clip, to be taken at its end.
    if (!listening_) {
        listening_ = true;
        engine::Handle<AbstractModalController> self(this);
        for (engine::Button* button : Owner().GetComponentsInChildren<engine::Button>(true)) {
            engine::Handle<engine::Button> handle(button);
            button->onClick.AddListener([self, handle] {
                AbstractModalController* m = self.Get();
                if (m != nullptr && m->showing_ && !m->entryTap_) m->entryTap_ = handle;
            });
        }
    }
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
    showing_ = false;
    engine::Button* tapped = std::exchange(entryTap_, nullptr).Get();
    if (tapped != nullptr && tapped->IsActiveAndEnabled() && tapped->IsInteractable())
        tapped->onClick.Invoke();
}

void AbstractModalController::DidHide_FrameEvent() {
    // Taken out first, so that a callback that hides again cannot run itself twice.
    std::function<void()> callback = std::exchange(_mCallbackHide, nullptr);
    if (callback) callback();
    GetEngine().Destroy(Owner());
}

}  // namespace PaxLib
