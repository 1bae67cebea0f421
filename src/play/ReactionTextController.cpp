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

}  // namespace

void ReactionTextController::OnStart() {
    Owner().SetActive(false);
}

void ReactionTextController::Show() {
    if (_mIsShow) return;
    Owner().SetActive(true);
    _mIsShow = true;
    auto* label = GetComponent<engine::Label>();
    if (label == nullptr) return;
    sequence_.Kill();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(*this);
    sequence_ = tweens.NewSequence();
    sequence_.SetTarget(*label);
    const int n = FirstLineCount(*label);
    const engine::Color base = label->color;
    for (int k = 0; k < n; ++k) {
        label->SetCharacterColor(k, base.WithAlpha(0));
        label->SetCharacterScale(k, 0);
        const float at = kStagger * static_cast<float>(k) / static_cast<float>(n);
        sequence_.Insert(at, tweens.To<float>(
                                 *label, [label, k] { return label->CharacterColor(k).a; },
                                 [label, k](float a) {
                                     label->SetCharacterColor(
                                         k, label->CharacterColor(k).WithAlpha(a));
                                 },
                                 1.0f, kCharacterSeconds));
        sequence_.Insert(at, tweens
                                 .To<float>(
                                     *label, [label, k] { return label->CharacterScale(k); },
                                     [label, k](float s) { label->SetCharacterScale(k, s); }, 1.0f,
                                     kCharacterSeconds)
                                 .SetEase(engine::Ease::OutBack, kOvershoot));
    }
}

void ReactionTextController::Hide() {
    if (!_mIsShow) return;
    _mIsShow = false;
    auto* label = GetComponent<engine::Label>();
    if (label == nullptr) return;
    sequence_.Kill();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(*this);
    sequence_ = tweens.NewSequence();
    sequence_.SetTarget(*label);
    const int n = FirstLineCount(*label);
    for (int k = 0; k < n; ++k) {
        const float at = kStagger * static_cast<float>(k) / static_cast<float>(n);
        sequence_.Insert(at, tweens.To<float>(
                                 *label, [label, k] { return label->CharacterColor(k).a; },
                                 [label, k](float a) {
                                     label->SetCharacterColor(
                                         k, label->CharacterColor(k).WithAlpha(a));
                                 },
                                 0.0f, kCharacterSeconds));
        sequence_.Insert(at, tweens.To<float>(
                                 *label, [label, k] { return label->CharacterScale(k); },
                                 [label, k](float s) { label->SetCharacterScale(k, s); }, 0.5f,
                                 kCharacterSeconds));
    }
}
