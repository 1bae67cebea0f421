#pragma once
// The cut-away pin-tumbler lock of the side view. It lays out its pins at fixed spacings inside
// a cylinder that grows with the pin count, hands every pin the key so that each pin learns the
// height at which it is correct, and then, every frame, counts the pins that stand on the shear
// line and tells the play flow whether all of them do. It plays the correct feedback (emission
// flashes and the correct effect) and runs the opening.
//
// Timeline of the normal opening, QuarterOpen(0.1), from the call:
//   0      will open; light haptic ticks every 0.01 s while the cylinder turns to 90° about x
//   0.1 s  did open half (the box door unlocks), success vibration
//   0.6 s  will open latter half (the side view closes); the cylinder turns back by 90°
//   0.7 s  did open (the box door opens), medium vibration
// The forced opening first jerks the cylinder back to -10° over 0.2 s and waits 0.2 s; at 0.4 s
// it raises will force open and runs the quarter turn above, which first blows the fixed pins
// that are not correct out of the cylinder.
//
// The per-frame count runs after every update (late update), so it sees the pins as they stood
// on the key in this frame.

#include <memory>
#include <span>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "lockkey/ILockPinController.h"

class CorrectEffectController;
class CorrectLineController;
class EmissionAnimationController;
class KeyController;
class KeyPartController;

class LockController : public engine::Component {
public:
    using Delegate = engine::Event<>;
    using DelegateWithBool = engine::Event<bool>;

    // Pin layout: pin 0 at local x 0.58, each next pin one spacing further in -x; the cylinder
    // spans the pins plus 0.25 and never less than it does for 5 pins.
    static constexpr float kFirstPinX = 0.58f;
    static constexpr float kPinSpacing = 0.1709062f;
    static constexpr float kCylinderMargin = 0.25f;
    static constexpr float kMinCylinderWidth = 0.9336248f;
    static constexpr float kNearShare = 0.7f;
    static constexpr float kHapticTickSeconds = 0.01f;
    static constexpr float kLatterHalfPause = 0.5f;
    static constexpr float kFeedbackDelay = 0.3f;

    // --- Set in the object template
    // ---------------------------------------------------------------
    engine::Handle<engine::SceneObject> _mBodyObject;
    // The solid back of the housing, set at the far end of the body by Setup: a key longer than
    // the lock ends inside it, not out in the open. Optional.
    engine::Handle<engine::SceneObject> _mBodyBackObject;
    engine::Handle<engine::SceneObject> _mRotationObject;
    engine::Handle<engine::SceneObject> _mCylinderContainerObject;
    engine::Handle<engine::SceneObject> _mCorrectSquareObject;
    engine::Handle<CorrectEffectController> _mCorrectEffectController;
    const engine::SceneObject* TemplateLockPinObject = nullptr;

    // --- Events, in order of declaration ---------------------------------------------------------
    Delegate delegateOnCorrectPin;
    Delegate delegateOnCorrectAll;
    Delegate delegateWillOpen;
    Delegate delegateWillForceOpen;
    Delegate delegateDidOpenHalf;
    Delegate delegateWillOpenLatterHalf;
    Delegate delegateDidOpen;
    DelegateWithBool delegateOnIncorrect;  // argument: the near flag

    // --- Set-up
    // -----------------------------------------------------------------------------------
    void Setup(int pinCount);
    // The key must stand at its correct position: every pin measures it now.
    void SetKeyController(KeyController& keyController);
    // The world-x distance from the first pin to the nearest key part at or left of it (0 when
    // there is none); needs at least one pin.
    float GetGapPinAndKeyPosition(std::span<KeyPartController* const> keyPartControllers) const;

    // --- Measures
    // ---------------------------------------------------------------------------------
    float GetWidth() const;
    engine::Vec3 GetSize() const;
    engine::Vec3 GetBodyPosition() const;

    // --- Feedback
    // ---------------------------------------------------------------------------------
    void Correct();
    void Incorrect();

    // --- Turning
    // ----------------------------------------------------------------------------------
    void PrepareOpen();
    void ResetParent();
    void Close();
    void Open(float angleX);
    void QuarterOpen(float duration);
    void ForceQuarterOpen();
    void FullOpen();
    void ForceFullOpen();

    // --- Pins
    // -------------------------------------------------------------------------------------
    bool IsAllPinBreaked() const;
    void BreakPin();
    void NextPin();
    int CorrectPinCount() const;
    // The pins in creation order (index 0 is the first pin); destroyed ones are skipped.
    std::vector<ILockPinController*> LockPinControllers() const;

    // --- Accessors
    // --------------------------------------------------------------------------------
    engine::SceneObject* RotationObject() const { return _mRotationObject.Get(); }
    bool IsCorrected() const { return _mIsCorrected; }
    bool IsOpend() const { return _mIsOpend; }
    bool IsSetup() const { return _mIsSetup; }
    CorrectLineController* GetCorrectLineController() const;
    engine::Vec3 OriginalAngles() const { return _mOriginalAngles; }

    // The near flag for `correct` of `total` pins: more than 2 pins and at least the integer
    // part of total × 0.7 (in single precision) correct.
    static bool IsNear(int total, int correct);
    // How many light haptic ticks a turn of `duration` seconds schedules, one per 0.01 s.
    static int HapticTickCount(float duration);

    void VisitHandles(engine::HandleVisitor& v) override;

protected:
    void OnLateUpdate() override;

private:
    struct PinEntry {
        engine::Handle<engine::Component> component;
        ILockPinController* pin = nullptr;
        ILockPinController* Get() const { return component ? pin : nullptr; }
    };

    void BreakForcePinsIfNeed();
    // The forced opening's common start: marks the lock open, jerks the cylinder back over
    // `jerkSeconds`, pauses, announces delegateWillForceOpen and then runs `open`.
    void ForceOpen(float jerkSeconds, void (*open)(LockController&));

    std::vector<PinEntry> _mLockPinControllers;
    engine::Handle<CorrectLineController> _mCorrectLineController;
    std::vector<engine::Handle<EmissionAnimationController>> _mEmissionAnimationControllers;
    engine::Handle<engine::Animation> _mCorrectSquareAnimation;
    engine::Vec3 _mOriginalAngles;
    bool _mIsCorrected = false;
    bool _mIsOpend = false;
    bool _mIsSetup = false;
};
