#pragma once
// The clear screen. When its show animation has ended it shows the stage-result rectangle ad,
// counts the stage's coins up, buzzes, shows the reward (three times the coins) and, half a
// second later, arranges its buttons: the rewarded-video button with "No, thanks" below it, or,
// without a video to offer, one "NEXT" button where the reward button would have been. Watching
// the video pays twice the coins on top (the coins themselves were paid customer by customer)
// and leaves only "NEXT".
//
//   created         both buttons hidden, labels "0", no interaction
//   show ended      rectangle ad, count-up over 0.5 s, 50 light buzzes, reward label
//   +0.5 s          buttons arranged, OnDidShow
//   reward watched  +2 x coins stored, count-up to 3 x coins over 0.2 s, OnRewarded, "NEXT" only
//   next            OnNext (once), the director destroys the modal

#include <cstdint>

#include "engine/anim/Animation.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/Event.h"
#include "ui/AbstractModalController.h"

class ClearModal : public PaxLib::AbstractModalController {
public:
    static constexpr float kCountSeconds = 0.5f;
    static constexpr float kRewardCountSeconds = 0.2f;
    static constexpr float kArrangeDelay = 0.5f;
    static constexpr int kBuzzCount = 50;
    static constexpr float kBuzzInterval = 0.01f;
    static constexpr int kRewardMultiplier = 3;

    engine::Handle<engine::Label> _mEarnCoinText;
    engine::Handle<engine::Label> _mRewardCoinText;
    engine::Handle<engine::SceneObject> _mBtnNoThanks;  // its click is bound to OnClickNext
    engine::Handle<engine::Button> _mBtnReward;         // its click is bound to OnClickReward
    int32_t _mEarnCoin = 0;
    engine::Event<> OnDidShow;
    engine::Event<> OnNext;
    engine::Event<> OnRewarded;

    void SetEarnCoin(int32_t amount) { _mEarnCoin = amount; }
    void OnClickNext();
    void OnClickReward();
    // Hides the rectangle ad, then plays the exit animation.
    void Hide(std::function<void()> callback) override;
    void DidShow_FrameEvent() override;
    // The no-thanks button becomes "NEXT" at the reward button's height; the reward button goes.
    void DidReward();

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mEarnCoinText, _mRewardCoinText, _mBtnNoThanks, _mBtnReward);
    }

protected:
    void OnStart() override;

private:
    void ArrangeButtons();
    void OnRewardAnswer(bool rewarded);
};
