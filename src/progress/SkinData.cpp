#include "progress/SkinData.h"

bool SkinData::IsOwnerSkin() const {
    const auto type = static_cast<int32_t>(Type);
    return type >= static_cast<int32_t>(kSkinType::Caps) &&
           type <= static_cast<int32_t>(kSkinType::Tops);
}

std::string SkinData::GetIconPath() const {
    return "SkinIcons/" + SkinTypeLowerName(Type) + std::to_string(Id);
}
