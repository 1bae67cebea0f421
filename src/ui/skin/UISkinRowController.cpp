#include "ui/skin/UISkinRowController.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/Engine.h"

void UISkinRowController::Setup(const std::vector<SkinData>& listSkinData) {
    if (TemplateIcon == nullptr) return;
    engine::Engine& e = GetEngine();
    const auto* rect = GetComponent<engine::RectTransform>();
    const float pitch = rect != nullptr ? rect->SizeDelta().x / kColumns : 0;
    for (size_t i = 0; i < listSkinData.size(); ++i) {
        engine::SceneObject& tile = e.Instantiate(*TemplateIcon);
        tile.SetParent(&Owner(), false);
        tile.SetActive(true);
        if (auto* r = tile.GetComponent<engine::RectTransform>())
            r->SetAnchoredPosition({pitch * (static_cast<float>(i) - (kColumns - 1) * 0.5f), 0});
        auto* icon = tile.GetComponent<UISkinIconController>();
        if (icon == nullptr) continue;
        icon->OnClick += [this](engine::Component& sender, const UISkinArgs& args) {
            OnClick.Invoke(sender, args);
        };
        icon->Setup(listSkinData[i]);
        _mIcons.emplace_back(icon);
    }
}
