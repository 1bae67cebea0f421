#include "ui/present/PresentBoxModal.h"

#include "ads/AdManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "ui/SoundManager.h"
#include "ui/SpriteResources.h"
#include "ui/TextExtentions.h"
#include "util/ListExtensions.h"

using PaxLib::AdManager;

void PresentBoxModal::OnStart() {
    if (auto* t = _mHasCoinText.Get()) t->SetText(std::to_string(UserDataHelper::GetHasCoin()));
    PreparePresents();
    for (UIPresentBoxIcon* box : Owner().GetComponentsInChildren<UIPresentBoxIcon>(true))
        box->OnSelect += [this](UIPresentBoxIcon& sender) { OnSelectBox(sender); };
}

void PresentBoxModal::PreparePresents() {
    if (auto* o = _mDidOpenContainerObject.Get()) o->SetActive(false);
    std::vector<SkinData> keys = SkinDataReader::GetDataWhereSkinType(kSkinType::Key);
    ListExtensions::Shuffle(keys);
    const SkinData* prize = nullptr;
    for (const SkinData& k : keys)
        if (k.Status == kSkinStatus::Lock) {
            prize = &k;
            break;
        }
    _mListPresentData.clear();
    if (prize != nullptr) {
        _mListPresentData.push_back(PresentData::WithSkin(*prize));
        if (auto* o = _mTopPrizeCoinContainerObject.Get()) o->SetActive(false);
        if (auto* icon = _mTopPrizeIconImage.Get()) {
            icon->Owner().SetActive(true);
            icon->sprite = PaxLib::SpriteResources::Of(GetEngine()).Load(prize->GetIconPath());
            icon->SetNativeSize();
        }
        if (engine::Label* caption = _mTextNewKey.Get()) {
            caption->Owner().SetActive(true);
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
            tweens.NewSequence()
                .AppendInterval(kBlinkWait)
                .Append(fade(start.a * kBlinkLow))
                .Append(fade(start.a))
                .SetLoops(-1);
        }
    } else {
        _mListPresentData.push_back(PresentData::WithCoin(kTopPrizeCoin));
        if (auto* t = _mTopPrizeCoinText.Get()) t->SetText(std::to_string(kTopPrizeCoin));
        if (auto* icon = _mTopPrizeIconImage.Get()) icon->Owner().SetActive(false);
        if (auto* caption = _mTextNewKey.Get()) caption->Owner().SetActive(false);
    }
    for (int coin : kCoinPresents) _mListPresentData.push_back(PresentData::WithCoin(coin));
    ListExtensions::Shuffle(_mListPresentData);
}

void PresentBoxModal::OnSelectBox(UIPresentBoxIcon& sender) {
    if (_mUseKeyCount >= kKeyCount || sender.IsOpened() || _mListPresentData.empty()) return;
    const PresentData present = ListExtensions::Shift(_mListPresentData);
    SoundManager::PlaySeClick();
    if (present.Type == PresentData::kPresentType::Coin) {
        sender.OpenWithCoin(present.Coin);
        UserDataHelper::AddHasCoin(present.Coin);
        OnAddCoin.Invoke(nullptr);
        if (auto* t = _mHasCoinText.Get())
            TextExtentions::NumberAnimation(*t, kCoinCountSeconds, UserDataHelper::GetHasCoin());
    } else {
        const SkinData& skin = present.SkinData;
        sender.OpenWithIcon(PaxLib::SpriteResources::Of(GetEngine()).Load(skin.GetIconPath()));
        UserDataHelper::SetSkinStatus(kSkinType::Key, skin.Id, kSkinStatus::Unlock);
        UserDataHelper::SetSelectedSkinId(kSkinType::Key, skin.Id);
        OnUnlockSkin.Invoke(UISkinArgs(skin));
    }
    UseKey();
}

void PresentBoxModal::UseKey() {
    const int n = _mUseKeyCount;
    ++_mUseKeyCount;
    if (n < 0 || n >= kKeyCount) return;
    engine::Image* key = _mKeyImages[static_cast<size_t>(n)].Get();
    if (key == nullptr) {
        if (_mUseKeyCount == kKeyCount) EndOfKeys();
        return;
    }
    engine::Engine& e = GetEngine();
    engine::SceneObject& copy = e.Instantiate(key->Owner());
    copy.SetParent(&key->Owner(), false);
    copy.GetNode().SetPosition(key->GetNode().Position());
    engine::TweenSystem& tweens = engine::TweenSystem::Of(*this);
    tweens.Scale(copy.GetNode(), kKeyScaleTo, kKeyScaleSeconds);
    engine::Image* copyImage = copy.GetComponent<engine::Image>();
    engine::Handle<engine::Image> copyHandle(copyImage);
    engine::Handle<PresentBoxModal> self(this);
    engine::Handle<engine::SceneObject> copyObject(&copy);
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
    _mSeqBtnNotNow.Kill();
    if (auto* o = _mCanOpenContainerObject.Get()) o->SetActive(false);
    if (auto* o = _mDidOpenContainerObject.Get()) o->SetActive(true);
    engine::Button* close = _mBtnNotNow.Get();
    engine::Button* reward = _mBtnReward.Get();
    if (!AnyBoxClosed()) {
        if (close != nullptr) {
            if (reward != nullptr) {
                engine::Vec3 p = close->GetNode().Position();
                p.y = reward->GetNode().Position().y;
                close->GetNode().SetPosition(p);
            }
            if (auto* t = _mBtnNotNowText.Get()) t->SetText("<b>CLOSE</b>");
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
    _mSeqBtnNotNow.Kill();
    SetRewardAnimation(false);
    _mUseKeyCount = 0;
    for (auto& k : _mKeyImages)
        if (auto* image = k.Get()) image->sprite = KeyOnSprite;
    if (auto* o = _mCanOpenContainerObject.Get()) o->SetActive(true);
    if (auto* o = _mDidOpenContainerObject.Get()) o->SetActive(false);
}

void PresentBoxModal::OnClickReward() {
    if (!_mUserInteractionEnabled) return;
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->CanShowRewarded()) return;
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    engine::Handle<PresentBoxModal> self(this);
    ads->ShowRewarded([self](bool rewarded) {
        PresentBoxModal* m = self.Get();
        if (m == nullptr) return;
        if (rewarded) {
            m->RecoveryKeys();
            m->OnRewarded.Invoke();
        }
        m->_mUserInteractionEnabled = true;
    });
}

void PresentBoxModal::OnClickClose() {
    if (!_mUserInteractionEnabled) return;
    _mUserInteractionEnabled = false;
    SoundManager::PlaySeClick();
    OnClose.Invoke();
}
