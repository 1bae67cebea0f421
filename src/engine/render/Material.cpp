#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
    if (keyword == kEmissionKeyword) emission_ = true;
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
    if (keyword == kEmissionKeyword) emission_ = false;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::any_of(keywords_.begin(), keywords_.end(),
                       [&](const std::string& k) { return k == keyword; });
}

void Material::SetColor(std::string_view property, Color value) {
    if (property == kColorProperty) {
        color = value;
        return;
    }
    if (property == kEmissionColorProperty) {
        emissionColor = value;
        return;
    }
    for (auto& [name, c] : colors_)
        if (name == property) {
            c = value;
            return;
        }
    colors_.emplace_back(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    if (property == kColorProperty) return color;
    if (property == kEmissionColorProperty) return emissionColor;
    for (const auto& [name, c] : colors_)
        if (name == property) return c;
    return Color::Clear();
}

bool Material::HasColor(std::string_view property) const {
    if (property == kColorProperty || property == kEmissionColorProperty) return true;
    return std::any_of(colors_.begin(), colors_.end(),
                       [&](const auto& entry) { return entry.first == property; });
}

}  // namespace engine
