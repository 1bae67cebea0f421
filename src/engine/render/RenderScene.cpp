#include "engine/render/RenderScene.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// A float's bits as an unsigned number that orders as the float does (-0 as +0).
uint32_t Orderable(float f) {
    f += 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

}  // namespace

RenderScene::RenderScene(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::EndOfFrame, [this](float) { stale_ = true; });
}

RenderScene::~RenderScene() {
    engine_.RemovePhaseHook(FramePhase::EndOfFrame, hook_);
}

// --- Lists --------------------------------------------------------------------------------------

void RenderScene::Add(Renderer& renderer) {
    if (renderer.sceneIndex_ != Renderer::kNotListed) return;
    renderer.sceneIndex_ = renderers_.size();
    renderers_.push_back(&renderer);
}

void RenderScene::Remove(Renderer& renderer) {
    const size_t i = renderer.sceneIndex_;
    if (i == Renderer::kNotListed || i >= renderers_.size() || renderers_[i] != &renderer) return;
    renderers_[i] = renderers_.back();
    renderers_[i]->sceneIndex_ = i;
    renderers_.pop_back();
    renderer.sceneIndex_ = Renderer::kNotListed;
    // A view may still name the renderer; the next collect must not be the first to notice.
    for (size_t v = 0; v < viewCount_; ++v)
        std::erase_if(views_[v].items, [&](const DrawItem& d) { return d.renderer == &renderer; });
}

void RenderScene::Add(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end())
        cameras_.push_back(&camera);
}

void RenderScene::Remove(Camera& camera) {
    std::erase(cameras_, &camera);
    for (size_t v = 0; v < viewCount_; ++v)
        if (views_[v].camera == &camera) {
            std::rotate(views_.begin() + static_cast<std::ptrdiff_t>(v),
                        views_.begin() + static_cast<std::ptrdiff_t>(v) + 1,
                        views_.begin() + static_cast<std::ptrdiff_t>(viewCount_));
            --viewCount_;
            views_[viewCount_].camera = nullptr;
            views_[viewCount_].items.clear();
            break;
        }
}

void RenderScene::Add(Light& light) {
    if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end())
        lights_.push_back(&light);
}

void RenderScene::Remove(Light& light) {
    std::erase(lights_, &light);
}

// --- Queries ------------------------------------------------------------------------------------

bool RenderScene::IsVisibleToAnyCamera(const Renderer& renderer) const {
    if (!renderer.IsActiveAndEnabled() || !renderer.HasGeometry()) return false;
    const Bounds b = renderer.Bounds();
    const int layer = renderer.Owner().Layer();
    return std::any_of(cameras_.begin(), cameras_.end(),
                       [&](const Camera* c) { return c->CanSee(b, layer); });
}

Light* RenderScene::MainLight() const {
    Light* sun = engine_.GetService<RenderSettings>().sun.Get();
    if (sun != nullptr && sun->IsActiveAndEnabled()) return sun;
    return lights_.empty() ? nullptr : lights_.front();
}

// --- Collection ---------------------------------------------------------------------------------

void RenderScene::Collect() {
    stale_ = false;
    sortedCameras_.assign(cameras_.begin(), cameras_.end());
    std::sort(sortedCameras_.begin(), sortedCameras_.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->InstanceId() < b->InstanceId();
    });
    // What every camera tests of a renderer, and the draws it would make, once for all cameras.
    candidates_.clear();
    drafts_.clear();
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* r = renderers_[i];
        if (!r->HasGeometry()) continue;
        Candidate c;
        c.bounds = r->Bounds();
        c.layer = r->Owner().Layer();
        c.firstDraft = static_cast<uint32_t>(drafts_.size());
        DrawItem item;
        item.renderer = r;
        item.rendererIndex = i;
        item.worldBounds = c.bounds;
        const auto& materials = r->SharedMaterials();
        if (r->GetKind() == Renderer::Kind::Sprite) {
            const auto* sprite = static_cast<const SpriteRenderer*>(r);
            item.sprite = sprite->GetSprite().get();
            item.material = materials.empty() ? nullptr : materials[0].get();
            item.group = DrawGroup::Sprite;
            item.sortingOrder = sprite->sortingOrder;
            drafts_.push_back(item);
        } else {
            const Mesh* mesh = static_cast<const MeshRenderer*>(r)->SharedMesh().get();
            item.mesh = mesh;
            // Slot i draws sub-mesh i; a renderer without materials still draws its first one.
            const int slots = std::max<int>(1, static_cast<int>(materials.size()));
            const int count = std::min(slots, mesh->SubMeshCount());
            for (int s = 0; s < count; ++s) {
                if (mesh->Triangles(s).empty()) continue;
                item.subMesh = s;
                item.material = static_cast<size_t>(s) < materials.size()
                                    ? materials[static_cast<size_t>(s)].get()
                                    : nullptr;
                item.group = item.material != nullptr && item.material->IsTransparent()
                                 ? DrawGroup::Transparent
                                 : DrawGroup::Opaque;
                drafts_.push_back(item);
            }
        }
        c.draftCount = static_cast<uint32_t>(drafts_.size()) - c.firstDraft;
        if (c.draftCount > 0) candidates_.push_back(c);
    }

    viewCount_ = 0;
    for (Camera* camera : sortedCameras_) {
        if (!camera->CanRender()) continue;
        if (viewCount_ == views_.size()) views_.emplace_back();
        CameraView& view = views_[viewCount_++];
        view.camera = camera;
        CollectView(view);
    }
    for (size_t v = viewCount_; v < views_.size(); ++v) {
        views_[v].camera = nullptr;
        views_[v].items.clear();
    }
}

void RenderScene::CollectView(CameraView& view) {
    const Camera& camera = *view.camera;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix();
    view.frustum = Frustum::FromMatrix(view.projection * view.view);
    const Vec3 eye = camera.GetNode().Position();
    const Vec3 forward = camera.GetNode().Forward();

    // Draw order: opaque draws front to back, then transparent ones back to front, then sprites
    // by sorting order, back to front within one order; ties go to the older renderer, then the
    // lower sub-mesh, so the order never depends on the list order.
    order_.clear();
    for (const Candidate& c : candidates_) {
        if (!camera.IsLayerVisible(c.layer) || !view.frustum.Intersects(c.bounds)) continue;
        const float depth = Vec3::Dot(c.bounds.center - eye, forward);
        const uint32_t near = Orderable(depth), far = ~near;
        for (uint32_t d = c.firstDraft; d < c.firstDraft + c.draftCount; ++d) {
            const DrawItem& item = drafts_[d];
            SortKey key;
            key.group = static_cast<uint64_t>(item.group) << 32;
            switch (item.group) {
                case DrawGroup::Opaque:
                    key.depth = near;
                    break;
                case DrawGroup::Transparent:
                    key.depth = far;
                    break;
                case DrawGroup::Sprite:
                    key.group |= static_cast<uint32_t>(item.sortingOrder) ^ 0x80000000u;
                    key.depth = far;
                    break;
            }
            key.renderer = item.renderer->InstanceId();
            key.subMesh = item.subMesh;
            key.draft = d;
            key.itemDepth = depth;
            order_.push_back(key);
        }
    }
    std::sort(order_.begin(), order_.end(), [](const SortKey& a, const SortKey& b) {
        return std::tie(a.group, a.depth, a.renderer, a.subMesh) <
               std::tie(b.group, b.depth, b.renderer, b.subMesh);
    });
    view.items.resize(order_.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        view.items[i] = drafts_[order_[i].draft];
        view.items[i].depth = order_[i].itemDepth;
    }
}

}  // namespace engine
