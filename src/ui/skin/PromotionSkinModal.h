#pragma once
// The one-time offer of an affordable skin, between the clear screen and the gauge screen. The
// director stores that it was shown before anything else, so it never comes twice. Accepting
// leads to the skin screen at the next title (nothing is bought here); declining goes on to the
// gauge screen.
//
//   first frame   the pop-in parts shrink to nothing, the decline button hides
//   show ended    part i pops in after i x 0.1 s (0.8 x, 1.1 x in 0.1 s, 1.0 x in 0.1 s); the
//                 decline button shows after all of them have started

#include <vector>

#include "engine/canvas/Image.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "progress/SkinData.h"
#include "ui/AbstractModalController.h"

class PromotionSkinModal : public PaxLib::AbstractModalController {
public:
    static constexpr float kPopInterval = 0.1f;
    static constexpr float kPopStep = 0.1f;

    engine::Handle<engine::Image> _mIconImage;
    std::vector<engine::Handle<engine::SceneObject>> _mBoundAnimationObjects;
    engine::Handle<engine::SceneObject> _mBtnNotNowObject;
    engine::Event<> OnBuy;
    engine::Event<> OnNotNow;
    std::vector<engine::Vec3> _mBoundAnimationOrginScales;

    void SetSkinData(const SkinData& skinData);
    void DidShow_FrameEvent() override;
    void OnClickBuy();
    void OnClickNotNow();

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mIconImage, _mBtnNotNowObject);
        v(_mBoundAnimationObjects);
    }

protected:
    void OnStart() override;
};
