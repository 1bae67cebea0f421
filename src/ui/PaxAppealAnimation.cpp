#include "ui/PaxAppealAnimation.h"

#include "engine/tween/TweenSystem.h"

namespace PaxAnimation {

void PaxAppealAnimation::OnStart() {
    if (!_mCanStart) return;
    engine::TweenSystem& tweens = engine::TweenSystem::Of(*this);
    engine::Node& node = GetNode();

    _mSeqScale = tweens.NewSequence();
    _mSeqScale.SetTarget(*this)
        .AppendInterval(0.5f)
        .Append(tweens.Scale(node, 0.9f, 0.1f))
        .AppendInterval(0.3f)
        .Append(tweens.Scale(node, 1.1f, 0.1f))
        .AppendInterval(0.5f)
        .Append(tweens.Scale(node, 1.0f, 0.1f))
        .SetLoops(-1, engine::LoopType::Restart);

    _mSeqRotate = tweens.NewSequence();
    _mSeqRotate.SetTarget(*this)
        .AppendInterval(0.5f)
        .Append(tweens.LocalRotate(node, {0, 0, 5}, 0.1f))
        .AppendInterval(0.3f);
    for (float z : {-5.0f, 5.0f, -5.0f, 5.0f, -5.0f, 5.0f, 0.0f})
        _mSeqRotate.Append(tweens.LocalRotate(node, {0, 0, z}, 0.1f));
    _mSeqRotate.SetLoops(-1, engine::LoopType::Restart);
}

void PaxAppealAnimation::Stop() {
    _mCanStart = false;
    _mSeqScale.Kill();
    _mSeqRotate.Kill();
    GetNode().SetLocalScale(engine::Vec3::One());
    GetNode().SetRotation(engine::Quat());
}

}  // namespace PaxAnimation
