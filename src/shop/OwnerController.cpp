#include "shop/OwnerController.h"

#include "progress/SkinDataReader.h"

void OwnerController::OnCreate() {
    RegisterFrameEvent(kDidUnlockingEvent, [this] { DidUnlocking_FrameEvent(); });
}

void OwnerController::OnStart() {
    for (kSkinType type :
         {kSkinType::Tops, kSkinType::Caps, kSkinType::Beards, kSkinType::Hair_Color})
        if (std::optional<SkinData> skin = SkinDataReader::GetSelectedData(type)) SetSkin(*skin);
}

const std::shared_ptr<const engine::Mesh>& OwnerController::BeardMesh(size_t index) {
    static const std::shared_ptr<const engine::Mesh> none;
    if (index >= BeardsMeshes.size()) return none;
    std::shared_ptr<const engine::Mesh>& slot = BeardsMeshes[index];
    if (!slot && MakeBeardMesh) slot = MakeBeardMesh(index);
    return slot;
}

void OwnerController::SetSkin(const SkinData& skinData) {
    auto showOnly = [id = skinData.Id](std::vector<engine::Handle<engine::SceneObject>>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            if (engine::SceneObject* o = list[i].Get()) o->SetActive(static_cast<int>(i) + 1 == id);
    };
    switch (skinData.Type) {
        case kSkinType::Tops:
            showOnly(TopsObjects);
            if (skinData.UseColor) SetSlotColor(kTopSlot, skinData.Color);
            break;
        case kSkinType::Caps:
            showOnly(CapsObjects);
            break;
        case kSkinType::Beards:
            // An id with no mesh leaves the face as it is.
            if (skinData.Id >= 1 && static_cast<size_t>(skinData.Id) <= BeardsMeshes.size())
                if (engine::MeshRenderer* face = FaceRenderer.Get())
                    face->SetSharedMesh(BeardMesh(static_cast<size_t>(skinData.Id) - 1));
            break;
        case kSkinType::Hair_Color:
            if (skinData.UseColor) SetSlotColor(kHairSlot, skinData.Color);
            break;
        default:
            break;
    }
}

void OwnerController::SetSlotColor(size_t slot, engine::Color color) {
    engine::MeshRenderer* face = FaceRenderer.Get();
    if (face == nullptr || slot >= face->MaterialCount()) return;
    std::vector<std::shared_ptr<engine::Material>> materials = face->GetMaterials();
    if (materials[slot]) materials[slot]->color = color;
}

engine::Animator* OwnerController::GetAnimator() {
    if (!_mAnimator) _mAnimator = Owner().GetComponentInChildren<engine::Animator>(true);
    return _mAnimator.Get();
}

void OwnerController::Fire(const char* trigger) {
    if (engine::Animator* animator = GetAnimator()) animator->SetTrigger(trigger);
}

void OwnerController::IdleAnimation() {
    Fire(kTriggerIdle);
}

void OwnerController::UnlockedAnimation() {
    Fire(kTriggerUnlocked);
}

void OwnerController::UnlockAnimation(std::function<void()> callback) {
    _mDidUnlockingCallback = std::move(callback);
    Fire(kTriggerUnlocking);
}

void OwnerController::DidUnlocking_FrameEvent() {
    std::function<void()> callback = std::move(_mDidUnlockingCallback);
    _mDidUnlockingCallback = nullptr;
    if (callback) callback();
}
