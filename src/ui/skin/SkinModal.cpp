/*
 * Builds the stacked list of skin sections from a template, then turns taps on tiles into store
 * writes, events and refreshed tiles. OnStart lays out the sections and ends with ScrollToFocus,
 * which measures the finished layout. Later a tile's click comes through its row and section to
 * OnClick, and video results return through the two answer methods. The store is written before
 * tiles or balance are redrawn, because both read it back.
 */
#include "ui/skin/SkinModal.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "engine/core/Engine.h"
#include "progress/AppData.h"
#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "ui/SoundManager.h"
#include "ui/TextExtentions.h"

using PaxLib::AdManager;

void SkinModal::OnStart() {
    if (auto* t = _mRewardCoinText.Get()) t->SetText(std::to_string(AppData::RewardCoin));
    if (auto* t = _mHasCoinText.Get()) t->SetText(std::to_string(UserDataHelper::GetHasCoin()));
    engine::RectTransform* content = _mListContentsTransform.Get();
    if (content == nullptr || TemplateSection == nullptr) return;
    const std::map<kSkinType, std::vector<SkinData>> all = SkinDataReader::GetAllData();
    engine::Engine& e = GetEngine();
    float y = 0;
    for (kSkinType type : SkinData::sortSkinType) {
        const auto it = all.find(type);
        if (it == all.end() || it->second.empty()) continue;
        engine::SceneObject& object = e.Instantiate(*TemplateSection);
        object.SetParent(&content->Owner(), false);
        object.SetActive(true);
        auto* section = object.GetComponent<UISkinSectionController>();
        if (section == nullptr) continue;
        section->OnClick +=
            [this](engine::Component&, const UISkinArgs& args) { OnClick(args.Data); };
        // Height is only known once Setup has built the rows, so this comes before the stacking
        // below.
        section->Setup(type, it->second);
        if (auto* r = object.GetComponent<engine::RectTransform>())
            r->SetAnchoredPosition({r->AnchoredPosition().x, -y});
        // y counts downward while anchored positions are negative: sections 300 and 500 high with
        // the default spacing of 40 sit at 0 and -340, and the content becomes 880 high.
        y += section->Height() + SectionSpacing;
        _mSections.emplace_back(section);
    }
    content->SetSizeDelta({content->SizeDelta().x, y});
    ScrollToFocus();
}

void SkinModal::ScrollToFocus() {
    engine::RectTransform* content = _mListContentsTransform.Get();
    engine::SceneObject* parent = content != nullptr ? content->Owner().Parent() : nullptr;
    const auto* view = parent != nullptr ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (!_mFocus || view == nullptr) return;
    const UISkinSectionController* section = FindSection(_mFocus->first);
    if (section == nullptr) return;
    const auto* sectionRect = section->GetComponent<engine::RectTransform>();
    // The row of the tile, from the section's top: the title, then the rows one under another.
    float rowTop = 0, rowHeight = 0;
    bool found = false;
    for (const auto& row : section->Rows()) {
        const auto* rowRect = row ? row->GetComponent<engine::RectTransform>() : nullptr;
        if (rowRect == nullptr) continue;
        for (const auto& icon : row->Icons())
            if (icon && icon->Id() == _mFocus->second) {
                rowTop = -rowRect->AnchoredPosition().y;
                rowHeight = rowRect->SizeDelta().y;
                found = true;
            }
    }
    if (!found || sectionRect == nullptr) return;
    // The row's centre in the middle of the viewport, the list kept within its ends.
    const float start = content->AnchoredPosition().y;
    const float viewHeight = view->LocalRect().height;
    const float centre = -sectionRect->AnchoredPosition().y + rowTop + rowHeight / 2;
    // std::max keeps the upper bound from falling below start, which std::clamp requires; a list
    // shorter than the viewport therefore stays where it is.
    const float most = std::max(start, content->SizeDelta().y - viewHeight);
    // With start 0, a section at -340, rowTop 100 and rowHeight 200, centre is 540; a viewport of
    // 800 asks for 140, but content of 880 allows only 80.
    const float y = std::clamp(start + centre - viewHeight / 2, start, most);
    content->SetAnchoredPosition({content->AnchoredPosition().x, y});
}

UISkinSectionController* SkinModal::FindSection(kSkinType type) const {
    for (const auto& s : _mSections)
        if (s && s->SkinType() == type) return s.Get();
    return nullptr;
}

void SkinModal::OnClickClose() {
    if (!_mUserInteractionEnabled) return;
    // This method does not switch the flag back on, so a second tap cannot raise OnClose again.
    // The same flag blocks closing while a coin video is pending.
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    OnClose.Invoke();
}

// The store comes first because ReloadAll reads status and selection from it. Charging coins and
// raising OnUnlockSkin are left to the callers.
void SkinModal::Unlock(UISkinSectionController& section, const SkinData& data) {
    UserDataHelper::SetSkinStatus(data.Type, data.Id, kSkinStatus::Unlock);
    UserDataHelper::SetSelectedSkinId(data.Type, data.Id);
    OnChangeSkin.Invoke(UISkinArgs(data));
    section.ReloadAll();
}

void SkinModal::OnClick(const SkinData& data) {
    UISkinSectionController* section = FindSection(data.Type);
    if (section == nullptr) return;
    if (data.Status == kSkinStatus::Unlock) {
        if (UserDataHelper::SelectedSkinId(data.Type) == data.Id) return;
        SoundManager::PlaySeClick();
        UserDataHelper::SetSelectedSkinId(data.Type, data.Id);
        OnChangeSkin.Invoke(UISkinArgs(data));
        section->ReloadAll();
        return;
    }
    switch (data.UnlockType) {
        case kSkinUnlockType::Coin:
            // A balance equal to the price is enough: 300 coins buy a skin priced 300 and leave 0.
            if (UserDataHelper::GetHasCoin() < data.Price) return;
            SoundManager::PlaySeClick();
            UserDataHelper::AddHasCoin(-data.Price);
            Unlock(*section, data);
            OnUseCoin.Invoke();
            OnUnlockSkin.Invoke(UISkinArgs(data));
            RedrawCoin();
            break;
        case kSkinUnlockType::Reward: {
            AdManager* ads = AdManager::Instance();
            if (ads == nullptr || !ads->CanShowRewarded()) return;
            SoundManager::PlaySeClick();
            engine::Handle<SkinModal> self(this);
            // The answer may come after the screen is gone, so the callback holds a handle and its
            // own copy of the skin, not a reference to the caller's data.
            ads->ShowRewarded([self, data](bool rewarded) {
                if (SkinModal* m = self.Get()) m->OnSkinRewardAnswer(rewarded, data);
            });
            break;
        }
        case kSkinUnlockType::Present_Box:
            break;
    }
}

void SkinModal::OnSkinRewardAnswer(bool rewarded, const SkinData& data) {
    if (!rewarded) return;
    UISkinSectionController* section = FindSection(data.Type);
    const int n = UserDataHelper::IncrementWatchedSkinReward(data.Type, data.Id);
    // Price counts videos here, not coins: with a Price of 3, counts of 1 and 2 only refresh the
    // tile, and 3 unlocks the skin.
    if (n < data.Price) {
        if (section != nullptr) section->Reload(data.Id);
    } else if (section != nullptr) {
        Unlock(*section, data);
        OnUnlockSkin.Invoke(UISkinArgs(data));
    } else {
        // Without a section there are no tiles to refresh, but the earned skin is still stored,
        // worn and reported.
        UserDataHelper::SetSkinStatus(data.Type, data.Id, kSkinStatus::Unlock);
        UserDataHelper::SetSelectedSkinId(data.Type, data.Id);
        OnChangeSkin.Invoke(UISkinArgs(data));
        OnUnlockSkin.Invoke(UISkinArgs(data));
    }
    OnRewarded.Invoke();
}

void SkinModal::OnClickCoinReward() {
    if (!_mUserInteractionEnabled) return;
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->CanShowRewarded()) return;
    // Cleared only after the availability check, since returning there with the flag off would
    // leave the close and coin buttons dead. OnCoinRewardAnswer sets it again.
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    engine::Handle<SkinModal> self(this);
    ads->ShowRewarded([self](bool rewarded) {
        if (SkinModal* m = self.Get()) m->OnCoinRewardAnswer(rewarded);
    });
}

void SkinModal::OnCoinRewardAnswer(bool rewarded) {
    if (rewarded) {
        UserDataHelper::AddHasCoin(AppData::RewardCoin);
        OnCoinRewarded.Invoke();
        RedrawCoin();
    }
    // Outside the condition, so a video that earned nothing also gives the buttons back.
    _mUserInteractionEnabled = true;
}

void SkinModal::RedrawCoin() {
    if (auto* t = _mHasCoinText.Get())
        TextExtentions::NumberAnimation(*t, kCoinCountSeconds, UserDataHelper::GetHasCoin());
}
