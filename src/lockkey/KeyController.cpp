/*
 * Assembles a key from parts, works out how far it can slide and where it opens the lock, and
 * turns touches into slides and calls on the lock. Setup comes first, since it fills the range,
 * the original pose and the lock handle that the other steps rely on. A slide is kept as the key's
 * local x and as a move amount, which is that x less the minimum. The late update carries the move
 * amount and the parent's turn over to the copy in the door, until SetVisualizeKeyParent ends the
 * mirroring. Touches are ignored once the lock reports itself open.
 */
#include "lockkey/KeyController.h"

#include <algorithm>

#include "base/ScreenManager.h"
#include "base/Tags.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "lockkey/CylinderController.h"
#include "lockkey/KeyPartController.h"
#include "lockkey/LockController.h"
#include "progress/SkinTypes.h"
#include "progress/UserDataHelper.h"
#include "util/SceneObjectExtensions.h"

namespace {
using SOE = SceneObjectExtensions;
}  // namespace

// --- Set-up -------------------------------------------------------------------------------------

void KeyController::Setup(int keyPartCount, LockController& lockController,
                          engine::SceneObject* lockHoleObject, bool isBonusStage) {
    engine::Engine& e = GetEngine();
    engine::SceneObject& key = Owner();

    const int skinId = UserDataHelper::SelectedSkinId(kSkinType::Key);
    for (size_t i = 0; i < _mSkinObjects.size(); ++i) {
        engine::SceneObject* skin = _mSkinObjects[i].Get();
        if (skin == nullptr) continue;
        // Skin ids start at 1, so id 3 keeps index 2 and the other skins are destroyed. The kept
        // skin's material also goes to the key parts and the edge.
        if (static_cast<int>(i) == skinId - 1) {
            if (auto* r = skin->GetComponent<engine::Renderer>()) _mEdgeMaterial = r->GetMaterial();
        } else {
            skin->SetActive(false);
            e.Destroy(*skin);
        }
    }

    _mLockController = &lockController;
    _mLockHoleObject = lockHoleObject;

    const engine::Vec3 s = _mKeyPartStartPositionObject
                               ? SOE::GetLocalPosition(*_mKeyPartStartPositionObject)
                               : engine::Vec3{};
    // The width is summed onto the member's starting 0, so Setup counts on running once per key.
    if (_mEdgeObject) _mWidth += SOE::GetBoundsSize(*_mEdgeObject).x;

    _mKeyPartControllers.clear();
    float c = s.x;
    for (int i = 0; i < keyPartCount && TemplateKeyPart != nullptr; ++i) {
        engine::SceneObject& part = e.Instantiate(*TemplateKeyPart);
        part.SetParent(&key, true);
        const float d = SOE::GetBoundsSize(part).x;
        // Parts are placed by their centres. With the marker at x = 0 and three parts 0.2 wide,
        // the centres are 0.1, 0.3 and 0.5, and the edge follows at 0.7.
        const float x = i == 0 ? s.x + d * 0.5f : c;
        SOE::SetLocalPosition(part, x, s.y, s.z);
        _mWidth += d;
        if (_mEdgeObject) {
            part.GetNode().SetLocalScale(_mEdgeObject->GetNode().LocalScale());
            part.GetNode().SetLocalEulerAngles(_mEdgeObject->GetNode().LocalEulerAngles());
        }
        if (auto* controller = part.GetComponent<KeyPartController>()) {
            controller->Setup(_mEdgeMaterial, isBonusStage);
            _mKeyPartControllers.emplace_back(controller);
        }
        c = x + d;
    }

    if (_mEdgeObject) {
        SOE::SetLocalPositionX(*_mEdgeObject, c);
        if (_mEdgeMaterial)
            if (auto* r = _mEdgeObject->GetComponent<engine::Renderer>())
                r->SetMaterial(_mEdgeMaterial);
    }

    // The key must already have its parent and its place when Setup runs: this local x becomes the
    // upper end of the slide. At x = 2 with a width of 1.5 the range is 0.5 to 2.
    _mOriginalLocalPosition = key.GetNode().LocalPosition();
    _mOriginalAngles = key.GetNode().EulerAngles();
    _mOriginalParent = key.Parent();
    _mMaxMove = _mOriginalLocalPosition.x;
    _mMinMove = _mMaxMove - _mWidth;

    // The bounds may come in either order for a key shorter than the lock; the draw takes them
    // as they are.
    const float draw =
        engine::Random::Range(_mMinMove + lockController.GetWidth(), _mMaxMove - kCorrectMargin);
    _mCorrectPositionX = draw;
    // The key really moves to the drawn place, so that the lock can measure the gap from its parts
    // as they stand there.
    Move(draw);

    const std::vector<KeyPartController*> parts = KeyParts();
    const float gap = lockController.GetGapPinAndKeyPosition(parts);
    // The shift counts only if it stays within the slide. In a range of 0.5 to 2, a draw of 1.6
    // with a gap of 0.1 becomes 1.7, while a gap of 0.5 would give 2.1, so 1.6 stays.
    if (_mMinMove <= draw + gap && draw + gap <= _mMaxMove) _mCorrectPositionX = draw + gap;

    MoveStartPosition();
    // The hole's resting angles, onto which Mirror adds the turn.
    if (_mLockHoleObject)
        _mOriginalHoleLocalAngles = _mLockHoleObject->GetNode().LocalEulerAngles();
    _mIsSetup = true;
}

std::vector<KeyPartController*> KeyController::KeyParts() const {
    std::vector<KeyPartController*> out;
    out.reserve(_mKeyPartControllers.size());
    for (const auto& part : _mKeyPartControllers)
        if (part) out.push_back(part.Get());
    return out;
}

void KeyController::CreateVisualizeKey(CylinderController& cylinderController) {
    engine::InstantiateOptions options;
    // The copy is made without this controller, so it is a plain model that does not slide or
    // mirror by itself.
    options.skipComponent = [](const engine::Component& c) {
        return dynamic_cast<const KeyController*>(&c) != nullptr;
    };
    engine::SceneObject& copy = GetEngine().Instantiate(Owner(), options);
    SOE::SetLayerRecursively(copy, Layer::VisualizeKey());
    cylinderController.SetVisualizeKeyObject(copy);

    const engine::Vec3 p = copy.GetNode().LocalPosition();
    // Mirror later subtracts the move amount, which counts from _mMinMove, so the minimum is taken
    // off here and the two add up to the key's x. With a minimum of 0.5, a scale of 2 and the key
    // at 1.2, that is 0.5 * 2 + 0.7 * 2 = 2.4 = 1.2 * 2.
    _mOriginalVisualizeKeyLocalPosition = {p.x, p.y,
                                           p.z - _mMinMove * copy.GetNode().LocalScale().z};
    copy.GetNode().SetLocalPosition(_mOriginalVisualizeKeyLocalPosition);
    _mOriginalVisualizeKeyLocalAngles = copy.GetNode().LocalEulerAngles();
    _mVisualizeKeyObject = &copy;
}

// --- Moving -------------------------------------------------------------------------------------

void KeyController::Move(float x) {
    // Unlike TouchMove this does not clamp; x is used as the caller gives it.
    SOE::SetLocalPositionX(Owner(), x);
    _mMoveAmount = x - _mMinMove;
}

void KeyController::MoveCorrectPosition() {
    Move(_mCorrectPositionX);
}

void KeyController::MoveStartPosition() {
    SOE::SetLocalPositionX(Owner(), _mMinMove);
    _mMoveAmount = 0;
}

bool KeyController::LockIsOpend() const {
    return _mLockController && _mLockController->IsOpend();
}

void KeyController::TouchStart(engine::Vec3 pos) {
    if (LockIsOpend()) return;
    _mBeganTouchPos = pos;
    _mPrevTouchPos = pos;
    _mPrevAngles = _mOriginalAngles;
}

float KeyController::MovePerScreenPixel() {
    const Quillon::ScreenManager* manager = Quillon::ScreenManager::I();
    const engine::CanvasScaler* scaler =
        manager != nullptr ? manager->canvasScalerSystemRoot.Get() : nullptr;
    if (scaler == nullptr) return kMovePerPixel;
    // At a scale factor of 2 one screen pixel is half a reference pixel, so it moves the key 0.003
    // / 2 = 0.0015. A factor of zero or less falls back to the unscaled rate.
    const float pixelsPerUnit = scaler->ComputeScaleFactor(
        static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    return pixelsPerUnit > 0 ? kMovePerPixel / pixelsPerUnit : kMovePerPixel;
}

void KeyController::TouchMove(engine::Vec3 pos) {
    if (LockIsOpend()) return;
    const float x = std::clamp(
        SOE::GetLocalPositionX(Owner()) + (pos.x - _mPrevTouchPos.x) * MovePerScreenPixel(),
        _mMinMove, _mMaxMove);
    SOE::SetLocalPositionX(Owner(), x);
    // Updated even when the key is held at an end of its range, so the key follows at once when
    // the finger turns back.
    _mPrevTouchPos = pos;
    _mMoveAmount = x - _mMinMove;
}

void KeyController::TouchEnd(engine::Vec3) {
    if (LockIsOpend()) return;
    if (_mCanOpen && _mPrevAngles.x > kDirectOpenAngle)
        Open();
    else
        Close();
}

// --- Opening ------------------------------------------------------------------------------------

void KeyController::FixPosition() {
    // Ignored while opening is not allowed. CanOpen(false) does not clear a position already
    // fixed; only UnFixPosition does.
    if (_mCanOpen) _mIsFixedPosition = true;
}

void KeyController::AutoOpen() {
    if (!_mLockController) return;
    // The lock attaches its turning parts first, then the key joins the same rotation object with
    // its world placement kept, so that the turn carries them together.
    _mLockController->PrepareOpen();
    Owner().SetParent(_mLockController->RotationObject(), true);
    OpenWithDuration(kOpenSeconds);
}

void KeyController::FourceOpen() {
    if (!_mLockController) return;
    _mLockController->PrepareOpen();
    Owner().SetParent(_mLockController->RotationObject(), true);
    // Same hand-over as in AutoOpen, but the lock makes its forced turn, which takes no duration
    // from here.
    _mLockController->ForceQuarterOpen();
}

void KeyController::Open() {
    if (_mLockController) _mLockController->QuarterOpen(kOpenSeconds);
}

void KeyController::OpenWithDuration(float duration) {
    if (_mLockController) _mLockController->QuarterOpen(duration);
}

void KeyController::Close() {
    engine::SceneObject& key = Owner();
    // The parent comes back first, because the recorded local y and z are in its frame. The x is
    // read after that and kept, so the key turns back without losing its slide.
    key.SetParent(_mOriginalParent.Get(), true);
    key.GetNode().SetEulerAngles(_mOriginalAngles);
    SOE::SetLocalPosition(key, SOE::GetLocalPositionX(key), _mOriginalLocalPosition.y,
                          _mOriginalLocalPosition.z);
    if (_mLockController) _mLockController->Close();
}

void KeyController::ResetParent() {
    Owner().SetParent(_mOriginalParent.Get(), true);
    if (_mLockController) _mLockController->ResetParent();
}

void KeyController::SetVisualizeKeyParent(engine::SceneObject* parent) {
    // The hand-over can come from the tween that turns the lock back, in the frame it ends and
    // after this frame's mirror step would have run: the copy takes the final pose first, or it
    // would keep the previous frame's turn.
    Mirror();
    // Set only after the Mirror call above, which would return at once with this flag on. From
    // here on the copy follows its new parent alone.
    _mIsOpend = true;
    if (_mVisualizeKeyObject) _mVisualizeKeyObject->SetParent(parent, false);
}

// --- Mirroring ----------------------------------------------------------------------------------

void KeyController::OnLateUpdate() {
    Mirror();
}

void KeyController::Mirror() {
    if (!_mIsSetup || _mIsOpend || !_mVisualizeKeyObject) return;
    engine::Node& copy = _mVisualizeKeyObject->GetNode();
    const engine::Vec3 o = _mOriginalVisualizeKeyLocalPosition;
    const engine::Vec3 a = _mOriginalVisualizeKeyLocalAngles;
    const engine::SceneObject* parent = Owner().Parent();
    // While the key hangs on the lock's rotation object, the parent's x angle holds the lock's
    // turn; without a parent the turn counts as 0.
    const float r = parent != nullptr ? parent->GetNode().EulerAngles().x : 0.0f;
    copy.SetLocalPosition({o.x, o.y, o.z - _mMoveAmount * copy.LocalScale().z});
    // The copy and the hole take the turn with opposite signs: at r = 30 the copy stands at a.x -
    // 30 and the hole at h.x + 30. Both start from their resting angles, so nothing builds up from
    // frame to frame.
    copy.SetLocalEulerAngles({a.x - r, a.y, a.z});
    if (_mLockHoleObject) {
        const engine::Vec3 h = _mOriginalHoleLocalAngles;
        _mLockHoleObject->GetNode().SetLocalEulerAngles({h.x + r, h.y, h.z});
    }
}

void KeyController::VisitHandles(engine::HandleVisitor& v) {
    v(_mEdgeObject, _mKeyPartStartPositionObject, _mSkinObjects, _mKeyChainHandleObject,
      _mLockController, _mLockHoleObject, _mKeyPartControllers, _mOriginalParent,
      _mVisualizeKeyObject);
}
