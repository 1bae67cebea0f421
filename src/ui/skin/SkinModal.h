#pragma once
// The skin screen: every skin of the catalogue, one section per category in the screen's order
// (beards, caps, hair colours, tops, shop appearance, key), each a grid of tiles three wide in a
// list that scrolls with a finger. It is built once, before its first frame; afterwards only
// single tiles are refreshed from the store.
//
// A tap on a tile wears an owned skin, buys a coin skin the player can afford, or asks for a
// rewarded video towards a shop appearance (each completed video takes one off its badge; the
// last one unlocks it). A newly owned skin is worn at once. Key skins are won in the present
// box only, so a locked key tile does nothing. The coin button plays a rewarded video for
// AppData::RewardCoin coins. The screen writes the store itself and reports every change
// through its events; the play director turns them into analytics and the look of the owner
// and the shop. Nothing is shown when a purchase is not possible.

#include <optional>
#include <utility>
#include <vector>

#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Event.h"
#include "progress/UISkinArgs.h"
#include "ui/AbstractModalController.h"
#include "ui/skin/UISkinSectionController.h"

class SkinModal : public PaxLib::AbstractModalController {
public:
    // Seconds of the balance's count-up after coins were spent or earned.
    static constexpr float kCoinCountSeconds = 0.4f;

    // --- Set in the template -------------------------------------------------------------------
    engine::Handle<engine::RectTransform> _mListContentsTransform;
    engine::Handle<engine::Label> _mRewardCoinText;
    const engine::SceneObject* TemplateSection = nullptr;
    // The player's balance on the screen (optional); counts to the stored balance on changes.
    engine::Handle<engine::Label> _mHasCoinText;
    // Canvas units between two sections and below the last.
    float SectionSpacing = 40;

    engine::Event<const UISkinArgs&> OnChangeSkin;
    engine::Event<> OnClose;
    engine::Event<> OnRewarded;
    engine::Event<> OnCoinRewarded;
    engine::Event<> OnUseCoin;
    engine::Event<const UISkinArgs&> OnUnlockSkin;

    // Opens the list scrolled so that this skin's tile is in view (called before the first frame).
    void FocusOn(kSkinType type, int id) { _mFocus = {type, id}; }

    void OnClickClose();
    void OnClickCoinReward();
    // A tap on a tile (through its section).
    void OnClick(const SkinData& data);

    const std::vector<engine::Handle<UISkinSectionController>>& Sections() const {
        return _mSections;
    }
    UISkinSectionController* FindSection(kSkinType type) const;

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mListContentsTransform, _mRewardCoinText, _mHasCoinText);
        v(_mSections);
    }

protected:
    void OnStart() override;

private:
    void ScrollToFocus();
    void Unlock(UISkinSectionController& section, const SkinData& data);
    void OnSkinRewardAnswer(bool rewarded, const SkinData& data);
    void OnCoinRewardAnswer(bool rewarded);
    void RedrawCoin();

    std::vector<engine::Handle<UISkinSectionController>> _mSections;
    std::optional<std::pair<kSkinType, int>> _mFocus;
};
