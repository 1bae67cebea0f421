#include "content/Palette.h"

namespace content::palette {

std::shared_ptr<engine::Material> Paint(std::string name, Color color) {
    return engine::Material::Create(std::move(name), color, engine::Material::Shader::Lit);
}

std::shared_ptr<engine::Material> Glow(std::string name, Color color) {
    return engine::Material::Create(std::move(name), color, engine::Material::Shader::Unlit);
}

}  // namespace content::palette
