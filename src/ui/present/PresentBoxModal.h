#pragma once
// The present box: nine closed boxes and three keys. One box holds the top prize, a key skin
// the player does not own yet (or 500 coins once every key skin is owned), the other eight
// 10, 10, 20, 20, 30, 30, 40 and 50 coins; what a box holds is decided by the shuffled order of
// the presents, not by which box is tapped. Each key opens one box. After the third key the
// video button offers three more keys while closed boxes remain, and the close button appears
// 3 s later; once every box is open only "CLOSE" remains.
//
//   keys left        can-open container; taps open boxes
//   keys used        did-open container: video button wiggling, close button from +3 s
//   all open         did-open container: only "CLOSE", where the video button was

#include <array>
#include <memory>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "progress/UISkinArgs.h"
#include "ui/AbstractModalController.h"
#include "ui/present/PresentData.h"
#include "ui/present/UIPresentBoxIcon.h"

class PresentBoxModal : public PaxLib::AbstractModalController {
public:
    static constexpr int kKeyCount = 3;
    static constexpr int kTopPrizeCoin = 500;
    static constexpr std::array<int, 8> kCoinPresents = {10, 10, 20, 20, 30, 30, 40, 50};
    static constexpr float kKeyScaleTo = 2.0f;
    static constexpr float kKeyScaleSeconds = 0.5f;
    static constexpr float kKeyFadeDelay = 0.1f;
    static constexpr float kKeyFadeSeconds = 0.3f;
    static constexpr float kNotNowDelay = 3.0f;
    static constexpr float kBlinkWait = 0.5f;
    static constexpr float kBlinkFade = 0.2f;
    // The "NEW KEY!" caption blinks down to this share of its alpha, never out of sight.
    static constexpr float kBlinkLow = 0.55f;

    engine::Handle<engine::Image> _mTopPrizeIconImage;
    engine::Handle<engine::SceneObject> _mTopPrizeCoinContainerObject;
    engine::Handle<engine::Label> _mTopPrizeCoinText;
    engine::Handle<engine::Label> _mTextNewKey;
    engine::Handle<engine::SceneObject> _mCanOpenContainerObject;
    engine::Handle<engine::SceneObject> _mDidOpenContainerObject;
    engine::Handle<engine::Button> _mBtnReward;
    engine::Handle<engine::Button> _mBtnNotNow;
    engine::Handle<engine::Label> _mBtnNotNowText;
    std::array<engine::Handle<engine::Image>, kKeyCount> _mKeyImages;
    std::shared_ptr<const engine::Sprite> KeyOnSprite;
    std::shared_ptr<const engine::Sprite> KeyOffSprite;
    // The player's balance on the screen (optional); counts up as coins are won.
    engine::Handle<engine::Label> _mHasCoinText;
    static constexpr float kCoinCountSeconds = 0.5f;
    engine::Event<> OnClose;
    engine::Event<> OnRewarded;
    engine::Event<const UISkinArgs*> OnAddCoin;
    engine::Event<const UISkinArgs&> OnUnlockSkin;

    void OnSelectBox(UIPresentBoxIcon& sender);
    void UseKey();
    void RecoveryKeys();
    void OnClickReward();
    void OnClickClose();

    const std::vector<PresentData>& Presents() const { return _mListPresentData; }
    int UseKeyCount() const { return _mUseKeyCount; }
    // True once the close button's delayed appearance is pending.
    bool NotNowPending() const { return _mSeqBtnNotNow.IsActive(); }

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mTopPrizeIconImage, _mTopPrizeCoinContainerObject, _mTopPrizeCoinText, _mTextNewKey,
          _mCanOpenContainerObject, _mDidOpenContainerObject, _mBtnReward, _mBtnNotNow,
          _mBtnNotNowText, _mHasCoinText);
        for (auto& k : _mKeyImages) v(k);
    }

protected:
    void OnStart() override;

private:
    void PreparePresents();
    void EndOfKeys();
    bool AnyBoxClosed() const;
    void SetRewardAnimation(bool on);

    std::vector<PresentData> _mListPresentData;
    int _mUseKeyCount = 0;
    engine::Sequence _mSeqBtnNotNow;
};
