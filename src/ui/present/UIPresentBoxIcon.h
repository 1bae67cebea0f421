#pragma once
// One box of the present box, a card: tapped, it raises OnSelect; opened, it turns over about
// its vertical axis (0.2 s to edge-on, where the gift wrapping goes and the contents appear,
// 0.2 s more to face the player again) with a burst of sparks, and shows the coins or the key
// skin it held. A box opens once: its button goes off at the first Open().

#include <memory>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "ui/UIParticleBurst.h"

class UIPresentBoxIcon : public engine::Component {
public:
    static constexpr float kHalfFlipSeconds = 0.2f;

    engine::Handle<engine::Image> _mBgImage;
    engine::Handle<engine::Button> _mBtn;
    engine::Handle<engine::SceneObject> _mAcquireContainerObject;
    engine::Handle<engine::SceneObject> _mAcquireCoinContainerObject;
    engine::Handle<engine::Image> _mAcquireIconImage;
    engine::Handle<engine::Label> _mCoinText;
    engine::Handle<PaxLib::UIParticleBurst> _mParticle;
    // The wrapping drawn on the card (ribbon, bow); it goes when the card is edge-on.
    engine::Handle<engine::SceneObject> _mWrappingObject;
    // The card's colour once opened.
    engine::Color OpenedColor = engine::Color::White();

    engine::Event<UIPresentBoxIcon&> OnSelect;

    void OnClick();
    void OpenWithCoin(int coin);
    void OpenWithIcon(std::shared_ptr<const engine::Sprite> sprite);
    void Open();
    bool IsOpened() const { return _mOpened; }

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mBgImage, _mBtn, _mAcquireContainerObject, _mAcquireCoinContainerObject,
          _mAcquireIconImage, _mCoinText, _mParticle, _mWrappingObject);
    }

protected:
    void OnStart() override;

private:
    bool _mOpened = false;
};
