/*
 * Drives the box's animator by triggers and reports back from a frame event of the opening clip.
 * Open stores the callback and fires the trigger; the frame event, registered at creation, plays
 * the coins, runs the callback and then removes the animator. Triggers sent after that have no
 * effect, because SetTrigger does nothing without an animator.
 */
#include "lockkey/DoorController.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "ui/VibeHelper.h"

void DoorController::OnCreate() {
    RegisterFrameEvent(kDidOpenEvent, [this] { DidOpenAnimation_FrameEvent(); });
}

void DoorController::OnStart() {
    if (_mCorrectCircleObject) _mCorrectCircleObject->SetActive(false);
}

CylinderController* DoorController::GetCylinderController() {
    // The search runs again on each call for as long as the handle is empty, so a cylinder that
    // turns up later is still found.
    if (!_mCylinderController)
        _mCylinderController = Owner().GetComponentInChildren<CylinderController>(false);
    return _mCylinderController.Get();
}

engine::SceneObject* DoorController::CylinderObject() {
    CylinderController* c = GetCylinderController();
    return c != nullptr ? &c->Owner() : nullptr;
}

engine::SceneObject* DoorController::HoleObject() {
    CylinderController* c = GetCylinderController();
    return c != nullptr ? c->Hole() : nullptr;
}

void DoorController::Unlock() {
    if (!_mCorrectCircleObject) return;
    _mCorrectCircleObject->SetActive(true);
    if (auto* animation = _mCorrectCircleObject->GetComponent<engine::Animation>())
        animation->Play();
}

void DoorController::SetTrigger(const char* trigger) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

void DoorController::Put() {
    SetTrigger(kPutTrigger);
}

void DoorController::Open(std::function<void()> callback) {
    _mCallbackOpen = std::move(callback);
    PaxLib::VibeHelper::Success();
    SetTrigger(kOpenTrigger);
}

void DoorController::DidOpenAnimation_FrameEvent() {
    if (_mCoinParticle) _mCoinParticle->Play();
    if (_mCallbackOpen) {
        auto callback = std::move(_mCallbackOpen);
        // Emptied before the call, so that the callback may pass a new one to Open without having
        // it wiped afterwards.
        _mCallbackOpen = nullptr;
        callback();
    }
    // Without its animator the box keeps the opened pose.
    if (auto* animator = GetComponent<engine::Animator>()) GetEngine().Destroy(*animator);
}
