#pragma once
// What each camera draws this frame. The render scene keeps the lists of enabled cameras,
// renderers and lights (they add and remove themselves as they are enabled and disabled) and,
// for the frame that last ended (after destroyed objects are gone), collects one view per camera
// that can draw, ordered by camera depth: the renderers it sees in draw order, opaque ones front
// to back, then transparent ones back to front, then sprites by sorting order (back to front
// within one order). The GPU host draws from these views; the headless host never reads them,
// so they are never collected there.
//
// The lists are reused from frame to frame, so a collect allocates nothing once the scene has
// stopped growing. The pointers in a view are valid until the scene next changes (the next
// frame); they are read, never kept.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/render/Frustum.h"

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class Renderer;
struct Sprite;

class RenderScene final : public Service {
public:
    enum class DrawGroup { Opaque, Transparent, Sprite };

    // One draw: a sub-mesh of a mesh renderer with the material of that slot, or a sprite.
    struct DrawItem {
        Renderer* renderer = nullptr;
        size_t rendererIndex = 0;        // the renderer's place in Renderers() when collected
        const Mesh* mesh = nullptr;      // mesh renderers
        const Sprite* sprite = nullptr;  // sprite renderers
        Material* material = nullptr;    // nullptr: the host's default material
        int subMesh = 0;
        DrawGroup group = DrawGroup::Opaque;
        float depth = 0;  // distance of the bounds' centre along the camera's forward
        int sortingOrder = 0;
        Bounds worldBounds;
    };

    struct CameraView {
        Camera* camera = nullptr;
        Mat4 view;
        Mat4 projection;
        Frustum frustum;
        std::vector<DrawItem> items;
    };

    explicit RenderScene(Engine& engine);
    ~RenderScene() override;
    RenderScene(const RenderScene&) = delete;
    RenderScene& operator=(const RenderScene&) = delete;

    // Rebuilds the views now.
    void Collect();
    // The views of the frame that last ended. They are collected on the first read after the
    // end of a frame, so a host that draws nothing (headless) never pays for them.
    std::span<const CameraView> Views() const {
        if (stale_) const_cast<RenderScene*>(this)->Collect();
        return {views_.data(), viewCount_};
    }

    bool IsVisibleToAnyCamera(const Renderer& renderer) const;
    // RenderSettings::sun when it is enabled on an active object, else the first enabled light.
    Light* MainLight() const;

    // The enabled cameras, renderers and lights on active objects.
    std::span<Camera* const> Cameras() const { return cameras_; }
    std::span<Renderer* const> Renderers() const { return renderers_; }
    std::span<Light* const> Lights() const { return lights_; }

private:
    friend class Renderer;
    friend class Camera;
    friend class Light;

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Light& light);
    void Remove(Light& light);
    void CollectView(CameraView& view);

    Engine& engine_;
    ListenerId hook_ = 0;
    std::vector<Renderer*> renderers_;  // unordered: removal swaps the last one in
    std::vector<Camera*> cameras_;      // in the order they were enabled
    std::vector<Light*> lights_;        // in the order they were enabled
    std::vector<Camera*> sortedCameras_;
    // A renderer with something to draw, as every camera tests it: its world bounds, its layer
    // and its draws (drafts_[firstDraft, firstDraft + draftCount), without their depth).
    struct Candidate {
        Bounds bounds;
        int layer = 0;
        uint32_t firstDraft = 0, draftCount = 0;
    };
    // A draw's place in a view's order, and its draft.
    struct SortKey {
        uint64_t group = 0;  // the group, above a sprite's sorting order
        uint32_t depth = 0;  // the depth as ordered within the group
        int subMesh = 0;
        uint64_t renderer = 0;  // instance id
        uint32_t draft = 0;
        float itemDepth = 0;
    };
    std::vector<Candidate> candidates_;
    std::vector<DrawItem> drafts_;
    std::vector<SortKey> order_;
    std::vector<CameraView> views_;
    size_t viewCount_ = 0;
    bool stale_ = false;  // a frame ended since the last collect
};

}  // namespace engine
