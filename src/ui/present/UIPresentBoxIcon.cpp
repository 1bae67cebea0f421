/*
 * Turns one card from wrapped to opened and reports taps on it. OnClick only passes the box to its
 * listener, which answers with OpenWithCoin or OpenWithIcon; these prepare the contents while
 * their container is still hidden and then call Open. Open marks the box as opened and runs the
 * flip, whose midpoint callback swaps the wrapping for the contents.
 */
#include "ui/present/UIPresentBoxIcon.h"

#include "engine/tween/TweenSystem.h"

void UIPresentBoxIcon::OnStart() {
    if (auto* o = _mAcquireContainerObject.Get()) o->SetActive(false);
}

void UIPresentBoxIcon::OnClick() {
    OnSelect.Invoke(*this);
}

void UIPresentBoxIcon::OpenWithCoin(int coin) {
    if (auto* o = _mAcquireCoinContainerObject.Get()) o->SetActive(true);
    if (auto* t = _mCoinText.Get()) {
        std::string text = "<b>";
        text += std::to_string(coin);
        text += "</b>";
        t->SetText(text);
    }
    // Coin and icon share one container, so each way of opening switches the other's display off.
    if (auto* i = _mAcquireIconImage.Get()) i->Owner().SetActive(false);
    Open();
}

void UIPresentBoxIcon::OpenWithIcon(std::shared_ptr<const engine::Sprite> sprite) {
    if (auto* o = _mAcquireCoinContainerObject.Get()) o->SetActive(false);
    if (auto* i = _mAcquireIconImage.Get()) {
        i->Owner().SetActive(true);
        i->sprite = std::move(sprite);
        // The size is taken from the sprite, so this has to follow the assignment.
        i->SetNativeSize();
    }
    Open();
}

void UIPresentBoxIcon::Open() {
    // Set before the flip starts, so PresentBoxModal refuses a second tap and counts the box as
    // open while it is still turning.
    _mOpened = true;
    if (auto* b = _mBtn.Get()) b->interactable = false;
    if (auto* p = _mParticle.Get()) p->Play();
    engine::Image* picture = _mBgImage.Get();
    if (picture == nullptr) return;
    engine::Node& node = picture->GetNode();
    const engine::Vec3 start = node.EulerAngles();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(*this);
    engine::Handle<UIPresentBoxIcon> self(this);
    // Both targets are measured from the starting angle: a card at 0 degrees turns to 90, swaps
    // its contents while edge-on, and goes on to 180.
    tweens.NewSequence()
        .Append(tweens.Rotate(node, start + engine::Vec3{0, 90, 0}, kHalfFlipSeconds))
        .AppendCallback([self] {
            UIPresentBoxIcon* box = self.Get();
            if (box == nullptr) return;
            if (auto* bg = box->_mBgImage.Get()) {
                engine::Color c = box->OpenedColor;
                c.a = 1;
                bg->color = c;
            }
            if (auto* w = box->_mWrappingObject.Get()) w->SetActive(false);
            if (auto* o = box->_mAcquireContainerObject.Get()) o->SetActive(true);
            if (auto* b = box->_mBtn.Get()) b->Owner().SetActive(false);
        })
        .Append(tweens.Rotate(node, start + engine::Vec3{0, 180, 0}, kHalfFlipSeconds));
}
