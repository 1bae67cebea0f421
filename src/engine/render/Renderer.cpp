/*
 * Lists the renderer in the RenderScene while it is enabled and manages its material slots.
 * materials_ and instanced_ run in parallel, so every setter has to update both. The shared
 * setters clear the flags, the others set them for non-null materials, and the getters use the
 * flag to decide whether a copy is still needed.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderScene.h"

namespace engine {

// sceneIndex_ is left out on purpose of the copied members: it starts as kNotListed, so the copy
// can be added to the scene itself.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      kind_(other.kind_),
      materials_(other.materials_),
      instanced_(other.materials_.size(), false) {}

engine::Bounds Renderer::Bounds() const {
    return LocalBounds().Transformed(GetNode().LocalToWorld());
}

bool Renderer::IsVisible() const {
    return GetEngine().GetService<RenderScene>().IsVisibleToAnyCamera(*this);
}

void Renderer::OnEnable() {
    GetEngine().GetService<RenderScene>().Add(*this);
}

void Renderer::OnDisable() {
    GetEngine().GetService<RenderScene>().Remove(*this);
}

// --- Materials ----------------------------------------------------------------------------------

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
        return;
    }
    materials_[0] = std::move(material);
    instanced_[0] = false;
}

// Copies on first access: a shared "Metal" is replaced in its slot by "Metal (Instance)", and
// later calls return that same copy. An empty slot comes back null with its flag still clear.
std::shared_ptr<Material>& Renderer::InstanceOf(size_t slot) {
    std::shared_ptr<Material>& m = materials_[slot];
    if (!instanced_[slot] && m) {
        auto copy = std::make_shared<Material>(*m);
        copy->name = m->name + " (Instance)";
        m = std::move(copy);
        instanced_[slot] = true;
    }
    return m;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (materials_.empty() || !materials_[0]) {
        // Stored as an own instance, so the next call returns this material without copying it.
        SetMaterial(std::make_shared<Material>("Default-Material"));
        return materials_[0];
    }
    return InstanceOf(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // Has to follow the shared setter, which creates slot 0 if needed and clears its flag.
    instanced_[0] = materials_[0] != nullptr;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(materials_.size());
    for (size_t i = 0; i < materials_.size(); ++i) out.push_back(InstanceOf(i));
    return out;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.resize(materials_.size());
    for (size_t i = 0; i < materials_.size(); ++i) instanced_[i] = materials_[i] != nullptr;
}

}  // namespace engine
