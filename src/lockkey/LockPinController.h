#pragma once
// The ordinary pin of a lock: one pin-tumbler stack riding on the key. From the bottom up it has
// five parts: the edge (the tip touching the key), the bottom pin, the correct line (the short
// band whose top must meet the lock's shear line), the top pin and the spring.
//
// Set-up measures the key standing at its correct position and stretches the bottom pin so that
// the stack edge + bottom pin + correct line ends exactly at the shear line at that key height.
// Every frame after that, downward rays find the key under the pin, the parts are stacked on the
// highest hit and the pin is correct while the key height lies within AppData::CorrectRange of
// the set-up height; a pin within the range is drawn exactly at its correct height. When a
// forced opening turns the cylinder while the pin is not correct, its five parts become physics
// bodies and are blown out of the cylinder.
//
// Every part is placed by its pivot, its lower end; the bottom pin and the spring stretch along
// their local z axis, which the template points along world y. The spring hangs from its pivot at
// its upper, fixed end.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "lockkey/ILockPinController.h"
#include "progress/AppData.h"

class LockPinController : public engine::Component, public ILockPinController {
public:
    // A part that turns with the cylinder, with where it stood when it was recorded.
    struct RotationTarget {
        engine::Handle<engine::SceneObject> Obj;
        engine::Handle<engine::SceneObject> OriginalParent;
        engine::Vec3 OriginalPosition;  // world
        engine::Vec3 OriginalAngles;    // world Euler angles, degrees

        RotationTarget() = default;
        explicit RotationTarget(engine::SceneObject& obj);
        // Gives the object back to its original parent, keeping its world placement.
        void ResetParent();
        // ResetParent, then back to the original world x and z (y stays) and world angles.
        void Reset();
    };

    // --- Set in the object template
    // ---------------------------------------------------------------
    engine::Handle<engine::SceneObject> _mEdgeObject;
    engine::Handle<engine::SceneObject> _mBottomObject;
    engine::Handle<engine::SceneObject> _mCorrectLineObject;
    engine::Handle<engine::SceneObject> _mTopObject;
    engine::Handle<engine::SceneObject> _mSpringObject;
    engine::Handle<engine::Renderer> _mCorrectLineRenderer;
    engine::Handle<engine::Renderer> _mIncorrectLineRenderer;
    engine::Handle<engine::SceneObject> _mCorrectCircleObject;
    std::vector<engine::Handle<engine::SceneObject>> _mCheckHitObjects;
    // Optional: a flash shown where the pin bursts out when a forced opening breaks it; it is
    // activated and its animation played (the template hides it again).
    engine::Handle<engine::SceneObject> _mBreakBurstObject;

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
    void BreakForcePinsIfNeed(engine::Vec3 breakPosition) override;
    bool IsAllPinBreaked() const override { return true; }
    void NextPin() override {}

    // --- Read-outs
    // --------------------------------------------------------------------------------
    bool IsSetup() const { return _mIsSetup; }
    bool IsOpened() const { return _mIsOpened; }
    float CorrectPosY() const { return _mCorrectPosY; }
    float BottomHeight() const { return _mBottomHeight; }

    void VisitHandles(engine::HandleVisitor& v) override;

    // The first mesh renderer in an object's hierarchy (inactive ones included), and the y size
    // of its world box; 0 when there is none.
    static engine::MeshRenderer* FirstMeshRenderer(engine::SceneObject& object);
    static float MeasureHeight(engine::SceneObject* object);
    // The development message of a pin whose rays found no key at set-up.
    static const char* const kNoKeyMessage;

protected:
    void OnUpdate() override;

private:
    // The height of the key under the pin: the highest hit of the downward rays of length
    // `rayLength` on the "SideKey" layer, or _mMinPositionY; false when no ray hit.
    bool CheckHitKeyPosition(float& hitPosition) const;
    void Correct();
    void Incorrect();

    engine::Handle<engine::SceneObject> _mRotationContainerObject;
    float _mMinPositionY = 0;
    float _mEdgeHeight = 0;
    float _mBottomHeight = 0;
    float _mCorrectLineHeight = 0;
    float _mTopHeight = 0;
    float _mSpringHeight = 0;
    float _mCorrectPosY = 0;
    bool _mIsCorrect = false;
    bool _mIsOpened = false;
    bool _mIsSetup = false;
    std::vector<RotationTarget> _mRotationTargets;
    engine::Handle<engine::Animation> _mCorrectCircleAnimation;
    DelegatePinController delegateOnCorrect;
};

// The downward ray test shared by both pin kinds: from each origin straight down, at most
// `rayLength` long, against the "SideKey" layer only. `height` starts at `minPositionY` and
// becomes the highest hit; returns whether any ray hit.
bool CheckHitKeyPositionFrom(const engine::Component& pin,
                             const std::vector<engine::Handle<engine::SceneObject>>& origins,
                             float rayLength, float minPositionY, float& height);

// The correct-range test shared by both pin kinds: the height at which the pin's stack stands
// for the key height `keyY`, which is `correctPosY` while the key lies within
// AppData::CorrectRange of it. `isCorrect` follows the range; `onCorrect` runs as the key comes
// into it and `onIncorrect` as the key leaves it, each before `isCorrect` changes.
template <class OnCorrect, class OnIncorrect>
float TrackCorrectPosition(float keyY, float correctPosY, bool& isCorrect, OnCorrect&& onCorrect,
                           OnIncorrect&& onIncorrect) {
    if (std::fabs(keyY - correctPosY) < AppData::CorrectRange) {
        if (!isCorrect) {
            onCorrect();
            isCorrect = true;
        }
        return correctPosY;
    }
    if (isCorrect) {
        onIncorrect();
        isCorrect = false;
    }
    return keyY;
}

// Stretches a pin's spring, which hangs from its fixed upper pivot, down to `topEndY`, the upper
// end of the top pin; nothing when there is no spring or it has no measured height.
void StretchSpringTo(engine::SceneObject* spring, float springHeight, float topEndY);
