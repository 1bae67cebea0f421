#pragma once
// How a surface is drawn: a shader kind, a colour whose alpha is the opacity, an optional texture,
// an emission that shaders add when the "_EMISSION" keyword is on, and opaque or transparent
// blending. Materials are shared through std::shared_ptr; a renderer makes its own instance (a
// copy) the first time game code asks for its material, as game engines do.
//
// Shaders address colours by property name: "_Color" is `color`, "_EmissionColor" is
// `emissionColor`; other names are kept in a small table for shaders that read them.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    enum class Shader { Lit, Unlit };
    enum class RenderMode { Opaque, Transparent };

    static constexpr std::string_view kEmissionKeyword = "_EMISSION";
    static constexpr std::string_view kColorProperty = "_Color";
    static constexpr std::string_view kEmissionColorProperty = "_EmissionColor";

    Material() = default;
    explicit Material(std::string name_, Color color_ = Color::White(),
                      Shader shader_ = Shader::Lit)
        : name(std::move(name_)), color(color_), shader(shader_) {}
    static std::shared_ptr<Material> Create(std::string name, Color color = Color::White(),
                                            Shader shader = Shader::Lit) {
        return std::make_shared<Material>(std::move(name), color, shader);
    }

    std::string name;
    Color color = Color::White();
    Shader shader = Shader::Lit;
    RenderMode renderMode = RenderMode::Opaque;
    std::shared_ptr<const Texture> mainTexture;
    Color emissionColor = Color::Black();

    // --- Keywords -------------------------------------------------------------------------------
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return keywords_; }
    // Whether shaders add the emission colour (kept with the keywords: a drawing host asks every
    // frame for every material it draws).
    bool EmissionEnabled() const { return emission_; }

    // --- Named colours --------------------------------------------------------------------------
    void SetColor(std::string_view property, Color value);
    // Black with alpha 0 for a name never set.
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;

    bool IsTransparent() const { return renderMode == RenderMode::Transparent; }

private:
    std::vector<std::string> keywords_;
    bool emission_ = false;  // kEmissionKeyword is among the keywords
    std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace engine
