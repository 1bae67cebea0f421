#pragma once
// Draws a shared mesh with its material slots (slot i draws sub-mesh i). The mesh is held here
// directly rather than in a separate filter component.

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() : Renderer(Kind::Mesh) {}
    explicit MeshRenderer(std::shared_ptr<const Mesh> mesh,
                          std::shared_ptr<Material> material = nullptr)
        : Renderer(Kind::Mesh), mesh_(std::move(mesh)) {
        if (material) SetSharedMaterial(std::move(material));
    }
    MeshRenderer(const MeshRenderer&) = default;

    const std::shared_ptr<const Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    engine::Bounds LocalBounds() const override {
        return mesh_ ? mesh_->Bounds() : engine::Bounds{};
    }
    bool HasGeometry() const override { return mesh_ != nullptr && mesh_->IndexCount() > 0; }

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
