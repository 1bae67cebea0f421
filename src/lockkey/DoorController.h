#pragma once
// The customer's box in the shop: its root carries this controller and an animator with the
// triggers "Put" (the box is set down) and "Open" (the door swings open; the clip calls
// DidOpenAnimation_FrameEvent at the frame where the door stands open). The door holds the lock
// cylinder with its keyhole and the visual copy of the key, shows an unlock circle when the
// lock has turned, and releases coins when it opens.

#include <functional>

#include "engine/anim/FrameEvents.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "lockkey/CylinderController.h"

class DoorController : public engine::Component, public engine::FrameEventReceiver {
public:
    static constexpr const char* kPutTrigger = "Put";
    static constexpr const char* kOpenTrigger = "Open";
    static constexpr const char* kDidOpenEvent = "DidOpenAnimation_FrameEvent";

    // --- Set in the object template
    // ---------------------------------------------------------------
    engine::Handle<engine::SceneObject> _mCorrectCircleObject;  // optional
    engine::Handle<engine::ParticleSystem> _mCoinParticle;

    // The first active cylinder in the box's hierarchy, remembered once found.
    CylinderController* GetCylinderController();
    engine::SceneObject* CylinderObject();
    engine::SceneObject* HoleObject();

    // Shows the correct circle, if the box has one, and plays its animation.
    virtual void Unlock();
    void Put();
    // The callback runs once, when the door stands open.
    void Open(std::function<void()> callback);
    virtual void DidOpenAnimation_FrameEvent();

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mCorrectCircleObject, _mCoinParticle, _mCylinderController);
    }

protected:
    void OnCreate() override;
    // Hides the correct circle before the first frame.
    void OnStart() override;

private:
    void SetTrigger(const char* trigger);

    engine::Handle<CylinderController> _mCylinderController;
    std::function<void()> _mCallbackOpen;
};
