#pragma once
// The shop owner, the player's character: wears the owner skins the player has chosen and plays
// its idle, unlocking and unlocked animations.
//
// Skins: a top shows its object (index i is top id i + 1; entries may be empty) and, for a
// colour top, tints the face renderer's slot 1; a cap shows its object; a beard swaps the face
// renderer's mesh; a hair colour tints slot 3. Once before its first frame the owner puts on the
// selected top, cap, beard and hair colour, in that order. Slots 1 and 3 are changed on the
// renderer's own material instances, so other renderers that were handed the same instances
// (the sleeves, say) change with them.
//
// The animator has the triggers "Idle", "Unlocking" and "Unlocked"; the unlocking clip calls
// DidUnlocking_FrameEvent when the owner has the box in hand.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/FrameEvents.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "progress/SkinData.h"

class OwnerController : public engine::Component, public engine::FrameEventReceiver {
public:
    static constexpr const char* kTriggerIdle = "Idle";
    static constexpr const char* kTriggerUnlocking = "Unlocking";
    static constexpr const char* kTriggerUnlocked = "Unlocked";
    static constexpr const char* kDidUnlockingEvent = "DidUnlocking_FrameEvent";
    static constexpr size_t kTopSlot = 1;
    static constexpr size_t kHairSlot = 3;

    // --- Set in the scene ------------------------------------------------------------------
    std::vector<engine::Handle<engine::SceneObject>> TopsObjects;
    std::vector<engine::Handle<engine::SceneObject>> CapsObjects;
    // The face with each beard, by beard id - 1. A slot may stay empty until the beard is first
    // worn (BeardMesh makes it then with MakeBeardMesh): the owner wears one of ten.
    std::vector<std::shared_ptr<const engine::Mesh>> BeardsMeshes;
    std::function<std::shared_ptr<const engine::Mesh>(size_t index)> MakeBeardMesh;
    engine::Handle<engine::MeshRenderer> FaceRenderer;

    void SetSkin(const SkinData& skinData);
    // The face mesh of beard slot `index`, made now if it is the first time; nullptr past the
    // last slot.
    const std::shared_ptr<const engine::Mesh>& BeardMesh(size_t index);

    void IdleAnimation();
    void UnlockedAnimation();
    // Holds `callback` until the unlocking clip's frame event.
    void UnlockAnimation(std::function<void()> callback);
    // Calls the held callback once, if any.
    void DidUnlocking_FrameEvent();

    engine::Animator* GetAnimator();

    void VisitHandles(engine::HandleVisitor& v) override {
        v(TopsObjects);
        v(CapsObjects);
        v(FaceRenderer, _mAnimator);
    }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void SetSlotColor(size_t slot, engine::Color color);
    void Fire(const char* trigger);

    engine::Handle<engine::Animator> _mAnimator;
    std::function<void()> _mDidUnlockingCallback;
};
