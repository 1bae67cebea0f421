#include "shop/SideCameraController.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"

namespace {

engine::Tween TweenFieldOfView(engine::Camera& camera, float to, float duration) {
    return engine::TweenSystem::Of(camera).To<float>(
        camera, [&camera] { return camera.fieldOfView; },
        [&camera](float v) { camera.fieldOfView = v; }, to, duration);
}

engine::Tween TweenRect(engine::Camera& camera, engine::Rect to, float duration) {
    return engine::TweenSystem::Of(camera).To<engine::Rect>(
        camera, [&camera] { return camera.rect; }, [&camera](engine::Rect r) { camera.rect = r; },
        to, duration);
}

}  // namespace

engine::Camera& SideCameraController::GetCamera() const {
    return *GetComponent<engine::Camera>();
}

void SideCameraController::Record() {
    if (_mRecorded) return;
    _mRecorded = true;
    const engine::Camera& camera = GetCamera();
    _mOriginalRect = camera.rect;
    _mFieldOfView = camera.fieldOfView;
    _mOriginalPosition = GetNode().Position();
}

void SideCameraController::Show(bool withAnimation, std::function<void()> callback) {
    Record();
    engine::Camera& camera = GetCamera();
    if (withAnimation) {
        camera.SetEnabled(true);
        TweenFieldOfView(camera, _mFieldOfView, kViewportSeconds);
        TweenRect(camera, _mOriginalRect, kViewportSeconds).OnComplete([callback] {
            if (callback) callback();
        });
        return;
    }
    camera.fieldOfView = _mFieldOfView;
    camera.rect = _mOriginalRect;
    camera.SetEnabled(true);
    if (callback) callback();
}

void SideCameraController::Hide(bool withAnimation) {
    Record();
    engine::Camera& camera = GetCamera();
    engine::Rect target = camera.rect;
    target.x += _mOriginalRect.width / 2;
    target.width = 0;
    target.y += _mOriginalRect.height / 2;
    target.height = 0;
    if (withAnimation) {
        TweenFieldOfView(camera, 0, kViewportSeconds);
        TweenRect(camera, target, kViewportSeconds);
        return;
    }
    camera.fieldOfView = 0;
    camera.rect = target;
    camera.SetEnabled(false);
}

void SideCameraController::SetRestPosition(engine::Vec3 position) {
    Record();
    _mOriginalPosition = position;
    if (!_mShake.IsActive() && GetNode().Position() != position) GetNode().SetPosition(position);
}

void SideCameraController::ResetShake() {
    Record();
    if (_mShake.IsActive()) _mShake.Kill();
    GetNode().SetPosition(_mOriginalPosition);
}

void SideCameraController::Shake() {
    ResetShake();
    auto& tweens = engine::TweenSystem::Of(*this);
    engine::Node& node = GetNode();
    _mShake =
        tweens.NewSequence()
            .Append(tweens.MoveX(node, _mOriginalPosition.x + kShakeOffset, kShakeStepSeconds))
            .Append(tweens.MoveX(node, _mOriginalPosition.x, kShakeStepSeconds));
}

void SideCameraController::ShakeMiddle() {
    ResetShake();
    auto& tweens = engine::TweenSystem::Of(*this);
    engine::Node& node = GetNode();
    _mShake = tweens.NewSequence()
                  .Append(tweens.MoveX(node, _mOriginalPosition.x + kShakeMiddleOffset,
                                       kShakeStepSeconds))
                  .Append(tweens.MoveX(node, _mOriginalPosition.x, kShakeStepSeconds))
                  .SetLoops(kShakeMiddleLoops);
}

void SideCameraController::ShakeHeavy() {
    ResetShake();
    engine::ShakeOptions options;
    options.strength = kShakeHeavyStrength;
    options.vibrato = kShakeHeavyVibrato;
    options.randomness = kShakeHeavyRandomness;
    options.snapping = false;
    options.fadeOut = true;
    _mShake = engine::TweenSystem::Of(*this).ShakePosition(GetNode(), kShakeHeavySeconds, options);
}
