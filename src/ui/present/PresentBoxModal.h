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
//
// The box is kept in the store from its opening until the player closes it (what each box
// holds, which are open, the keys used): every grant of a present is saved in the same write
// as the box's record, so a kill or a quit at any instant loses no present, and the next start
// shows the box again as it was (Resume).

#include <array>
#include <memory>
#include <optional>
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

    // A new box: draws the presents and records the box in the store without a flush (the
    // caller's gauge reset saves both). Called once, before the first frame; a modal that was
    // neither prepared nor resumed prepares itself then.
    void Prepare();
    // The box recorded in the store, as it was; false (and nothing shown) when there is none or
    // its record cannot be read as a box of this screen.
    bool Resume();
    bool Resumed() const { return _mResumed; }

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
    void ShowTopPrize(const PresentData& top);
    std::vector<UIPresentBoxIcon*> Boxes() const;
    // Writes the box's record (with `used` keys used) to the store; see Prepare.
    void StoreBox(int used, bool flush) const;
    void EndOfKeys();
    bool AnyBoxClosed() const;
    void SetRewardAnimation(bool on);

    std::vector<PresentData> _mListPresentData;
    // What each box (in the order of Boxes()) showed when it was opened; empty while closed.
    std::vector<std::optional<PresentData>> _mOpenedPresents;
    PresentData _mTopPrize;
    bool _mPrepared = false;
    bool _mResumed = false;
    int _mUseKeyCount = 0;
    engine::Sequence _mSeqBtnNotNow;
};
