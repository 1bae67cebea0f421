/*
 * Builds a row of pins inside a cylinder stretched to fit them, then watches the pins and turns
 * the cylinder. Setup must run before SetKeyController, because only pins that already exist can
 * measure the key. From then on each late update compares the correct pins with the whole row and
 * raises an event for the result, until an opening sets _mIsOpend; NextPin clears it again. The
 * openings run as tweens whose callbacks raise the events of each stage and hold only a handle to
 * the lock, so they do nothing once it is gone.
 */
#include "lockkey/LockController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "lockkey/CorrectEffectController.h"
#include "lockkey/CorrectLineController.h"
#include "lockkey/EmissionAnimationController.h"
#include "lockkey/KeyController.h"
#include "lockkey/KeyPartController.h"
#include "lockkey/LockVariablePinController.h"
#include "sdk/Haptics.h"
#include "ui/VibeHelper.h"
#include "util/BehaviourExtensions.h"
#include "util/SceneObjectExtensions.h"

namespace {

using SOE = SceneObjectExtensions;

// Locks of 1 to 4 pins keep the cylinder of 5 pins; their pins are re-placed inside it at these
// distances from the first pin's place (multiples of the pin spacing: 2; 1 and 3; 1, 2 and 3;
// 0.5, 1.5, 2.5 and 3.5).
constexpr std::array<float, 1> kOffsets1{0.3418124f};
constexpr std::array<float, 2> kOffsets2{0.1709062f, 0.5127186f};
constexpr std::array<float, 3> kOffsets3{0.1709062f, 0.3418124f, 0.5127186f};
constexpr std::array<float, 4> kOffsets4{0.0854531f, 0.2563593f, 0.4272655f, 0.5981717f};

// The default case also takes a count of 0, where the caller's loop has no pin to place.
std::span<const float> OffsetsFor(size_t pinCount) {
    switch (pinCount) {
        case 1:
            return kOffsets1;
        case 2:
            return kOffsets2;
        case 3:
            return kOffsets3;
        default:
            return kOffsets4;
    }
}

// The forced opening's jerk and the full turn.
constexpr float kForceJerkAngle = -10.0f;
constexpr float kForceJerkSeconds = 0.2f;
constexpr float kForceFullJerkSeconds = 0.1f;
constexpr float kForcePause = 0.2f;
constexpr float kForcedQuarterSeconds = 0.1f;
constexpr float kFullOpenCorrectSeconds = 0.5f;
constexpr float kFullOpenSeconds = 1.0f;

}  // namespace

// --- Set-up -------------------------------------------------------------------------------------

void LockController::Setup(int pinCount) {
    engine::Engine& e = GetEngine();
    // Close() and Open() use these angles as the base for the rotation object.
    _mOriginalAngles = GetNode().EulerAngles();
    if (_mCorrectSquareObject) {
        _mCorrectSquareAnimation = _mCorrectSquareObject->GetComponent<engine::Animation>();
        if (_mCorrectSquareAnimation) _mCorrectSquareAnimation->Stop();
        _mCorrectSquareObject->SetActive(false);
    }

    _mLockPinControllers.clear();
    for (int i = 0; i < pinCount && TemplateLockPinObject != nullptr; ++i) {
        engine::SceneObject& pin = e.Instantiate(*TemplateLockPinObject);
        // The parent is set first because the next line places the pin in the lock's local space.
        pin.SetParent(&Owner(), true);
        SOE::SetLocalPosition(pin, kFirstPinX - static_cast<float>(i) * kPinSpacing, 0, 0);
        // The entry pairs the interface pointer with a component handle, since the pointer alone
        // cannot tell that its pin was destroyed. A copy without a pin controller gets no entry
        // and is never counted.
        if (auto* controller = pin.GetComponent<ILockPinController>())
            _mLockPinControllers.push_back(
                {engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(controller)),
                 controller});
    }

    // The width runs from the first pin to the last plus the margin: 3 pins give 2 × 0.1709 + 0.25
    // = 0.5918, which the minimum raises to 0.9336; 7 pins give 1.2754, which is kept.
    float w = kCylinderMargin;
    if (!_mLockPinControllers.empty())
        w = std::fabs(SOE::GetLocalPositionX(_mLockPinControllers.back().pin->GetGameObject()) -
                      kFirstPinX) +
            kCylinderMargin;
    // The scale is the wanted width over the measured one, so a width of 0, as when there is no
    // body object, must skip the division.
    const float bodyWidth = GetWidth();
    if (_mCylinderContainerObject && bodyWidth > 0)
        SOE::SetLocalScaleX(*_mCylinderContainerObject, std::max(w, kMinCylinderWidth) / bodyWidth);

    // The container's x marks the near end of the body, so the far end lies one full cylinder
    // width from it in -x.
    if (_mBodyBackObject && _mCylinderContainerObject)
        SOE::SetLocalPositionX(
            *_mBodyBackObject,
            SOE::GetLocalPositionX(*_mCylinderContainerObject) - std::max(w, kMinCylinderWidth));

    if (_mCorrectEffectController && _mBodyObject)
        SOE::SetPositionX(_mCorrectEffectController->Owner(),
                          SOE::GetBoundsCenter(*_mBodyObject).x + 0.2f);

    // This must follow the width calculation, which reads the last pin's evenly spaced place. A
    // single pin moves from 0.58 to 0.58 - 0.3418 = 0.2382, the middle one of five places.
    if (w < kMinCylinderWidth) {
        const std::span<const float> offsets = OffsetsFor(_mLockPinControllers.size());
        for (size_t j = 0; j < _mLockPinControllers.size() && j < offsets.size(); ++j)
            SOE::SetLocalPositionX(_mLockPinControllers[j].pin->GetGameObject(),
                                   kFirstPinX - offsets[j]);
    }

    // The search runs after the pins became children of the lock, so it also covers controllers
    // inside the pins.
    _mEmissionAnimationControllers.clear();
    for (auto* c : Owner().GetComponentsInChildren<EmissionAnimationController>(true))
        _mEmissionAnimationControllers.emplace_back(c);
    _mCorrectLineController = Owner().GetComponentInChildren<CorrectLineController>(false);
}

// Passes each pin the key's world height as the lowest height it may report and the correct line's
// world height as the level to reach. The key itself is not kept. Each call adds another listener
// to every pin, so a second call would make one correct pin raise delegateOnCorrectPin twice.
void LockController::SetKeyController(KeyController& keyController) {
    const float keyY = SOE::GetPositionY(keyController.Owner());
    const float lineY =
        _mCorrectLineController ? SOE::GetPositionY(_mCorrectLineController->Owner()) : 0.0f;
    const engine::Handle<LockController> self(this);
    for (const PinEntry& entry : _mLockPinControllers) {
        ILockPinController* pin = entry.Get();
        if (pin == nullptr || !_mRotationObject) continue;
        pin->Setup(*_mRotationObject, keyY, lineY);
        pin->AddDelegateOnCorrect([self] {
            if (self) self->delegateOnCorrectPin.Invoke();
        });
    }
    // Opens the gate in OnLateUpdate; counting before the pins have measured the key would compare
    // against unset heights.
    _mIsSetup = true;
}

// Parts to the right of the pin are passed over. With the pin at 0.58 and parts at 0.70, 0.50 and
// 0.33, the first is skipped, the distances are 0.08 and 0.25, and the result is 0.08. A result of
// 0 can mean either an exact match or no part found.
float LockController::GetGapPinAndKeyPosition(
    std::span<KeyPartController* const> keyPartControllers) const {
    ILockPinController* first =
        _mLockPinControllers.empty() ? nullptr : _mLockPinControllers.front().Get();
    if (first == nullptr) return 0;
    const float p = SOE::GetPositionX(first->GetGameObject());
    bool found = false;
    float best = 0;
    for (const KeyPartController* part : keyPartControllers) {
        if (part == nullptr) continue;
        const float x = SOE::GetPositionX(part->Owner());
        if (x > p) continue;
        const float distance = std::fabs(x - p);
        if (!found || distance < best) {
            best = distance;
            found = true;
        }
    }
    return found ? best : 0.0f;
}

// --- Measures -----------------------------------------------------------------------------------

float LockController::GetWidth() const {
    return _mBodyObject ? SOE::GetBoundsSize(*_mBodyObject).x : 0.0f;
}

engine::Vec3 LockController::GetSize() const {
    return _mBodyObject ? SOE::GetBoundsSize(*_mBodyObject) : engine::Vec3{};
}

engine::Vec3 LockController::GetBodyPosition() const {
    return _mCylinderContainerObject ? SOE::GetPosition(*_mCylinderContainerObject)
                                     : engine::Vec3{};
}

CorrectLineController* LockController::GetCorrectLineController() const {
    return _mCorrectLineController.Get();
}

// --- Per frame ----------------------------------------------------------------------------------

bool LockController::IsNear(int total, int correct) {
    // Single precision on purpose: 10 × 0.7f rounds to 7, where double precision gives 6.99...
    const float threshold = static_cast<float>(total) * kNearShare;
    // The cast drops the fraction: 5 pins give 3.5, so 3 correct ones are near; 3 pins give 2.1,
    // so 2 are enough. With 1 or 2 pins the flag stays false.
    return total > 2 && correct >= static_cast<int>(threshold);
}

void LockController::OnLateUpdate() {
    // Once an opening has begun, pins that turn or burst must no longer change the result.
    if (_mIsOpend || !_mIsSetup) return;
    const int n = static_cast<int>(_mLockPinControllers.size());
    const int c = CorrectPinCount();
    // One of the two events is raised every frame, not just on a change, so listeners must cope
    // with repeats.
    if (c == n)
        delegateOnCorrectAll.Invoke();
    else
        delegateOnIncorrect.Invoke(IsNear(n, c));
}

// --- Feedback -----------------------------------------------------------------------------------

void LockController::Correct() {
    // Makes repeated calls harmless to the running effects: without this check a call per frame
    // would restart the flashes each time. The flag also picks the rotation mode in QuarterOpen
    // and the duration in FullOpen.
    if (_mIsCorrected) return;
    _mIsCorrected = true;
    for (auto& emission : _mEmissionAnimationControllers)
        if (emission) emission->Flash(kFeedbackDelay);
    if (_mCorrectEffectController) _mCorrectEffectController->Show(kFeedbackDelay);
}

void LockController::Incorrect() {
    // Acts only after Correct(), so there is feedback to take back.
    if (!_mIsCorrected) return;
    _mIsCorrected = false;
    if (_mCorrectSquareObject) _mCorrectSquareObject->SetActive(false);
    if (_mCorrectSquareAnimation) _mCorrectSquareAnimation->Stop();
    for (auto& emission : _mEmissionAnimationControllers)
        if (emission) emission->Cancel();
    if (_mCorrectEffectController) _mCorrectEffectController->Cancel();
}

// --- Turning ------------------------------------------------------------------------------------

void LockController::PrepareOpen() {
    // Hands the turning parts of the pins to the rotation object. The opening methods do not call
    // this, so it has to come before them if the parts are to turn with the cylinder.
    for (const PinEntry& entry : _mLockPinControllers)
        if (ILockPinController* pin = entry.Get()) pin->PrepareOpen();
}

void LockController::ResetParent() {
    for (const PinEntry& entry : _mLockPinControllers)
        if (ILockPinController* pin = entry.Get()) pin->ResetParent();
}

void LockController::Close() {
    // The pins leave the rotation object first, so turning it back does not carry them along.
    for (const PinEntry& entry : _mLockPinControllers)
        if (ILockPinController* pin = entry.Get()) pin->Close();
    if (_mRotationObject) _mRotationObject->GetNode().SetEulerAngles(_mOriginalAngles);
}

void LockController::Open(float angleX) {
    if (!_mRotationObject) return;
    // The angle is measured from the original one and does not add up over calls: from 0, Open(30)
    // gives -30 and a following Open(40) gives -40.
    _mRotationObject->GetNode().SetEulerAngles(
        {_mOriginalAngles.x - angleX, _mOriginalAngles.y, _mOriginalAngles.z});
}

int LockController::HapticTickCount(float duration) {
    // Single precision on purpose: 0.3f / 0.01f lies just above 30 and gives 31 ticks.
    const float quotient = duration / kHapticTickSeconds;
    return static_cast<int>(std::ceil(quotient));
}

void LockController::QuarterOpen(float duration) {
    // Runs while the pins still hold their last result, as each pin decides from it whether to
    // burst.
    BreakForcePinsIfNeed();
    // Set before the check of the rotation object, so the per-frame count stops even when there is
    // nothing to turn; in that case no opening event follows.
    _mIsOpend = true;
    if (!_mRotationObject) return;
    engine::Node& rotation = _mRotationObject->GetNode();
    const engine::Vec3 now = rotation.EulerAngles();
    const engine::Vec3 target{90.0f, now.y, now.z};

    delegateWillOpen.Invoke();

    // A duration of 0.1 s schedules 10 ticks, at 0, 0.01 and so on up to 0.09 s.
    const int ticks = HapticTickCount(duration);
    for (int i = 0; i < ticks; ++i)
        BehaviourExtensions::CallAfter(*this, static_cast<float>(i) * kHapticTickSeconds,
                                       [] { sdk::HapticsSdk().ImpactLight(); });

    auto& tweens = engine::TweenSystem::Of(*this);
    const engine::Handle<LockController> self(this);
    // After a forced jerk the cylinder stands at -10°. The shortest way to 90° is then a turn of
    // 100°, even if the angle reads back as 350°.
    const engine::RotateMode mode =
        _mIsCorrected ? engine::RotateMode::Literal : engine::RotateMode::Shortest;
    tweens.NewSequence()
        .SetTarget(*this)
        .Append(tweens.Rotate(rotation, target, duration, mode))
        .AppendCallback([self] {
            if (!self) return;
            PaxLib::VibeHelper::Success();
            self->delegateDidOpenHalf.Invoke();
        })
        .AppendInterval(kLatterHalfPause)
        .AppendCallback([self, duration] {
            if (!self) return;
            self->delegateWillOpenLatterHalf.Invoke();
            if (!self->_mRotationObject) return;
            engine::Node& node = self->_mRotationObject->GetNode();
            // The angles are read here, not captured at the start, because the cylinder has turned
            // since: from 90 the target is 0. This turn is a tween of its own, so its completion,
            // not the end of the sequence, raises delegateDidOpen.
            const engine::Vec3 e = node.EulerAngles();
            engine::TweenSystem::Of(*self)
                .Rotate(node, {e.x - 90.0f, e.y, e.z}, duration, engine::RotateMode::Literal)
                .OnComplete([self] {
                    if (!self) return;
                    PaxLib::VibeHelper::Midium();
                    self->delegateDidOpen.Invoke();
                });
        });
}

void LockController::ForceQuarterOpen() {
    ForceOpen(kForceJerkSeconds,
              [](LockController& lock) { lock.QuarterOpen(kForcedQuarterSeconds); });
}

void LockController::ForceOpen(float jerkSeconds, void (*open)(LockController&)) {
    // Set at once, so the count is already off during the jerk and the pause, before `open` sets
    // it again.
    _mIsOpend = true;
    if (!_mRotationObject) return;
    engine::Node& rotation = _mRotationObject->GetNode();
    const engine::Vec3 now = rotation.EulerAngles();
    auto& tweens = engine::TweenSystem::Of(*this);
    const engine::Handle<LockController> self(this);
    tweens.NewSequence()
        .SetTarget(*this)
        .Append(tweens.Rotate(rotation, {kForceJerkAngle, now.y, now.z}, jerkSeconds,
                              engine::RotateMode::Shortest))
        .AppendInterval(kForcePause)
        .AppendCallback([self, open] {
            if (!self) return;
            // Listeners hear of the forced opening before `open` bursts any pin.
            self->delegateWillForceOpen.Invoke();
            open(*self);
        });
}

void LockController::FullOpen() {
    BreakForcePinsIfNeed();
    _mIsOpend = true;
    // Raised before the check of the rotation object, unlike in QuarterOpen, so a lock without one
    // still announces the opening but never its end.
    delegateWillOpen.Invoke();
    if (!_mRotationObject) return;
    engine::Node& rotation = _mRotationObject->GetNode();
    const engine::Vec3 now = rotation.EulerAngles();
    const engine::Handle<LockController> self(this);
    // The literal mode is needed for a full turn, since 360° and 0° are the same orientation and
    // the shortest way between them is no turn. The half-way events are not raised here.
    engine::TweenSystem::Of(*this)
        .Rotate(rotation, {360.0f, now.y, now.z},
                _mIsCorrected ? kFullOpenCorrectSeconds : kFullOpenSeconds,
                engine::RotateMode::Literal)
        .OnComplete([self] {
            if (self) self->delegateDidOpen.Invoke();
        });
}

void LockController::ForceFullOpen() {
    // With the shorter jerk, the full turn starts 0.1 + 0.2 = 0.3 s after the call.
    ForceOpen(kForceFullJerkSeconds, [](LockController& lock) { lock.FullOpen(); });
}

void LockController::BreakForcePinsIfNeed() {
    // The lock's own position is the centre of the blast for every pin.
    const engine::Vec3 position = GetNode().Position();
    for (const PinEntry& entry : _mLockPinControllers)
        if (ILockPinController* pin = entry.Get()) pin->BreakForcePinsIfNeed(position);
}

// --- Pins ---------------------------------------------------------------------------------------

bool LockController::IsAllPinBreaked() const {
    // One live pin with parts left is enough for false; a lock without live pins gives true.
    for (const PinEntry& entry : _mLockPinControllers)
        if (const ILockPinController* pin = entry.Get(); pin != nullptr && !pin->IsAllPinBreaked())
            return false;
    return true;
}

void LockController::BreakPin() {
    // Other pin kinds and destroyed pins both come out of the cast as null and are left alone.
    for (const PinEntry& entry : _mLockPinControllers)
        if (auto* variable = dynamic_cast<LockVariablePinController*>(entry.Get()))
            variable->BreakCurrentPin();
}

void LockController::NextPin() {
    for (const PinEntry& entry : _mLockPinControllers)
        if (ILockPinController* pin = entry.Get()) pin->NextPin();
    // Lets OnLateUpdate count again, now for the new pins.
    _mIsOpend = false;
}

int LockController::CorrectPinCount() const {
    int count = 0;
    for (const PinEntry& entry : _mLockPinControllers)
        if (const ILockPinController* pin = entry.Get(); pin != nullptr && pin->IsCorrect())
            ++count;
    return count;
}

std::vector<ILockPinController*> LockController::LockPinControllers() const {
    std::vector<ILockPinController*> out;
    for (const PinEntry& entry : _mLockPinControllers)
        if (ILockPinController* pin = entry.Get()) out.push_back(pin);
    return out;
}

void LockController::VisitHandles(engine::HandleVisitor& v) {
    v(_mBodyObject, _mBodyBackObject, _mRotationObject, _mCylinderContainerObject,
      _mCorrectSquareObject, _mCorrectEffectController, _mCorrectLineController,
      _mEmissionAnimationControllers, _mCorrectSquareAnimation);
    for (PinEntry& entry : _mLockPinControllers) {
        v(entry.component);
        // The visitor may point the handle at another component. The cached interface pointer must
        // then be derived anew, or Get() would pass its handle check and return the former pin.
        entry.pin =
            entry.component ? dynamic_cast<ILockPinController*>(entry.component.Get()) : nullptr;
    }
}
