#pragma once
// The pin with spare segments: its column holds three equal segments (a bottom pin with a correct
// line on top) between the edge and the top pin. Only the lowest segment, the current one,
// counts: its correct line must meet the shear line, it lights up, and it turns with the
// cylinder. After an opening the current segment can be broken away (BreakCurrentPin) and the
// next one prepared (NextPin), so that the same lock can be solved again; when no segment is
// left the pin is gone. A forced opening never blows this pin out of the cylinder.
//
// The template holds one segment model (a bottom pin and a correct line with a direct child
// "CorrectCircleSmall"); set-up copies it three times, stretched for the key's correct height,
// and destroys the model.

#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "lockkey/ILockPinController.h"
#include "lockkey/LockPinController.h"

class LockVariablePinController : public engine::Component, public ILockPinController {
public:
    using RotationTarget = LockPinController::RotationTarget;

    // One segment of the column.
    struct Pin {
        engine::Handle<engine::SceneObject> ObjBottom;
        engine::Handle<engine::SceneObject> ObjLine;
        float HeightBottom = 0;
        float HeightCorrectLine = 0;
        engine::Handle<engine::MeshRenderer> RendererBottom;
        engine::Handle<engine::MeshRenderer> RendererCorrectLine;
        engine::Handle<engine::SceneObject> CorrectCircleObject;
        engine::Handle<engine::Animation> CorrectCircleAnimation;

        Pin() = default;
        // Takes both renderers, measures both heights, finds the line's "CorrectCircleSmall"
        // child, hides it and takes its animation.
        Pin(engine::SceneObject& objBottom, engine::SceneObject& objLine);
        // Stretches the bottom pin along its local z to height h.
        void SetHeight(float h);
        // Bottom pin's world y := pos; the correct line's world y := pos + HeightBottom.
        void SetPositionY(float pos);
        void Correct(const std::shared_ptr<engine::Material>& lineMaterial);
        void Incorrect(const std::shared_ptr<engine::Material>& lineMaterial);
        void Dispose();
    };

    // --- Set in the object template
    // ---------------------------------------------------------------
    engine::Handle<engine::SceneObject> _mEdgeObject;
    engine::Handle<engine::SceneObject> _mTopObject;
    engine::Handle<engine::SceneObject> _mSpringObject;
    engine::Handle<engine::SceneObject> _mBottomObject;       // the segment model's bottom pin
    engine::Handle<engine::SceneObject> _mCorrectLineObject;  // and its correct line
    std::vector<engine::Handle<engine::SceneObject>> _mCheckHitObjects;
    std::shared_ptr<engine::Material> _mCorrectMaterial;
    std::shared_ptr<engine::Material> _mIncorrectMaterial;

    static constexpr int kSegmentCount = 3;

    // --- ILockPinController
    // -----------------------------------------------------------------------
    engine::ListenerId AddDelegateOnCorrect(std::function<void()> handler) override;
    void RemoveDelegateOnCorrect(engine::ListenerId id) override;
    bool IsCorrect() const override { return _mIsCorrect; }
    engine::SceneObject& GetGameObject() override { return Owner(); }
    void Setup(engine::SceneObject& rotationContainerObject, float minPositionY,
               float correctLinePositionY) override;
    void PrepareOpen() override;
    void ResetParent() override;
    void Close() override;
    void BreakForcePinsIfNeed(engine::Vec3) override {}
    bool IsAllPinBreaked() const override { return _mPins.empty(); }
    void NextPin() override;

    // Breaks the current segment away; only while the pin is correct. Called by
    // LockController::BreakPin.
    void BreakCurrentPin();

    // --- Read-outs
    // --------------------------------------------------------------------------------
    const std::vector<Pin>& Pins() const { return _mPins; }
    bool IsOpened() const { return _mIsOpened; }
    bool NeedUseNextPin() const { return _mNeedUseNextPin; }
    float CorrectPosY() const { return _mCorrectPosY; }

    void VisitHandles(engine::HandleVisitor& v) override;

protected:
    void OnUpdate() override;

private:
    bool CheckHitKeyPosition(float& hitPosition) const;
    void PreparePin(const Pin& pin);
    void Correct();
    void Incorrect();

    engine::Handle<engine::SceneObject> _mRotationContainerObject;
    float _mMinPositionY = 0;
    float _mCorrectPosY = 0;
    float _mEdgeHeight = 0;
    float _mTopHeight = 0;
    float _mSpringHeight = 0;
    bool _mIsCorrect = false;
    bool _mIsOpened = false;
    bool _mIsSetup = false;
    bool _mNeedUseNextPin = false;
    std::vector<Pin> _mPins;
    Pin _mCurrenctPin;
    std::vector<RotationTarget> _mRotationTargets;
    DelegatePinController delegateOnCorrect;
};
