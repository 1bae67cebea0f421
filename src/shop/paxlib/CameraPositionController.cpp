#include "shop/paxlib/CameraPositionController.h"

#include "engine/core/Node.h"
#include "engine/tween/TweenSystem.h"

namespace PaxLib {

void CameraPositionController::Move(int n, float duration, std::function<void()> callback) {
    const bool position = HasPosition(n);
    const bool angles = HasAngles(n);
    if (!position && !angles) {
        if (callback) callback();
        return;
    }
    auto& tweens = engine::TweenSystem::Of(*this);
    engine::Node& node = GetNode();
    engine::Sequence sequence = tweens.NewSequence();
    sequence.SetTarget(Owner());
    if (position) sequence.Append(tweens.LocalMove(node, _mLocalPositions[size_t(n)], duration));
    if (angles) {
        engine::Tween turn = tweens.LocalRotate(node, _mListLocalEulerAngles[size_t(n)], duration,
                                                engine::RotateMode::Shortest);
        if (position)
            sequence.Join(turn);
        else
            sequence.Append(turn);
    }
    sequence.AppendCallback([callback] {
        if (callback) callback();
    });
}

void CameraPositionController::MoveImmediately(int n) {
    if (HasPosition(n)) GetNode().SetLocalPosition(_mLocalPositions[size_t(n)]);
    if (HasAngles(n)) GetNode().SetLocalEulerAngles(_mListLocalEulerAngles[size_t(n)]);
}

}  // namespace PaxLib
