#include "play/ReactionTextController.h"

#include "engine/canvas/Label.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"

namespace {

// The characters of the label's first line.
int FirstLineCount(const engine::Label& label) {
    const auto& lines = label.Layout().lines;
    return lines.empty() ? 0 : lines.front().characterCount;
}

// When character `k` of `n` starts moving: the characters follow one another across kStagger.
float StaggerAt(int k, int n) {
    return ReactionTextController::kStagger * static_cast<float>(k) / static_cast<float>(n);
}

engine::Tween CharacterAlphaTo(engine::TweenSystem& tweens, engine::Label& label, int k,
                               float alpha) {
    engine::Label* l = &label;
    return tweens.To<float>(
        label, [l, k] { return l->CharacterColor(k).a; },
        [l, k](float a) { l->SetCharacterColor(k, l->CharacterColor(k).WithAlpha(a)); }, alpha,
        ReactionTextController::kCharacterSeconds);
}

engine::Tween CharacterScaleTo(engine::TweenSystem& tweens, engine::Label& label, int k,
                               float scale) {
    engine::Label* l = &label;
    return tweens.To<float>(
        label, [l, k] { return l->CharacterScale(k); },
        [l, k](float s) { l->SetCharacterScale(k, s); }, scale,
        ReactionTextController::kCharacterSeconds);
}

}  // namespace

engine::TweenSystem& ReactionTextController::RestartSequence(engine::Label& label) {
    sequence_.Kill();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(*this);
    sequence_ = tweens.NewSequence();
    sequence_.SetTarget(label);
    return tweens;
}

void ReactionTextController::OnStart() {
    Owner().SetActive(false);
}

void ReactionTextController::Show() {
    if (_mIsShow) return;
    Owner().SetActive(true);
    _mIsShow = true;
    auto* label = GetComponent<engine::Label>();
    if (label == nullptr) return;
    engine::TweenSystem& tweens = RestartSequence(*label);
    const int n = FirstLineCount(*label);
    const engine::Color base = label->color;
    for (int k = 0; k < n; ++k) {
        label->SetCharacterColor(k, base.WithAlpha(0));
        label->SetCharacterScale(k, 0);
        const float at = StaggerAt(k, n);
        sequence_.Insert(at, CharacterAlphaTo(tweens, *label, k, 1.0f));
        sequence_.Insert(
            at,
            CharacterScaleTo(tweens, *label, k, 1.0f).SetEase(engine::Ease::OutBack, kOvershoot));
    }
}

void ReactionTextController::Hide() {
    if (!_mIsShow) return;
    _mIsShow = false;
    auto* label = GetComponent<engine::Label>();
    if (label == nullptr) return;
    engine::TweenSystem& tweens = RestartSequence(*label);
    const int n = FirstLineCount(*label);
    for (int k = 0; k < n; ++k) {
        const float at = StaggerAt(k, n);
        sequence_.Insert(at, CharacterAlphaTo(tweens, *label, k, 0.0f));
        sequence_.Insert(at, CharacterScaleTo(tweens, *label, k, 0.5f));
    }
}
