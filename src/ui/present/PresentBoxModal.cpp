/*
 * Hands out the presents, one for each key spent, and keeps the stored record in step. Prepare
 * draws a new box or Resume rebuilds the recorded one, and one of them comes before the start;
 * when neither has run, OnStart prepares the box itself. A tap moves the next present from the
 * remaining list to the tapped box's slot, records it, grants it and then spends a key. The last
 * key leads to EndOfKeys, which offers a video while closed boxes remain and otherwise just the
 * close button; a rewarded video refills the keys through RecoveryKeys.
 */
#include "ui/present/PresentBoxModal.h"

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"

#include "base/LocalizeManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/storage/JsonText.h"
#include "engine/tween/TweenSystem.h"
#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "ui/SoundManager.h"
#include "ui/SpriteResources.h"
#include "ui/TextExtentions.h"
#include "util/ListExtensions.h"

using PaxLib::AdManager;

namespace {

using nlohmann::json;

// Gives an object with a single member, the form PresentFromJson accepts: 30 coins become "coin"
// with 30. A skin is stored by its id alone and looked up in the catalogue again on reading.
json PresentToJson(const PresentData& p) {
    return p.Type == PresentData::kPresentType::Coin ? json{{"coin", p.Coin}}
                                                     : json{{"skin", p.SkinData.Id}};
}

// A present as recorded: a positive coin amount, or a key skin of the catalogue.
std::optional<PresentData> PresentFromJson(const json& j) {
    // Exactly one member is accepted, so an object with both a coin and a skin is rejected, not
    // read as either.
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    if (const auto coin = j.find("coin"); coin != j.end()) {
        // The range is tested in 64 bits before the value is narrowed to int, so a huge number
        // cannot wrap into a valid amount: 1 and 500 pass, 0 and 501 do not.
        if (!coin->is_number_integer() || coin->get<int64_t>() <= 0 ||
            coin->get<int64_t>() > PresentBoxModal::kTopPrizeCoin)
            return std::nullopt;
        return PresentData::WithCoin(coin->get<int>());
    }
    if (const auto skin = j.find("skin"); skin != j.end() && skin->is_number_integer()) {
        if (auto data = SkinDataReader::GetData(kSkinType::Key, skin->get<int>()))
            return PresentData::WithSkin(*data);
    }
    return std::nullopt;
}

}  // namespace

// Connects the taps for new and resumed boxes alike, then redraws the progress of a resumed one.
// After a failed Resume the prepared flag is already set and _mOpenedPresents is empty, so no new
// box is drawn, the sizes differ and the boxes get no tap handler.
void PresentBoxModal::OnStart() {
    if (auto* t = _mHasCoinText.Get()) t->SetText(std::to_string(UserDataHelper::GetHasCoin()));
    if (!_mPrepared) Prepare();
    const std::vector<UIPresentBoxIcon*> boxes = Boxes();
    if (_mOpenedPresents.size() != boxes.size()) return;  // a record that could not be read
    for (UIPresentBoxIcon* box : boxes)
        box->OnSelect += [this](UIPresentBoxIcon& sender) { OnSelectBox(sender); };
    if (!_mResumed) return;
    // The box as it was: its open boxes show what they held, its used keys are spent.
    engine::Engine& e = GetEngine();
    for (size_t i = 0; i < boxes.size() && i < _mOpenedPresents.size(); ++i) {
        const std::optional<PresentData>& p = _mOpenedPresents[i];
        if (!p) continue;
        if (p->Type == PresentData::kPresentType::Coin)
            boxes[i]->OpenWithCoin(p->Coin);
        else
            boxes[i]->OpenWithIcon(PaxLib::SpriteResources::Of(e).Load(p->SkinData.GetIconPath()));
    }
    // Keys are spent from slot 0 upwards: with two used, the first two images change and the third
    // stays.
    for (int k = 0; k < _mUseKeyCount && k < kKeyCount; ++k)
        if (auto* key = _mKeyImages[static_cast<size_t>(k)].Get()) key->sprite = KeyOffSprite;
    if (_mUseKeyCount >= kKeyCount) EndOfKeys();
}

std::vector<UIPresentBoxIcon*> PresentBoxModal::Boxes() const {
    return Owner().GetComponentsInChildren<UIPresentBoxIcon>(true);
}

// The order matters: StoreBox writes the top prize, the shuffled presents and one empty entry per
// box, so all of these must be set before it runs. A second call does nothing.
void PresentBoxModal::Prepare() {
    if (_mPrepared) return;
    _mPrepared = true;
    PreparePresents();
    _mOpenedPresents.assign(Boxes().size(), std::nullopt);
    StoreBox(0, false);
}

// Everything is read into locals and checked first; the screen and the box's state change after
// the last check, so a bad record leaves nothing half restored. A repeated call returns the first
// result.
bool PresentBoxModal::Resume() {
    if (_mPrepared) return _mResumed;
    // Tried once: a record that cannot be read leaves the modal empty, never with a new box.
    _mPrepared = true;
    const std::string text = UserDataHelper::GetOpenPresentBox();
    if (text.empty()) return false;
    const json record = engine::ParseJsonLimited(text);
    const size_t boxCount = Boxes().size();
    if (!record.is_object()) return false;
    const auto top = PresentFromJson(record.value("top", json()));
    const json presents = record.value("presents", json());
    const json boxes = record.value("boxes", json());
    const json used = record.value("used", json());
    // A missing member arrives here as a JSON null, which fails these type tests just as a wrong
    // type does.
    if (!top || !presents.is_array() || !boxes.is_array() || boxes.size() != boxCount ||
        !used.is_number_integer() || used.get<int64_t>() < 0 || used.get<int64_t>() > kKeyCount)
        return false;
    std::vector<PresentData> remaining;
    // The stored order is kept because it decides what the coming taps give. One unreadable
    // present rejects the whole record.
    for (const json& p : presents) {
        auto present = PresentFromJson(p);
        if (!present) return false;
        remaining.push_back(*present);
    }
    std::vector<std::optional<PresentData>> opened;
    size_t openCount = 0;
    for (const json& b : boxes) {
        if (b.is_null()) {
            opened.emplace_back();
            continue;
        }
        auto present = PresentFromJson(b);
        if (!present) return false;
        opened.push_back(*present);
        ++openCount;
    }
    // Every box holds one present: the closed ones the presents still to come.
    if (openCount + remaining.size() != boxCount) return false;
    _mResumed = true;
    if (auto* o = _mDidOpenContainerObject.Get()) o->SetActive(false);
    _mTopPrize = *top;
    ShowTopPrize(_mTopPrize);
    _mListPresentData = std::move(remaining);
    _mOpenedPresents = std::move(opened);
    _mUseKeyCount = used.get<int>();
    return true;
}

// The key count is a parameter because a tap is recorded before UseKey raises the member. Closed
// boxes are written as null, so each entry keeps the position of its box.
void PresentBoxModal::StoreBox(int used, bool flush) const {
    json boxes = json::array();
    for (const std::optional<PresentData>& p : _mOpenedPresents)
        boxes.push_back(p ? PresentToJson(*p) : json());
    json presents = json::array();
    for (const PresentData& p : _mListPresentData) presents.push_back(PresentToJson(p));
    const json record = {{"top", PresentToJson(_mTopPrize)},
                         {"presents", std::move(presents)},
                         {"boxes", std::move(boxes)},
                         {"used", used}};
    UserDataHelper::SetOpenPresentBox(record.dump(), flush);
}

void PresentBoxModal::PreparePresents() {
    if (auto* o = _mDidOpenContainerObject.Get()) o->SetActive(false);
    std::vector<SkinData> keys = SkinDataReader::GetDataWhereSkinType(kSkinType::Key);
    // Shuffling before taking the first locked skin makes the choice random among the locked ones.
    ListExtensions::Shuffle(keys);
    const SkinData* prize = nullptr;
    for (const SkinData& k : keys)
        if (k.Status == kSkinStatus::Lock) {
            prize = &k;
            break;
        }
    _mTopPrize =
        prize != nullptr ? PresentData::WithSkin(*prize) : PresentData::WithCoin(kTopPrizeCoin);
    ShowTopPrize(_mTopPrize);
    _mListPresentData.clear();
    _mListPresentData.push_back(_mTopPrize);
    for (int coin : kCoinPresents) _mListPresentData.push_back(PresentData::WithCoin(coin));
    // The top prize and the eight coin amounts make nine presents; this second shuffle decides at
    // which tap the top prize comes out.
    ListExtensions::Shuffle(_mListPresentData);
}

void PresentBoxModal::ShowTopPrize(const PresentData& top) {
    if (top.Type == PresentData::kPresentType::Skin) {
        const SkinData* prize = &top.SkinData;
        if (auto* o = _mTopPrizeCoinContainerObject.Get()) o->SetActive(false);
        if (auto* icon = _mTopPrizeIconImage.Get()) {
            icon->Owner().SetActive(true);
            icon->sprite = PaxLib::SpriteResources::Of(GetEngine()).Load(prize->GetIconPath());
            icon->SetNativeSize();
        }
        if (engine::Label* caption = _mTextNewKey.Get()) {
            caption->Owner().SetActive(true);
            // The blink repeats without end, so the tween's functions hold a handle and test it at
            // each use instead of keeping a pointer to the label.
            engine::Handle<engine::Label> handle(caption);
            const engine::Color start = caption->color;
            engine::TweenSystem& tweens = engine::TweenSystem::Of(*this);
            auto fade = [&](float a) {
                engine::Color to = start;
                to.a = a;
                return tweens.To<engine::Color>(
                    *caption, [handle] { return handle ? handle->color : engine::Color{}; },
                    [handle](engine::Color c) {
                        if (auto* l = handle.Get()) l->color = c;
                    },
                    to, kBlinkFade);
            };
            // One loop lasts 0.9 s: 0.5 s of rest, 0.2 s down and 0.2 s back. A starting alpha of
            // 0.8 dips to 0.44 and returns to 0.8.
            tweens.NewSequence()
                .AppendInterval(kBlinkWait)
                .Append(fade(start.a * kBlinkLow))
                .Append(fade(start.a))
                .SetLoops(-1);
        }
    } else {
        if (auto* t = _mTopPrizeCoinText.Get()) t->SetText(std::to_string(top.Coin));
        if (auto* icon = _mTopPrizeIconImage.Get()) icon->Owner().SetActive(false);
        if (auto* caption = _mTextNewKey.Get()) caption->Owner().SetActive(false);
    }
}

void PresentBoxModal::OnSelectBox(UIPresentBoxIcon& sender) {
    // UseKey counts a key at once, so a fourth tap is refused here even while the third key is
    // still fading.
    if (_mUseKeyCount >= kKeyCount || sender.IsOpened() || _mListPresentData.empty()) return;
    // The present leaves the list and enters its box's slot before the record is written, so open
    // boxes and remaining presents still add up to the number of boxes, as Resume requires.
    const PresentData present = ListExtensions::Shift(_mListPresentData);
    const std::vector<UIPresentBoxIcon*> boxes = Boxes();
    for (size_t i = 0; i < boxes.size() && i < _mOpenedPresents.size(); ++i)
        if (boxes[i] == &sender) _mOpenedPresents[i] = present;
    // The record goes to disk with the grant below, in one save.
    StoreBox(_mUseKeyCount + 1, false);
    SoundManager::PlaySeClick();
    if (present.Type == PresentData::kPresentType::Coin) {
        sender.OpenWithCoin(present.Coin);
        // The balance is raised before the label's animation reads it, so the count ends at the
        // new total.
        UserDataHelper::AddHasCoin(present.Coin);
        OnAddCoin.Invoke(nullptr);
        if (auto* t = _mHasCoinText.Get())
            TextExtentions::NumberAnimation(*t, kCoinCountSeconds, UserDataHelper::GetHasCoin());
    } else {
        const SkinData& skin = present.SkinData;
        sender.OpenWithIcon(PaxLib::SpriteResources::Of(GetEngine()).Load(skin.GetIconPath()));
        // A won key skin is unlocked and also becomes the selected one.
        UserDataHelper::SetSkinStatus(kSkinType::Key, skin.Id, kSkinStatus::Unlock);
        UserDataHelper::SetSelectedSkinId(kSkinType::Key, skin.Id);
        OnUnlockSkin.Invoke(UISkinArgs(skin));
    }
    // Comes last because the third key can reach EndOfKeys directly, which looks for closed boxes
    // and so needs this one opened already.
    UseKey();
}

// Raises the count first and animates afterwards; the old count is the image's index, so the first
// key uses slot 0 and leaves the count at 1.
void PresentBoxModal::UseKey() {
    const int n = _mUseKeyCount;
    ++_mUseKeyCount;
    if (n < 0 || n >= kKeyCount) return;
    engine::Image* key = _mKeyImages[static_cast<size_t>(n)].Get();
    // Without an image there is no fade to wait for, so the third key ends the round here.
    if (key == nullptr) {
        if (_mUseKeyCount == kKeyCount) EndOfKeys();
        return;
    }
    engine::Engine& e = GetEngine();
    // The copy is made before the key's sprite changes below, so it still shows the unspent key
    // while it grows and fades over the spent one.
    engine::SceneObject& copy = e.Instantiate(key->Owner());
    copy.SetParent(&key->Owner(), false);
    copy.GetNode().SetPosition(key->GetNode().Position());
    engine::TweenSystem& tweens = engine::TweenSystem::Of(*this);
    tweens.Scale(copy.GetNode(), kKeyScaleTo, kKeyScaleSeconds);
    engine::Image* copyImage = copy.GetComponent<engine::Image>();
    engine::Handle<engine::Image> copyHandle(copyImage);
    engine::Handle<PresentBoxModal> self(this);
    engine::Handle<engine::SceneObject> copyObject(&copy);
    // The fade runs from 0.1 s to 0.4 s, and then the copy is destroyed. If the copy has no image,
    // the callback follows the 0.1 s delay directly.
    engine::Sequence fade = tweens.NewSequence().AppendInterval(kKeyFadeDelay);
    if (copyImage != nullptr)
        fade.Append(tweens.To<float>(
            *copyImage, [copyHandle] { return copyHandle ? copyHandle->color.a : 0.0f; },
            [copyHandle](float a) {
                if (auto* i = copyHandle.Get()) i->color.a = a;
            },
            0.0f, kKeyFadeSeconds));
    fade.AppendCallback([self, copyObject] {
        if (auto* o = copyObject.Get()) o->GetEngine().Destroy(*o);
        // The count is read when the fade ends, not when the key was used. After three quick taps
        // the first fade already finds three and ends the round; after a refill a late fade finds
        // a lower count and leaves the new round alone.
        if (PresentBoxModal* m = self.Get(); m != nullptr && m->_mUseKeyCount == kKeyCount)
            m->EndOfKeys();
    });
    key->sprite = KeyOffSprite;
}

bool PresentBoxModal::AnyBoxClosed() const {
    for (const UIPresentBoxIcon* box : Owner().GetComponentsInChildren<UIPresentBoxIcon>(true))
        if (!box->IsOpened()) return true;
    return false;
}

void PresentBoxModal::SetRewardAnimation(bool on) {
    engine::Button* reward = _mBtnReward.Get();
    auto* animation = reward != nullptr ? reward->GetComponent<engine::Animation>() : nullptr;
    if (animation == nullptr) return;
    if (on)
        animation->Play();
    else
        animation->Stop();
}

void PresentBoxModal::EndOfKeys() {
    // Drops a delay left by an earlier call, so the close button's wait starts again from this
    // one.
    _mSeqBtnNotNow.Kill();
    if (auto* o = _mCanOpenContainerObject.Get()) o->SetActive(false);
    if (auto* o = _mDidOpenContainerObject.Get()) o->SetActive(true);
    engine::Button* close = _mBtnNotNow.Get();
    engine::Button* reward = _mBtnReward.Get();
    // With nine boxes and three keys a round, the third and sixth keys leave closed boxes and lead
    // to the video offer; the ninth leads in here.
    if (!AnyBoxClosed()) {
        if (close != nullptr) {
            if (reward != nullptr) {
                engine::Vec3 p = close->GetNode().Position();
                p.y = reward->GetNode().Position().y;
                close->GetNode().SetPosition(p);
            }
            if (auto* t = _mBtnNotNowText.Get())
                t->SetText("<b>" + PaxLib::Localized("present_close") + "</b>");
            close->Owner().SetActive(true);
        }
        SetRewardAnimation(false);
        if (reward != nullptr) reward->Owner().SetActive(false);
        return;
    }
    if (reward != nullptr) reward->Owner().SetActive(true);
    SetRewardAnimation(true);
    if (close != nullptr) close->Owner().SetActive(false);
    engine::Handle<engine::Button> closeHandle(close);
    _mSeqBtnNotNow = engine::TweenSystem::Of(*this).NewSequence().AppendInterval(kNotNowDelay);
    _mSeqBtnNotNow.AppendCallback([closeHandle] {
        if (auto* c = closeHandle.Get()) c->Owner().SetActive(true);
    });
}

void PresentBoxModal::RecoveryKeys() {
    // Without this, the delay started by EndOfKeys could still bring up the close button during
    // the new round.
    _mSeqBtnNotNow.Kill();
    SetRewardAnimation(false);
    _mUseKeyCount = 0;
    // Flushed at once, since no grant follows whose save could carry it. The presents and the
    // opened boxes are written unchanged.
    StoreBox(0, true);
    for (auto& k : _mKeyImages)
        if (auto* image = k.Get()) image->sprite = KeyOnSprite;
    if (auto* o = _mCanOpenContainerObject.Get()) o->SetActive(true);
    if (auto* o = _mDidOpenContainerObject.Get()) o->SetActive(false);
}

void PresentBoxModal::OnClickReward() {
    if (!_mUserInteractionEnabled) return;
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->CanShowRewarded()) return;
    // Blocks the video and close buttons until the callback, which unblocks them whether or not a
    // reward was earned. An unavailable video has returned above, before the block.
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    engine::Handle<PresentBoxModal> self(this);
    ads->ShowRewarded([self](bool rewarded) {
        // The modal may be gone when the video ends, so the callback goes through a handle.
        PresentBoxModal* m = self.Get();
        if (m == nullptr) return;
        if (rewarded) {
            // The keys are refilled before OnRewarded, so its listeners find the new round ready.
            m->RecoveryKeys();
            m->OnRewarded.Invoke();
        }
        m->_mUserInteractionEnabled = true;
    });
}

void PresentBoxModal::OnClickClose() {
    if (!_mUserInteractionEnabled) return;
    // Stays off from here on, so a second tap cannot clear the record or raise OnClose again.
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    UserDataHelper::ClearOpenPresentBox();
    OnClose.Invoke();
}
