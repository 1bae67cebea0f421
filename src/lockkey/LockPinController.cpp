/*
 * Runs a fixed pin, a stack of edge, bottom, correct line and top under a spring, that rides on
 * the key's cut. Setup measures the parts and, with the key at its correct position, stores the
 * height at which this pin is correct. Each update then casts rays down to the key, compares the
 * height found with the stored one and restacks the parts from it. While the pin is opened,
 * tracking pauses and some parts hang on the rotating cylinder, until ResetParent or Close takes
 * them back.
 */
#include "lockkey/LockPinController.h"

#include "engine/anim/Animation.h"

#include <cmath>

#include "base/Tags.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "progress/AppData.h"
#include "util/SceneObjectExtensions.h"

namespace {

using SOE = SceneObjectExtensions;

// The rays of a fixed pin reach this far below their origins.
constexpr float kRayLength = 20.0f;
// The explosion that throws an incorrect pin's parts out of the cylinder on a forced opening.
constexpr float kBreakForce = 5.0f;
constexpr float kBreakRadius = 20.0f;
constexpr float kBreakUpwardsModifier = 0.0f;

}  // namespace

const char* const LockPinController::kNoKeyMessage =
    "ここにきたらおかしい。正解位置が正しくないんでないかな？";

// Reports the highest hit among all rays, never less than minPositionY. With a minimum of 1.0,
// hits at 1.2 and 1.35 give 1.35, while a lone hit at 0.9 gives 1.0 and still returns true.
// Without a hit the height is the minimum.
bool CheckHitKeyPositionFrom(const engine::Component& pin,
                             const std::vector<engine::Handle<engine::SceneObject>>& origins,
                             float rayLength, float minPositionY, float& height) {
    height = minPositionY;
    bool hit = false;
    const auto& physics = pin.GetEngine().GetService<engine::PhysicsWorld>();
    const uint32_t mask = Layer::BitSideKey();
    for (const auto& origin : origins) {
        if (!origin) continue;
        engine::RaycastHit result;
        if (physics.Raycast(origin->GetNode().Position(), engine::Vec3::Down(), rayLength, mask,
                            result)) {
            height = std::fmax(height, result.point.y);
            hit = true;
        }
    }
    return hit;
}

void StretchSpringTo(engine::SceneObject* spring, float springHeight, float topEndY) {
    // Scales the spring to span from its own position down to the top part: at y 3.0 with a
    // measured height of 0.5 and the top ending at 2.6, the scale is 0.4 / 0.5 = 0.8. A height of
    // 0 would divide by zero.
    if (spring && springHeight > 0)
        SOE::SetLocalScaleZ(*spring, (SOE::GetPositionY(*spring) - topEndY) / springHeight);
}

// --- RotationTarget -----------------------------------------------------------------------------

LockPinController::RotationTarget::RotationTarget(engine::SceneObject& obj)
    : Obj(&obj),
      OriginalParent(obj.Parent()),
      OriginalPosition(obj.GetNode().Position()),
      OriginalAngles(obj.GetNode().EulerAngles()) {}

void LockPinController::RotationTarget::ResetParent() {
    if (Obj) Obj->SetParent(OriginalParent.Get(), true);
}

void LockPinController::RotationTarget::Reset() {
    if (!Obj) return;
    ResetParent();
    engine::Node& n = Obj->GetNode();
    // Only x and z go back to their old values; y is left as it is, because OnUpdate sets it again
    // from the key.
    n.SetPosition({OriginalPosition.x, n.Position().y, OriginalPosition.z});
    n.SetEulerAngles(OriginalAngles);
}

// --- Measuring ----------------------------------------------------------------------------------

engine::MeshRenderer* LockPinController::FirstMeshRenderer(engine::SceneObject& object) {
    return object.GetComponentInChildren<engine::MeshRenderer>(true);
}

// Returns 0 for a missing object or renderer, which the scaling code takes as a sign to leave the
// part unscaled.
float LockPinController::MeasureHeight(engine::SceneObject* object) {
    if (object == nullptr) return 0;
    const engine::MeshRenderer* r = FirstMeshRenderer(*object);
    return r != nullptr ? r->Bounds().Size().y : 0;
}

// --- Interface ----------------------------------------------------------------------------------

engine::ListenerId LockPinController::AddDelegateOnCorrect(std::function<void()> handler) {
    return delegateOnCorrect.Add(std::move(handler));
}

void LockPinController::RemoveDelegateOnCorrect(engine::ListenerId id) {
    delegateOnCorrect.Remove(id);
}

void LockPinController::Setup(engine::SceneObject& rotationContainerObject, float minPositionY,
                              float correctLinePositionY) {
    // Each target records its parent, position and angles when it is built, so this must happen
    // while the parts are still in their closed places.
    _mRotationTargets.clear();
    for (engine::SceneObject* part :
         {_mEdgeObject.Get(), _mBottomObject.Get(), _mCorrectLineObject.Get()})
        if (part != nullptr) _mRotationTargets.emplace_back(*part);

    // Heights are taken before the bottom part is scaled below, since its scale is worked out from
    // the unscaled height.
    _mEdgeHeight = MeasureHeight(_mEdgeObject.Get());
    _mBottomHeight = MeasureHeight(_mBottomObject.Get());
    _mTopHeight = MeasureHeight(_mTopObject.Get());
    _mSpringHeight = MeasureHeight(_mSpringObject.Get());
    _mCorrectLineHeight = _mCorrectLineRenderer ? _mCorrectLineRenderer->Bounds().Size().y : 0;

    if (_mCorrectCircleObject) {
        _mCorrectCircleAnimation = _mCorrectCircleObject->GetComponent<engine::Animation>();
        _mCorrectCircleObject->SetActive(false);
    }

    _mRotationContainerObject = &rotationContainerObject;
    _mMinPositionY = minPositionY;

    float h = 0;
    if (CheckHitKeyPosition(h)) {
        _mCorrectPosY = h;
        // The bottom part fills what the others leave free. With the line at 3.0, the key at 1.5,
        // an edge of 0.2 and a line height of 0.1, b is 1.2; a bottom measured at 0.8 is scaled by
        // 1.5. At the correct height the line's upper end then meets the lock's correct line.
        const float b = correctLinePositionY - h - _mEdgeHeight - _mCorrectLineHeight;
        if (_mBottomObject && _mBottomHeight > 0)
            SOE::SetLocalScaleZ(*_mBottomObject, b / _mBottomHeight);
        // From here on the stretched height counts, or OnUpdate would stack the line and the top
        // too low.
        _mBottomHeight = b;
    } else {
        engine::LogLine() << kNoKeyMessage;
    }

    _mIsSetup = true;
    // Puts the pin in its incorrect look until the first update has compared heights.
    Incorrect();
}

void LockPinController::PrepareOpen() {
    // Stops OnUpdate, which would otherwise keep writing heights into parts that the cylinder is
    // turning. The top and the spring are not among the targets and stay behind.
    _mIsOpened = true;
    for (RotationTarget& t : _mRotationTargets)
        if (t.Obj) t.Obj->SetParent(_mRotationContainerObject.Get(), true);
}

void LockPinController::ResetParent() {
    for (RotationTarget& t : _mRotationTargets) t.ResetParent();
    _mIsOpened = false;
}

void LockPinController::Close() {
    for (RotationTarget& t : _mRotationTargets) t.Reset();
    _mIsOpened = false;
}

void LockPinController::BreakForcePinsIfNeed(engine::Vec3 breakPosition) {
    // Correct pins stay whole; only the others are blown out.
    if (_mIsCorrect) return;
    if (engine::SceneObject* burst = _mBreakBurstObject.Get()) {
        burst->SetActive(true);
        if (auto* animation = burst->GetComponent<engine::Animation>()) animation->Play();
    }
    for (engine::SceneObject* part :
         {_mEdgeObject.Get(), _mBottomObject.Get(), _mCorrectLineObject.Get(), _mTopObject.Get(),
          _mSpringObject.Get()}) {
        if (part == nullptr) continue;
        engine::MeshRenderer* renderer = FirstMeshRenderer(*part);
        if (renderer == nullptr) continue;
        // The renderer may sit on a child of the part, so the collider and the rigid body go on
        // the object that is actually drawn.
        engine::SceneObject& body = renderer->Owner();
        if (const auto& mesh = renderer->SharedMesh())
            body.AddComponent<engine::MeshCollider>(mesh->Vertices());
        auto& rigidbody = body.AddComponent<engine::Rigidbody>();
        rigidbody.AddExplosionForce(kBreakForce, breakPosition, kBreakRadius, kBreakUpwardsModifier,
                                    engine::ForceMode::Impulse);
    }
}

void LockPinController::VisitHandles(engine::HandleVisitor& v) {
    v(_mBreakBurstObject);
    v(_mEdgeObject, _mBottomObject, _mCorrectLineObject, _mTopObject, _mSpringObject,
      _mCorrectLineRenderer, _mIncorrectLineRenderer, _mCorrectCircleObject, _mCheckHitObjects,
      _mRotationContainerObject, _mCorrectCircleAnimation);
    for (RotationTarget& t : _mRotationTargets) v(t.Obj, t.OriginalParent);
}

// --- Per frame ----------------------------------------------------------------------------------

bool LockPinController::CheckHitKeyPosition(float& hitPosition) const {
    return CheckHitKeyPositionFrom(*this, _mCheckHitObjects, kRayLength, _mMinPositionY,
                                   hitPosition);
}

void LockPinController::OnUpdate() {
    if (!_mIsSetup || _mIsOpened) return;

    float keyY = 0;
    // The return value is not needed: without a hit keyY is the minimum height, so the pin sinks
    // to its lowest place.
    CheckHitKeyPosition(keyY);
    const float y = TrackCorrectPosition(
        keyY, _mCorrectPosY, _mIsCorrect, [this] { Correct(); }, [this] { Incorrect(); });

    // Each part stands on the sum of the heights below it. With y 1.5, an edge of 0.2, a bottom of
    // 1.2 and a line of 0.1, the bottom is at 1.7, the line at 2.9 and the top at 3.0.
    if (_mEdgeObject) SOE::SetPositionY(*_mEdgeObject, y);
    if (_mBottomObject) SOE::SetPositionY(*_mBottomObject, y + _mEdgeHeight);
    if (_mCorrectLineObject)
        SOE::SetPositionY(*_mCorrectLineObject, y + _mEdgeHeight + _mBottomHeight);
    const float topY = y + _mEdgeHeight + _mBottomHeight + _mCorrectLineHeight;
    if (_mTopObject) SOE::SetPositionY(*_mTopObject, topY);
    StretchSpringTo(_mSpringObject.Get(), _mSpringHeight, topY + _mTopHeight);
}

void LockPinController::Correct() {
    if (_mCorrectCircleObject) _mCorrectCircleObject->SetActive(true);
    if (_mCorrectCircleAnimation) _mCorrectCircleAnimation->Play();
    if (_mCorrectLineRenderer) _mCorrectLineRenderer->Owner().SetActive(true);
    if (_mIncorrectLineRenderer) _mIncorrectLineRenderer->Owner().SetActive(false);
    // Raised last, so listeners find the pin already in its correct look.
    delegateOnCorrect.Invoke();
}

// Raises no event; the lock notices the change through IsCorrect() in its per-frame count.
void LockPinController::Incorrect() {
    if (_mCorrectCircleObject) _mCorrectCircleObject->SetActive(false);
    if (_mCorrectCircleAnimation) _mCorrectCircleAnimation->Stop();
    if (_mCorrectLineRenderer) _mCorrectLineRenderer->Owner().SetActive(false);
    if (_mIncorrectLineRenderer) _mIncorrectLineRenderer->Owner().SetActive(true);
}
