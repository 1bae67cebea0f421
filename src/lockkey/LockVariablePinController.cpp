/*
 * Builds a column of three equal segments on the key, keeps it standing on the key each frame, and
 * uses the segments up from the bottom as openings break them. Setup must come first, since
 * OnUpdate idles until then; it fills _mPins, whose front is the lowest segment, and PreparePin
 * copies that one into _mCurrenctPin. A correct PrepareOpen freezes the column and allows one
 * NextPin, while ResetParent and Close thaw it and withdraw that permission. BreakCurrentPin
 * belongs between PrepareOpen and NextPin, because it needs the correct state that NextPin clears.
 */
#include "lockkey/LockVariablePinController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "progress/AppData.h"
#include "util/SceneObjectExtensions.h"

namespace {

using SOE = SceneObjectExtensions;

// Longer than a fixed pin's rays: the taller column stands further above the key.
constexpr float kRayLength = 100.0f;
constexpr const char* kCorrectCircleName = "CorrectCircleSmall";

}  // namespace

// --- Pin ----------------------------------------------------------------------------------------

LockVariablePinController::Pin::Pin(engine::SceneObject& objBottom, engine::SceneObject& objLine)
    : ObjBottom(&objBottom), ObjLine(&objLine) {
    RendererBottom = LockPinController::FirstMeshRenderer(objBottom);
    RendererCorrectLine = LockPinController::FirstMeshRenderer(objLine);
    // Measured before SetHeight stretches anything, as its scale is a ratio to this height.
    // Without a renderer the height is 0 and SetHeight leaves the scale alone.
    HeightBottom = RendererBottom ? RendererBottom->Bounds().Size().y : 0;
    HeightCorrectLine = RendererCorrectLine ? RendererCorrectLine->Bounds().Size().y : 0;
    if (engine::Node* circle = objLine.GetNode().Find(kCorrectCircleName)) {
        CorrectCircleObject = &circle->Owner();
        CorrectCircleObject->SetActive(false);
        CorrectCircleAnimation = CorrectCircleObject->GetComponent<engine::Animation>();
    }
}

void LockVariablePinController::Pin::SetHeight(float h) {
    if (ObjBottom && HeightBottom > 0) SOE::SetLocalScaleZ(*ObjBottom, h / HeightBottom);
    // Kept as the new height even when nothing was scaled, because SetPositionY and the stacking
    // in OnUpdate build on it.
    HeightBottom = h;
}

void LockVariablePinController::Pin::SetPositionY(float pos) {
    if (ObjBottom) SOE::SetPositionY(*ObjBottom, pos);
    if (ObjLine) SOE::SetPositionY(*ObjLine, HeightBottom + pos);
}

void LockVariablePinController::Pin::Correct(
    const std::shared_ptr<engine::Material>& lineMaterial) {
    if (CorrectCircleObject) CorrectCircleObject->SetActive(true);
    if (CorrectCircleAnimation) CorrectCircleAnimation->Play();
    if (RendererCorrectLine) RendererCorrectLine->SetMaterial(lineMaterial);
}

void LockVariablePinController::Pin::Incorrect(
    const std::shared_ptr<engine::Material>& lineMaterial) {
    if (CorrectCircleObject) CorrectCircleObject->SetActive(false);
    if (CorrectCircleAnimation) CorrectCircleAnimation->Stop();
    if (RendererCorrectLine) RendererCorrectLine->SetMaterial(lineMaterial);
}

void LockVariablePinController::Pin::Dispose() {
    if (ObjBottom) ObjBottom->GetEngine().Destroy(*ObjBottom);
    if (ObjLine) ObjLine->GetEngine().Destroy(*ObjLine);
}

// --- Interface ----------------------------------------------------------------------------------

engine::ListenerId LockVariablePinController::AddDelegateOnCorrect(std::function<void()> handler) {
    return delegateOnCorrect.Add(std::move(handler));
}

void LockVariablePinController::RemoveDelegateOnCorrect(engine::ListenerId id) {
    delegateOnCorrect.Remove(id);
}

void LockVariablePinController::Setup(engine::SceneObject& rotationContainerObject,
                                      float minPositionY, float correctLinePositionY) {
    _mEdgeHeight = LockPinController::MeasureHeight(_mEdgeObject.Get());
    _mTopHeight = LockPinController::MeasureHeight(_mTopObject.Get());
    _mSpringHeight = LockPinController::MeasureHeight(_mSpringObject.Get());
    _mRotationContainerObject = &rotationContainerObject;
    _mMinPositionY = minPositionY;

    engine::Engine& e = GetEngine();
    float h = 0;
    // h is the key's height at its correct position, so the key must already stand there when
    // Setup runs.
    if (CheckHitKeyPosition(h) && _mBottomObject && _mCorrectLineObject) {
        _mCorrectPosY = h;
        // A copy under the model's own parent keeps the model's world placement.
        auto copyOf = [&e](engine::SceneObject& model) -> engine::SceneObject& {
            engine::InstantiateOptions options;
            options.parent = model.Parent();
            engine::SceneObject& copy = e.Instantiate(model, options);
            // Puts the copy on its parent's origin; its height comes later from SetPositionY in
            // OnUpdate.
            copy.GetNode().SetLocalPosition({0, 0, 0});
            return copy;
        };
        for (int i = 0; i < kSegmentCount; ++i) {
            engine::SceneObject& bottom = copyOf(*_mBottomObject);
            engine::SceneObject& line = copyOf(*_mCorrectLineObject);
            Pin pin(bottom, line);
            // Solves edge, bottom pin and line to end at the shear line. With the shear line at
            // 10, the key at 4, an edge of 1 and a line of 0.5, the bottom pin becomes 4.5: 4 + 1
            // + 4.5 + 0.5 = 10.
            pin.SetHeight(correctLinePositionY - h - _mEdgeHeight - pin.HeightCorrectLine);
            _mPins.push_back(pin);
        }
        // The models go only after the loop, since every segment is copied from them.
        e.Destroy(*_mBottomObject);
        e.Destroy(*_mCorrectLineObject);
        _mBottomObject.Reset();
        _mCorrectLineObject.Reset();
    } else {
        engine::LogLine() << LockPinController::kNoKeyMessage;
    }

    _mIsSetup = true;
    if (!_mPins.empty()) PreparePin(_mPins.front());
}

void LockVariablePinController::PreparePin(const Pin& pin) {
    // A copy of the segment, but its handles name the same scene objects, so lighting it up here
    // shows on the one in _mPins.
    _mCurrenctPin = pin;
    _mRotationTargets.clear();
    for (engine::SceneObject* part : {_mEdgeObject.Get(), pin.ObjBottom.Get(), pin.ObjLine.Get()})
        if (part != nullptr) _mRotationTargets.emplace_back(*part);
    _mIsOpened = false;
    // Starting as not correct makes the next frame within range call Correct again, which lights
    // this segment and tells the listeners.
    _mIsCorrect = false;
}

void LockVariablePinController::PrepareOpen() {
    if (_mPins.empty()) return;
    if (!_mIsCorrect) {
        // The pin stays in the lock body and goes on riding the key during the turn.
        ResetParent();
        return;
    }
    // Stops OnUpdate, which would otherwise keep setting world heights on parts that are turning
    // with the cylinder. It also holds _mIsCorrect at true for BreakCurrentPin.
    _mIsOpened = true;
    // Only what lies below the shear line turns; the upper segments, the top pin and the spring
    // stay behind.
    for (engine::SceneObject* part :
         {_mEdgeObject.Get(), _mCurrenctPin.ObjBottom.Get(), _mCurrenctPin.ObjLine.Get()})
        if (part != nullptr) part->SetParent(_mRotationContainerObject.Get(), true);
    _mNeedUseNextPin = true;
}

void LockVariablePinController::ResetParent() {
    // With no segment left, the recorded targets still name the destroyed one, so they are passed
    // over.
    if (!_mPins.empty())
        for (RotationTarget& t : _mRotationTargets) t.ResetParent();
    _mIsOpened = false;
    _mNeedUseNextPin = false;
}

void LockVariablePinController::Close() {
    if (!_mPins.empty())
        for (RotationTarget& t : _mRotationTargets) t.Reset();
    _mIsOpened = false;
    _mNeedUseNextPin = false;
}

void LockVariablePinController::BreakCurrentPin() {
    if (_mPins.empty() || !_mIsCorrect) return;
    _mPins.front().Dispose();
    // The next segment becomes the front and sinks into the gap once OnUpdate restacks the column.
    // _mIsCorrect stays true until NextPin, so each further call before it takes another segment.
    _mPins.erase(_mPins.begin());
    if (!_mPins.empty()) return;
    for (engine::SceneObject* part : {_mEdgeObject.Get(), _mSpringObject.Get(), _mTopObject.Get()})
        if (part != nullptr) part->SetActive(false);
}

void LockVariablePinController::NextPin() {
    if (!_mNeedUseNextPin) return;
    _mNeedUseNextPin = false;
    if (!_mPins.empty()) {
        PreparePin(_mPins.front());
        return;
    }
    // No segment is left to solve, so the opened state is used to keep OnUpdate idle.
    _mIsOpened = true;
    _mIsCorrect = false;
}

void LockVariablePinController::VisitHandles(engine::HandleVisitor& v) {
    v(_mEdgeObject, _mTopObject, _mSpringObject, _mBottomObject, _mCorrectLineObject,
      _mCheckHitObjects, _mRotationContainerObject);
    auto visitPin = [&v](Pin& p) {
        v(p.ObjBottom, p.ObjLine, p.RendererBottom, p.RendererCorrectLine, p.CorrectCircleObject,
          p.CorrectCircleAnimation);
    };
    for (Pin& p : _mPins) visitPin(p);
    // The current segment holds handles of its own, apart from those in the list, and needs its
    // own visit.
    visitPin(_mCurrenctPin);
    for (RotationTarget& t : _mRotationTargets) v(t.Obj, t.OriginalParent);
}

// --- Per frame ----------------------------------------------------------------------------------

bool LockVariablePinController::CheckHitKeyPosition(float& hitPosition) const {
    return CheckHitKeyPositionFrom(*this, _mCheckHitObjects, kRayLength, _mMinPositionY,
                                   hitPosition);
}

void LockVariablePinController::OnUpdate() {
    if (!_mIsSetup || _mIsOpened) return;

    float keyY = 0;
    // The result can be ignored: when no ray hits, keyY is _mMinPositionY and the column rests at
    // its lowest height.
    CheckHitKeyPosition(keyY);
    float y = TrackCorrectPosition(
        keyY, _mCorrectPosY, _mIsCorrect, [this] { Correct(); }, [this] { Incorrect(); });

    if (_mEdgeObject) SOE::SetPositionY(*_mEdgeObject, y);
    y += _mEdgeHeight;
    // Stacks upward from the lowest segment. With the key at 4, an edge of 1 and segments of 4.5 +
    // 0.5, the bottom pins stand at 5, 10 and 15 and the top pin at 20.
    for (Pin& pin : _mPins) {
        pin.SetPositionY(y);
        y += pin.HeightBottom + pin.HeightCorrectLine;
    }
    if (_mTopObject) SOE::SetPositionY(*_mTopObject, y);
    StretchSpringTo(_mSpringObject.Get(), _mSpringHeight, y + _mTopHeight);
}

void LockVariablePinController::Correct() {
    if (_mPins.empty()) return;
    _mCurrenctPin.Correct(_mCorrectMaterial);
    // Runs before TrackCorrectPosition sets _mIsCorrect and before the parts move, so a listener
    // that asks IsCorrect here still gets false.
    delegateOnCorrect.Invoke();
}

void LockVariablePinController::Incorrect() {
    // Listeners are not told of this; they hear only of the key coming into range.
    if (!_mPins.empty()) _mCurrenctPin.Incorrect(_mIncorrectMaterial);
}
