/*
 * Dresses a customer at random and ties its animations to the moment the box changes hands.
 * TakeAnimation stores a callback and fires the trigger; the callback waits until the frame event
 * registered in OnCreate reaches WillTake_FrameEvent. A customer without an animator plays
 * nothing, so no clip of its own brings that event. ShowThanks stands apart and works on a fresh
 * copy of the template.
 */
#include "shop/CustomerController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "shop/PopupTextController.h"
#include "util/ListExtensions.h"

using engine::Material;

void CustomerController::OnCreate() {
    RegisterFrameEvent(kWillTakeEvent, [this] { WillTake_FrameEvent(); });
}

void CustomerController::OnStart() {
    Dress();
}

void CustomerController::Dress() {
    engine::Renderer* body = _mBodyRenderer.Get();
    std::vector<std::shared_ptr<Material>> slots;
    if (body != nullptr) slots = body->SharedMaterials();
    // The body slots are indexed up to Hair = 3, so a shorter list is padded: a body with two
    // materials gets empty slots 2 and 3, which stay empty if the pants or hair list is empty.
    // Slots beyond the fourth are kept as they are.
    if (slots.size() < 4) slots.resize(4);
    auto slot = [&slots](kBody b) -> std::shared_ptr<Material>& {
        return slots[static_cast<size_t>(b)];
    };

    if (!SkinMaterials.empty()) {
        const auto& skin = ListExtensions::RandomOne(SkinMaterials);
        slot(kBody::Skin) = skin;
        for (auto& r : _mOtherSkinRenderers)
            if (r) r->SetSharedMaterial(skin);
    }
    if (!HairMaterials.empty()) {
        const auto& hair = ListExtensions::RandomOne(HairMaterials);
        slot(kBody::Hair) = hair;
        for (auto& r : _mHairRenderers)
            if (r) r->SetSharedMaterial(hair);
    }
    if (!WearMaterials.empty()) slot(kBody::Wear) = ListExtensions::RandomOne(WearMaterials);
    if (!PantsMaterials.empty()) slot(kBody::Pants) = ListExtensions::RandomOne(PantsMaterials);
    if (body != nullptr) body->SetSharedMaterials(std::move(slots));
}

engine::Animator* CustomerController::GetAnimator() {
    // Searched on first use and again whenever the handle has become empty.
    if (!_mAnimator) _mAnimator = Owner().GetComponentInChildren<engine::Animator>(true);
    return _mAnimator.Get();
}

void CustomerController::WalkAnimation() {
    if (engine::Animator* animator = GetAnimator()) animator->SetTrigger(kTriggerWalk);
}

void CustomerController::TakeAnimation(std::function<void()> willTakeCallback) {
    // Replaces a callback still waiting from an earlier take, which is then never called.
    _mWillTakeCallback = std::move(willTakeCallback);
    if (engine::Animator* animator = GetAnimator()) animator->SetTrigger(kTriggerTake);
}

void CustomerController::WillTake_FrameEvent() {
    // Cleared before the call, so a callback that hands over another box keeps its own.
    std::function<void()> callback = std::move(_mWillTakeCallback);
    _mWillTakeCallback = nullptr;
    if (callback) callback();
}

void CustomerController::ShowThanks(const std::string& text) {
    const engine::SceneObject* source = TemplateThanksPopupTextObject.Get();
    if (source == nullptr) {
        engine::LogLine() << "CustomerController: '" << Owner().Name() << "' has no thanks text";
        return;
    }
    engine::SceneObject& popup = GetEngine().Instantiate(*source);
    if (auto* controller = popup.GetComponentInChildren<PopupTextController>(true))
        controller->SetText(text);
    // Parented before the transform is set, since the local values below are relative to the
    // customer.
    popup.SetParent(&Owner(), false);
    popup.GetNode().SetLocalPosition({});
    popup.GetNode().SetLocalRotation({});
    popup.GetNode().SetLocalScale(engine::Vec3::One());
    // Comes last: with only the local rotation cleared, the bubble would take over the customer's
    // turn.
    popup.GetNode().SetEulerAngles({0, 0, 0});
}
