#pragma once
// One customer: dresses itself from its lists of materials once before its first frame, walks,
// hands its box over and shows a thanks bubble when it leaves. ShopController moves it; this
// component only plays its animations and answers the take clip's frame event.
//
// Dressing draws, in this order and each with ListExtensions::RandomOne: a skin (into the body's
// Skin slot and onto every other skin renderer), a hair colour (the Hair slot and every hair
// renderer), a wear (the Wear slot) and pants (the Pants slot). The body renderer gets its
// changed slot list back in one assignment. An empty list is skipped.
//
// The animator has the triggers "Walk" and "Take"; the take clip calls WillTake_FrameEvent at
// the moment the box leaves the customer's hands.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/FrameEvents.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class CustomerController : public engine::Component, public engine::FrameEventReceiver {
public:
    // The material slots of the body renderer.
    enum class kBody { Skin = 0, Wear = 1, Pants = 2, Hair = 3 };

    static constexpr const char* kTriggerWalk = "Walk";
    static constexpr const char* kTriggerTake = "Take";
    static constexpr const char* kWillTakeEvent = "WillTake_FrameEvent";

    // --- Set in the template ---------------------------------------------------------------
    engine::Handle<engine::Renderer> _mBodyRenderer;
    // The floating thanks text; carries a PopupTextController.
    engine::Handle<engine::SceneObject> TemplateThanksPopupTextObject;
    std::vector<engine::Handle<engine::Renderer>> _mOtherSkinRenderers;
    std::vector<engine::Handle<engine::Renderer>> _mHairRenderers;
    std::vector<std::shared_ptr<engine::Material>> SkinMaterials;
    std::vector<std::shared_ptr<engine::Material>> HairMaterials;
    std::vector<std::shared_ptr<engine::Material>> WearMaterials;
    std::vector<std::shared_ptr<engine::Material>> PantsMaterials;

    void WalkAnimation();
    // Holds `willTakeCallback` until the take clip lets go of the box.
    void TakeAnimation(std::function<void()> willTakeCallback);
    // Calls the held callback once, if any.
    void WillTake_FrameEvent();
    // A copy of the thanks template, with `text`, above this customer and facing the camera
    // whatever way the customer turns.
    void ShowThanks(const std::string& text);

    engine::Animator* GetAnimator();

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mBodyRenderer, TemplateThanksPopupTextObject, _mAnimator);
        v(_mOtherSkinRenderers);
        v(_mHairRenderers);
    }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Dress();

    engine::Handle<engine::Animator> _mAnimator;
    std::function<void()> _mWillTakeCallback;
};
