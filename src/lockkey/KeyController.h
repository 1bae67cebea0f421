#pragma once
// The key: the one object the player moves. Set-up builds it from its template: a row of key
// parts starting at the start marker, each with a cut of random depth, closed by the edge (the
// tip), dressed in the player's selected key skin. It then draws the position at which the lock
// will open (the correct position), shifts it so that a key part lies exactly under the first
// pin, and leaves the key fully drawn back at its start position.
//
// The key slides along its parent's local x: 0.003 world units per reference pixel of horizontal
// finger motion (a pixel of the 1080x1920 reference resolution the canvases scale from, so a
// pixel of a 1080x1920 phone), so that a finger or a mouse moves the key as far across the lock
// on every screen; between its start position (_mMinMove) and the place it was set up at
// (_mMaxMove). It also keeps a visual copy of itself in the keyhole of the customer's box door,
// which mirrors every slide and follows the lock's turn.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

class CylinderController;
class KeyPartController;
class LockController;

class KeyController : public engine::Component {
public:
    static constexpr float kMovePerPixel = 0.003f;
    // World units per screen pixel on the current screen: kMovePerPixel scaled by the reference
    // pixels one screen pixel spans in the screen manager's system canvas (kMovePerPixel itself
    // without a screen manager).
    static float MovePerScreenPixel();
    // The correct position stays at least this far short of the fully inserted key.
    static constexpr float kCorrectMargin = 0.3f;
    static constexpr float kOpenSeconds = 0.1f;
    // A touch end turns the key itself only when the key's world x angle exceeds this.
    static constexpr float kDirectOpenAngle = 10.0f;

    // --- Set in the object template
    // ---------------------------------------------------------------
    engine::Handle<engine::SceneObject> _mEdgeObject;
    engine::Handle<engine::SceneObject> _mKeyPartStartPositionObject;
    const engine::SceneObject* TemplateKeyPart = nullptr;
    // One per key skin in skin-id order: index i is key skin id i + 1.
    std::vector<engine::Handle<engine::SceneObject>> _mSkinObjects;
    engine::Handle<engine::SceneObject> _mKeyChainHandleObject;

    // --- Set-up
    // -----------------------------------------------------------------------------------
    void Setup(int keyPartCount, LockController& lockController,
               engine::SceneObject* lockHoleObject, bool isBonusStage);
    void CreateVisualizeKey(CylinderController& cylinderController);
    void MoveCorrectPosition();
    void MoveStartPosition();

    // --- Touches (screen pixels)
    // ------------------------------------------------------------------
    void TouchStart(engine::Vec3 pos);
    void TouchMove(engine::Vec3 pos);
    void TouchEnd(engine::Vec3 pos);

    // --- Opening
    // ----------------------------------------------------------------------------------
    void CanOpen(bool flg) { _mCanOpen = flg; }
    void FixPosition();
    void UnFixPosition() { _mIsFixedPosition = false; }
    void AutoOpen();
    void FourceOpen();
    void Open_Debug() { AutoOpen(); }
    void SetVisualizeKeyParent(engine::SceneObject* parent);

    // --- Accessors
    // --------------------------------------------------------------------------------
    float Width() const { return _mWidth; }
    float CorrectPositionX() const { return _mCorrectPositionX; }
    engine::SceneObject* KeyChainHandleObject() const { return _mKeyChainHandleObject.Get(); }
    float MinMove() const { return _mMinMove; }
    float MaxMove() const { return _mMaxMove; }
    float MoveAmount() const { return _mMoveAmount; }
    bool IsSetup() const { return _mIsSetup; }
    bool IsFixedPosition() const { return _mIsFixedPosition; }
    bool IsCanOpen() const { return _mCanOpen; }
    engine::SceneObject* VisualizeKeyObject() const { return _mVisualizeKeyObject.Get(); }
    const std::shared_ptr<engine::Material>& EdgeMaterial() const { return _mEdgeMaterial; }
    // The key parts in creation order (destroyed ones skipped).
    std::vector<KeyPartController*> KeyParts() const;

    void VisitHandles(engine::HandleVisitor& v) override;

protected:
    void OnLateUpdate() override;

private:
    // The copy in the door follows the key's slide and the lock's turn (until handed over).
    void Mirror();
    void Move(float x);
    void Open();
    void OpenWithDuration(float duration);
    void Close();
    void ResetParent();
    bool LockIsOpend() const;

    engine::Handle<LockController> _mLockController;
    engine::Handle<engine::SceneObject> _mLockHoleObject;
    std::shared_ptr<engine::Material> _mEdgeMaterial;
    std::vector<engine::Handle<KeyPartController>> _mKeyPartControllers;
    float _mWidth = 0;
    float _mMinMove = 0;
    float _mMaxMove = 0;
    float _mCorrectPositionX = 0;
    float _mMoveAmount = 0;
    engine::Handle<engine::SceneObject> _mOriginalParent;
    engine::Vec3 _mOriginalLocalPosition;
    engine::Vec3 _mOriginalAngles;
    engine::Vec3 _mPrevTouchPos;
    engine::Vec3 _mBeganTouchPos;
    engine::Vec3 _mPrevAngles;
    bool _mCanOpen = false;
    bool _mIsFixedPosition = false;
    bool _mIsOpend = false;
    bool _mIsSetup = false;
    engine::Handle<engine::SceneObject> _mVisualizeKeyObject;
    engine::Vec3 _mOriginalVisualizeKeyLocalPosition;
    engine::Vec3 _mOriginalVisualizeKeyLocalAngles;
    engine::Vec3 _mOriginalHoleLocalAngles;
};
