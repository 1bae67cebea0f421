#pragma once
// The base of everything that draws in the 3D scene (mesh and sprite renderers): its material
// slots, its world-space bounds and whether any camera sees it. `Enabled()` switches drawing.
//
// Materials: SharedMaterial() is the material as assigned, possibly shared with other renderers.
// GetMaterial() returns this renderer's own instance, a copy of the shared one made on first
// access, so that changing it leaves the shared material and every other renderer alone.
// SetMaterial() assigns a material as this renderer's instance (no copy is made later), so a
// material handed to several renderers that way stays shared among them.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/render/Material.h"

namespace engine {

class RenderScene;

class Renderer : public Component {
public:
    enum class Kind { Mesh, Sprite };

    Kind GetKind() const { return kind_; }

    // --- Bounds and visibility ------------------------------------------------------------------
    // The box of what is drawn, in the node's own space.
    virtual engine::Bounds LocalBounds() const = 0;
    // Whether there is anything to draw (a mesh, a sprite).
    virtual bool HasGeometry() const = 0;
    // The world-space axis-aligned box around the transformed local box.
    engine::Bounds Bounds() const;
    // Drawn by at least one enabled camera on an active object: the renderer is enabled, has
    // something to draw, its layer is in the camera's culling mask and its bounds meet the
    // camera's view volume.
    bool IsVisible() const;

    // --- Materials, slot 0 ----------------------------------------------------------------------
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's instance; with no material assigned, a new default (white, lit) one.
    std::shared_ptr<Material> GetMaterial();
    void SetMaterial(std::shared_ptr<Material> material);

    // --- Materials, every slot (one per sub-mesh) -----------------------------------------------
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The instances of every slot (empty slots stay empty).
    std::vector<std::shared_ptr<Material>> GetMaterials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    size_t MaterialCount() const { return materials_.size(); }

protected:
    explicit Renderer(Kind kind) : kind_(kind) {}
    // A copy shares the original's materials but owns no instance yet: its first GetMaterial()
    // makes its own.
    Renderer(const Renderer& other);

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class RenderScene;
    static constexpr size_t kNotListed = static_cast<size_t>(-1);

    std::shared_ptr<Material>& InstanceOf(size_t slot);

    Kind kind_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;     // per slot: the material is this renderer's own
    size_t sceneIndex_ = kNotListed;  // position in the render scene's list while enabled
};

}  // namespace engine
