#include "ui/skin/UISkinSectionController.h"

#include <algorithm>
#include <cctype>

#include "base/LocalizeManager.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Engine.h"

std::string UISkinSectionController::Title(kSkinType type) {
    std::string key = "skin_section_" + SkinTypeName(type);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return PaxLib::Localized(key);
}

void UISkinSectionController::Setup(kSkinType type, const std::vector<SkinData>& listSkinData) {
    _mSkinType = type;
    float top = 0;
    if (auto* title = _mTitleText.Get()) {
        title->SetText("<b>" + Title(type) + "</b>");
        if (const auto* r = title->GetComponent<engine::RectTransform>()) top = r->SizeDelta().y;
    }
    if (TemplateRow == nullptr) return;
    const auto* rowRect = TemplateRow->GetComponent<engine::RectTransform>();
    const float rowHeight = rowRect != nullptr ? rowRect->SizeDelta().y : 0;
    engine::Engine& e = GetEngine();
    const size_t columns = UISkinRowController::kColumns;
    float y = -top;
    for (size_t first = 0; first < listSkinData.size(); first += columns) {
        const size_t last = std::min(first + columns, listSkinData.size());
        engine::SceneObject& rowObject = e.Instantiate(*TemplateRow);
        rowObject.SetParent(&Owner(), false);
        rowObject.SetActive(true);
        if (auto* r = rowObject.GetComponent<engine::RectTransform>())
            r->SetAnchoredPosition({0, y});
        y -= rowHeight;
        auto* row = rowObject.GetComponent<UISkinRowController>();
        if (row == nullptr) continue;
        row->OnClick += [this](engine::Component& sender, const UISkinArgs& args) {
            OnClick.Invoke(sender, args);
        };
        row->Setup(std::vector<SkinData>(listSkinData.begin() + static_cast<std::ptrdiff_t>(first),
                                         listSkinData.begin() + static_cast<std::ptrdiff_t>(last)));
        _mRows.emplace_back(row);
    }
    _mHeight = -y;
    if (auto* r = GetComponent<engine::RectTransform>())
        r->SetSizeDelta({r->SizeDelta().x, _mHeight});
}

UISkinIconController* UISkinSectionController::FindIcon(int id) const {
    for (const auto& row : _mRows)
        if (const UISkinRowController* r = row.Get())
            for (const auto& icon : r->Icons())
                if (icon && icon->Id() == id) return icon.Get();
    return nullptr;
}

void UISkinSectionController::ReloadAll() {
    for (const auto& row : _mRows)
        if (const UISkinRowController* r = row.Get())
            for (const auto& icon : r->Icons())
                if (auto* i = icon.Get()) i->Reload();
}

void UISkinSectionController::Reload(int id) {
    if (UISkinIconController* icon = FindIcon(id)) icon->Reload();
}
