// The scene renderer: turns the engine's render model into draws on a RenderDevice.
//
// Sections, in order:
//   (helpers)                colours, clear modes, the particle dot, sprite quads
//   The frame                Render: camera passes, lights, meshes, sprites, canvases
//   Capture                  drawing cameras into a picture; the canvases' draw lists
//   Settling                 spotting meshes that stopped changing so their batches stay
//   Sprites and particles    sprite quads and particle systems
//   Canvases                 the UI's draw lists through the quad batcher
//   GPU cache                meshes and textures on the device, released with their owners

#include "engine/host/gl/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Font.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraCapture.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace engine::gl {
namespace {

// A batched part's key keeps ten bits for its sub-mesh; parts of meshes with more are drawn on
// their own.
constexpr int kMaxBatchedSubMeshes = 1024;

// Textures on meshes tile; sprites and UI pictures are clamped so that their edges do not bleed.
// Both are mipmapped: pictures are usually drawn smaller than they are stored.
constexpr TextureOptions kMeshTexture{true, true, true};
constexpr TextureOptions kPictureTexture{true, false, true};

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

ClearMode ToClearMode(Camera::ClearFlags flags) {
    switch (flags) {
        case Camera::ClearFlags::Color:
            return ClearMode::ColorAndDepth;
        case Camera::ClearFlags::Depth:
            return ClearMode::Depth;
        case Camera::ClearFlags::Nothing:
            return ClearMode::Nothing;
    }
    return ClearMode::ColorAndDepth;
}

// A soft white dot, the picture of every particle.
std::shared_ptr<const Texture> MakeParticleDot() {
    constexpr int kSize = 32;
    auto t = std::make_shared<Texture>(Texture::Blank(kSize, kSize));
    t->name = "ParticleDot";
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // A solid core with a soft rim, so small particles still read as round.
            const float a = std::clamp((1.0f - r) / 0.45f, 0.0f, 1.0f);
            t->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
        }
    return t;
}

// Where a world point lands in the pass's target, in pixels.
Vec2 ToPixels(const CameraPass& pass, Vec3 world) {
    const Vec4 clip = pass.viewProjection * Vec4(world, 1);
    const float w = clip.w != 0 ? clip.w : 1.0f;
    return {pass.viewport.x + (clip.x / w * 0.5f + 0.5f) * pass.viewport.width,
            pass.viewport.y + (clip.y / w * 0.5f + 0.5f) * pass.viewport.height};
}

// Appends the quad p0..p1 of a sprite's own plane with uv rectangle `uv`, mirrored by the flips.
void AddSpriteQuad(std::vector<Quad>& out, const Mat4& model, Vec2 p0, Vec2 p1, Rect uv,
                   Vec2 mirror, Color color) {
    if (p1.x <= p0.x || p1.y <= p0.y) return;
    Quad q;
    const Vec2 corners[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    for (int i = 0; i < 4; ++i)
        q.corners[i] =
            model.MultiplyPoint3x4({corners[i].x * mirror.x, corners[i].y * mirror.y, 0});
    q.uv = uv;
    q.color = color;
    out.push_back(q);
}

}  // namespace

SceneRenderer::SceneRenderer() : particleDot_(MakeParticleDot()) {}

SceneRenderer::~SceneRenderer() {
    if (capturerInstalled_) CameraCapture::SetCapturer(nullptr);
}

// --- The frame ----------------------------------------------------------------------------------

void SceneRenderer::Render(Engine& engine, RenderDevice& device, int width, int height) {
    ReleaseDead(device);
    RenderScene& scene = engine.GetService<RenderScene>();
    BuildCanvasLists(engine.GetService<CanvasSystem>());
    const bool sceneLoaded = engine.SceneLoadCount() != drawnSceneLoad_;
    drawnSceneLoad_ = engine.SceneLoadCount();
    UpdateSettling(scene, device, sceneLoaded);
    engine.FindObjectsOfType<ParticleSystem>(particleSystems_);

    device.BeginFrame(Color::Black());
    device.SetLight(SceneLight(engine, scene));

    for (const bool toTargets : {true, false})
        for (const RenderScene::CameraView& view : scene.Views())
            if (view.camera != nullptr && (view.camera->targetTexture != nullptr) == toTargets)
                DrawView(view, device);

    // Canvases without a camera lie over the screen; a world-space one without a camera to
    // see it has no place there.
    auto overlayList = [](const UiDrawList& l) {
        const Canvas* c = l.canvas.Get();
        return !l.camera && c != nullptr && c->renderMode != Canvas::RenderMode::WorldSpace;
    };
    const bool anyOverlay = std::any_of(canvasLists_.begin(), canvasLists_.end(), overlayList);
    if (anyOverlay) {
        const float w = static_cast<float>(std::max(1, width));
        const float h = static_cast<float>(std::max(1, height));
        CameraPass overlay;
        overlay.viewProjection = Mat4::Orthographic(0, w, 0, h, -1, 1);
        overlay.orthographic = true;
        overlay.viewport = {0, 0, w, h};
        overlay.clear = ClearMode::Nothing;
        overlay.fullResolution = true;  // text and edges at the pixels they are seen at
        device.SetCamera(overlay);
        for (const UiDrawList& list : canvasLists_)
            if (overlayList(list)) DrawCanvas(list, overlay, true, device);
    }
    batcher_.EndFrame(device);
    device.EndFrame();
    // A canvas that was not drawn this frame gives its kept batch back; a few entries are kept
    // for canvases to come, their batches' buffers emptied.
    for (auto it = keptCanvases_.begin(); it != keptCanvases_.end();) {
        if (it->second.drawn == frames_) {
            ++it;
            continue;
        }
        const auto gone = it++;
        if (keptSpare_.size() < kSpareCanvases) {
            gone->second.snapshot.clear();
            gone->second.items.clear();
            if (gone->second.id != 0) device.UploadQuadBatch(gone->second.id, QuadBatch{}, 0);
            keptSpare_.push_back(keptCanvases_.extract(gone));
        } else {
            if (gone->second.id != 0) device.ReleaseMesh(gone->second.id);
            keptCanvases_.erase(gone);
        }
    }

    ++frames_;
    if (statsLogInterval > 0 && frames_ % statsLogInterval == 0 &&
        Application::IsDevelopmentBuild()) {
        const FrameStats& s = device.LastFrameStats();
        LogLine() << "render: " << s.drawCalls << " draw calls (" << s.passes << " passes, "
                  << s.meshes << " meshes, " << s.quadBatches << " 2D batches)";
    }
}

LightParams SceneRenderer::SceneLight(Engine& engine, RenderScene& scene) const {
    LightParams light;
    if (const Light* sun = scene.MainLight()) {
        light.direction = sun->Direction();
        light.color = (sun->color * sun->intensity).WithAlpha(1);
    } else {
        light.color = Color::Black();
    }
    light.ambient = engine.GetService<RenderSettings>().ambientLight;
    return light;
}

// --- Capture ------------------------------------------------------------------------------------

std::optional<Texture> SceneRenderer::Capture(Engine& engine, RenderDevice& device,
                                              const std::vector<Camera*>& cameras, Rect pixelRect,
                                              bool alpha) {
    const int w = static_cast<int>(std::lround(pixelRect.width));
    const int h = static_cast<int>(std::lround(pixelRect.height));
    if (w <= 0 || h <= 0) return std::nullopt;
    RenderScene& scene = engine.GetService<RenderScene>();
    // The views as they are now, not as the last frame drew them.
    scene.Collect();
    BuildCanvasLists(engine.GetService<CanvasSystem>());
    engine.FindObjectsOfType<ParticleSystem>(particleSystems_);
    const int sw = std::max(1, Screen::Width()), sh = std::max(1, Screen::Height());
    if (!captureTarget_) captureTarget_ = std::make_shared<RenderTexture>(sw, sh);
    captureTarget_->width = sw;
    captureTarget_->height = sh;
    const TextureId target = EnsureTexture(captureTarget_, {}, device);

    device.BeginFrame(Color::Clear());
    device.SetLight(SceneLight(engine, scene));
    CameraPass clear;
    clear.target = target;
    clear.viewport = {0, 0, static_cast<float>(sw), static_cast<float>(sh)};
    clear.clearColor = Color::Clear();
    device.SetCamera(clear);
    bool drawn = false;
    for (const Camera* camera : cameras)
        for (const RenderScene::CameraView& view : scene.Views())
            if (view.camera == camera && camera != nullptr) {
                DrawView(view, device, target);
                drawn = true;
            }
    device.EndFrame();
    if (!drawn) return std::nullopt;

    const std::vector<uint8_t> pixels =
        device.ReadRenderTarget(target, static_cast<int>(std::lround(pixelRect.x)),
                                static_cast<int>(std::lround(pixelRect.y)), w, h);
    if (pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return std::nullopt;
    Texture picture = Texture::Blank(w, h, alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
    picture.name = "Capture";
    picture.rgba = pixels;
    if (!alpha)
        for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    return picture;
}

void SceneRenderer::InstallCapturer(Engine& engine, RenderDevice& device) {
    CameraCapture::SetCapturer(
        [this, &engine, &device](const std::vector<Camera*>& cameras, Rect rect, bool alpha) {
            return Capture(engine, device, cameras, rect, alpha);
        });
    capturerInstalled_ = true;
}

void SceneRenderer::BuildCanvasLists(CanvasSystem& ui) {
    // Building a label adds its glyphs to the atlas and takes uvs relative to the atlas's
    // height; a later label that makes the atlas grow leaves the earlier uvs wrong. Such a frame
    // builds its lists again: by then every glyph is in place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The lists and their items keep their buffers from frame to frame.
        ui.Canvases(canvasScratch_);
        canvasLists_.resize(canvasScratch_.size());
        for (size_t i = 0; i < canvasScratch_.size(); ++i)
            ui.BuildDrawList(*canvasScratch_[i], canvasLists_[i]);
        bool grew = false;
        std::vector<FontHeight>& seen = fontScratch_;
        seen.clear();
        for (const UiDrawList& list : canvasLists_)
            for (const UiDrawItem& item : list.items) {
                if (!item.font) continue;
                const Font* f = item.font.get();
                if (std::any_of(seen.begin(), seen.end(),
                                [f](const FontHeight& s) { return s.font.lock().get() == f; }))
                    continue;
                seen.push_back({item.font, f->AtlasHeight()});
                const auto before =
                    std::find_if(fontHeights_.begin(), fontHeights_.end(),
                                 [f](const FontHeight& s) { return s.font.lock().get() == f; });
                if (before == fontHeights_.end() || before->height != f->AtlasHeight()) grew = true;
            }
        std::swap(fontHeights_, seen);
        if (!grew) break;
    }
}

void SceneRenderer::DrawView(const RenderScene::CameraView& view, RenderDevice& device,
                             TextureId target) {
    const Camera& camera = *view.camera;
    const Node& node = camera.GetNode();
    CameraPass pass;
    pass.viewProjection = view.projection * view.view;
    pass.cameraPosition = node.Position();
    pass.cameraForward = node.Forward();
    pass.orthographic = camera.orthographic;
    pass.viewport = camera.PixelRect();
    pass.clear = ToClearMode(camera.clearFlags);
    pass.clearColor = camera.backgroundColor;
    pass.quadsDepthTest = true;
    if (target != 0)
        pass.target = target;
    else if (camera.targetTexture)
        pass.target = EnsureTexture(camera.targetTexture, {}, device);
    device.SetCamera(pass);

    // Opaque parts of renderers seen this frame go through the batcher: the settled into their
    // chunks (given only when they may have changed since the camera's last pass), the moving
    // into their palette groups, in view or not (so that chunks and groups stay the same while
    // the camera or the parts move about). The rest is drawn one by one. A capture draws
    // between frames, with no renderer seen in its frame: everything one by one.
    const bool capture = target != 0;
    const bool settledWanted =
        batcher_.BeginPass(camera.InstanceId(), capture ? 0 : settledVersion_);
    auto partOf = [](const MeshRenderer& r, int subMesh, const Settling& s,
                     const MaterialParams& params) {
        MeshBatcher::Part part;
        part.key = (r.InstanceId() << 10) | static_cast<uint64_t>(subMesh);
        part.signature = s.signature;
        part.mesh = r.SharedMesh().get();
        part.owner = &r.SharedMesh();
        part.subMesh = subMesh;
        part.model = s.model;
        part.material = params;
        return part;
    };
    auto add = [&](const std::vector<Batchable>& parts, bool settled) {
        for (const Batchable& b : parts) {
            if (!camera.IsLayerVisible(b.layer)) continue;
            for (const SlotLook& slot : b.state->slots) {
                if (slot.params.transparent || slot.subMesh >= kMaxBatchedSubMeshes) continue;
                if (settled)
                    batcher_.AddSettled(partOf(*b.renderer, slot.subMesh, *b.state, slot.params));
                else
                    batcher_.AddMoving(partOf(*b.renderer, slot.subMesh, *b.state, slot.params));
            }
        }
    };
    if (!capture) {
        if (settledWanted) add(settledParts_, true);
        add(movingParts_, false);
    }
    for (const RenderScene::DrawItem& item : view.items) {
        if (item.renderer == nullptr) continue;
        if (item.group == RenderScene::DrawGroup::Sprite) {
            DrawSprite(static_cast<const SpriteRenderer&>(*item.renderer), device);
            continue;
        }
        // Most draws are opaque parts drawn with their chunk or group.
        if (!capture && item.group == RenderScene::DrawGroup::Opaque &&
            item.rendererIndex < listed_.size()) {
            const Listed& listed = listed_[item.rendererIndex];
            if (listed.renderer == item.renderer && listed.opaqueBatched == frames_) continue;
        }
        const auto& mesh = static_cast<const MeshRenderer&>(*item.renderer).SharedMesh();
        if (!mesh) continue;
        const Settling* s = capture ? nullptr : StateOf(item);
        const SlotLook* slot = nullptr;
        if (s != nullptr)
            for (const SlotLook& look : s->slots)
                if (look.subMesh == item.subMesh) slot = &look;
        const MaterialParams params =
            slot != nullptr ? slot->params : ToParams(item.material, device);
        const bool batched =
            slot != nullptr &&
            (s->settled || mesh->VertexCount() <= MeshBatcher::kDynamicVertexLimit);
        if (!params.transparent && item.subMesh < kMaxBatchedSubMeshes && batched)
            continue;  // drawn with its chunk or group
        device.DrawMesh(EnsureMesh(mesh, device), item.renderer->GetNode().LocalToWorld(), params,
                        item.subMesh);
    }
    batcher_.EndPass(device);

    for (const ParticleSystem* system : particleSystems_)
        if (system->Enabled() && system->ParticleCount() > 0 &&
            camera.IsLayerVisible(system->Owner().Layer()))
            DrawParticles(*system, pass, node.Right(), node.Up(), device);

    for (const UiDrawList& list : canvasLists_) {
        const Canvas* canvas = list.canvas.Get();
        if (list.camera.Get() == &camera && canvas != nullptr &&
            camera.IsLayerVisible(canvas->Owner().Layer()))
            DrawCanvas(list, pass, false, device);
    }
}

// --- Settling ---------------------------------------------------------------------------------

namespace {

bool SameParams(const MaterialParams& a, const MaterialParams& b) {
    return a.color == b.color && a.texture == b.texture && a.lit == b.lit &&
           a.emission == b.emission && a.emissionColor == b.emissionColor &&
           a.transparent == b.transparent && a.doubleSided == b.doubleSided;
}

}  // namespace

bool SceneRenderer::LooksAsBefore(const SlotLook& look, const Material* m) const {
    if (m == nullptr) return !look.material;
    const Texture* t = m->mainTexture.get();
    return look.material && look.color == m->color && look.shader == m->shader &&
           look.renderMode == m->renderMode && look.emission == m->EmissionEnabled() &&
           look.emissionColor == m->emissionColor &&
           look.texture == (t != nullptr ? t->key.Id() : 0) &&
           (t == nullptr ||
            (look.textureRevision == t->key.Revision() && look.textureWidth == t->width &&
             look.textureHeight == t->height && look.textureValid == t->IsValid()));
}

void SceneRenderer::TakeLook(SlotLook& look, int subMesh, const Material* m, RenderDevice& device) {
    look = {};
    look.subMesh = subMesh;
    look.params = ToParams(m, device);
    if (m == nullptr) return;
    look.material = true;
    look.color = m->color;
    look.shader = m->shader;
    look.renderMode = m->renderMode;
    look.emission = m->EmissionEnabled();
    look.emissionColor = m->emissionColor;
    if (const Texture* t = m->mainTexture.get()) {
        look.texture = t->key.Id();
        look.textureRevision = t->key.Revision();
        look.textureWidth = t->width;
        look.textureHeight = t->height;
        look.textureValid = t->IsValid();
    }
}

const SceneRenderer::Settling* SceneRenderer::StateOf(const RenderScene::DrawItem& item) const {
    const size_t i = item.rendererIndex;
    const Settling* s =
        i < listed_.size() && listed_[i].renderer == item.renderer ? listed_[i].state : nullptr;
    return s != nullptr && s->seen == frames_ ? s : nullptr;
}

void SceneRenderer::UpdateSettling(RenderScene& scene, RenderDevice& device, bool sceneLoaded) {
    const std::span<Renderer* const> renderers = scene.Renderers();
    // The settled parts change when a settled renderer leaves the list (or its place in it),
    // when one settles or stops being settled, or when its layer changes.
    bool settledChanged = false;
    auto leaves = [&](Listed& listed) {
        if (listed.state != nullptr && listed.state->settled) settledChanged = true;
        listed.state = nullptr;
    };
    for (size_t i = renderers.size(); i < listed_.size(); ++i) leaves(listed_[i]);
    listed_.resize(renderers.size());
    settledParts_.clear();
    movingParts_.clear();
    for (size_t i = 0; i < renderers.size(); ++i) {
        Renderer* r = renderers[i];
        Listed& listed = listed_[i];
        // The list changes little from frame to frame: an entry found last frame at this place
        // is found again without a lookup.
        if (listed.renderer != r || listed.id != r->InstanceId()) {
            leaves(listed);
            listed.renderer = r;
            listed.id = r->InstanceId();
        }
        if (r->GetKind() != Renderer::Kind::Mesh || !r->HasGeometry()) {
            leaves(listed);
            continue;
        }
        if (listed.state == nullptr) listed.state = &settling_[r->InstanceId()];
        Settling& s = *listed.state;
        // Not seen last frame: none of its parts was given as settled.
        if (s.seen != frames_ - 1) s.settled = false;
        const auto& meshRenderer = static_cast<const MeshRenderer&>(*r);
        const Mesh& mesh = *meshRenderer.SharedMesh();

        // What changed since the renderer was last seen.
        bool changed = false;
        const Node& node = r->GetNode();
        const Mat4& model = node.LocalToWorld();
        if (node.WorldVersion() != s.worldVersion || s.seen < 0) {
            // Placed again: moved only if the placement is another.
            if (std::memcmp(&model, &s.model, sizeof(Mat4)) != 0 || s.seen < 0) changed = true;
            s.model = model;
            s.worldVersion = node.WorldVersion();
        }
        // The slots as the render scene draws them: slot i draws sub-mesh i.
        const auto& materials = r->SharedMaterials();
        if (mesh.Id() != s.meshId || mesh.Revision() != s.meshRevision ||
            materials.size() != s.materialCount || s.seen < 0) {
            changed = true;
            s.meshId = mesh.Id();
            s.meshRevision = mesh.Revision();
            s.materialCount = materials.size();
            s.textureReleases = textureReleases_;
            const int count =
                std::min(std::max<int>(1, static_cast<int>(materials.size())), mesh.SubMeshCount());
            s.slots.clear();
            for (int sub = 0; sub < count; ++sub) {
                if (mesh.Triangles(sub).empty()) continue;
                const Material* m =
                    static_cast<size_t>(sub) < materials.size() ? materials[sub].get() : nullptr;
                TakeLook(s.slots.emplace_back(), sub, m, device);
            }
        } else {
            // A texture released from the cache since may have been one of the slots': their
            // parameters are made again, and count as changed only if they differ.
            const bool recheck = s.textureReleases != textureReleases_;
            s.textureReleases = textureReleases_;
            for (SlotLook& look : s.slots) {
                const size_t sub = static_cast<size_t>(look.subMesh);
                const Material* m = sub < materials.size() ? materials[sub].get() : nullptr;
                if (!recheck && LooksAsBefore(look, m)) continue;
                const MaterialParams before = look.params;
                TakeLook(look, look.subMesh, m, device);
                if (!SameParams(before, look.params)) changed = true;
            }
        }
        if (changed) s.signature = nextSignature_++;

        const bool same = !changed && s.seen == frames_ - 1;
        const bool firstSeen = s.seen < 0;
        if (!same && !firstSeen) s.moved = true;
        s.stableFrames = same ? s.stableFrames + 1 : firstSeen && sceneLoaded ? kSettleFrames : 0;
        s.seen = frames_;
        const int layer = r->Owner().Layer();
        if (s.Settled() != s.settled || (s.settled && layer != s.layer)) settledChanged = true;
        s.settled = s.Settled();
        s.layer = layer;
        if (s.settled || mesh.VertexCount() <= MeshBatcher::kDynamicVertexLimit) {
            (s.settled ? settledParts_ : movingParts_).push_back({&meshRenderer, &s, layer});
            if (std::all_of(s.slots.begin(), s.slots.end(), [](const SlotLook& slot) {
                    return !slot.params.transparent && slot.subMesh < kMaxBatchedSubMeshes;
                }))
                listed.opaqueBatched = frames_;
        }
    }
    // A part hidden for a while (a mark that blinks, a panel shown now and then) keeps its entry
    // and its buffers, so that showing it again allocates nothing; one gone for a minute is
    // forgotten (none of them is listed this frame).
    std::erase_if(settling_, [this](const auto& entry) {
        return frames_ - entry.second.seen > kForgetFrames;
    });
    // A camera that sees other layers now sees other settled parts.
    for (const Camera* camera : scene.Cameras()) {
        const uint64_t id = camera->InstanceId();
        auto it = std::find_if(cameraMasks_.begin(), cameraMasks_.end(),
                               [id](const auto& c) { return c.first == id; });
        if (it == cameraMasks_.end()) {
            cameraMasks_.emplace_back(id, camera->cullingMask);
            settledChanged = true;
        } else if (it->second != camera->cullingMask) {
            it->second = camera->cullingMask;
            settledChanged = true;
        }
    }
    if (cameraMasks_.size() > 2 * scene.Cameras().size() + 8) cameraMasks_.clear();
    if (settledChanged) ++settledVersion_;
}

// --- Sprites and particles ----------------------------------------------------------------------

void SceneRenderer::DrawSprite(const SpriteRenderer& sprite, RenderDevice& device) {
    const std::shared_ptr<const Sprite>& s = sprite.GetSprite();
    if (!s) return;
    const TextureId texture = EnsureTexture(s->texture, kPictureTexture, device);
    const Texture* t = s->texture.get();
    const float tw = t != nullptr && t->width > 0 ? static_cast<float>(t->width) : 1.0f;
    const float th = t != nullptr && t->height > 0 ? static_cast<float>(t->height) : 1.0f;
    const Rect uv =
        texture != 0 ? Rect{s->rect.x / tw, s->rect.y / th, s->rect.width / tw, s->rect.height / th}
                     : Rect{0, 0, 1, 1};
    const Material* material = sprite.SharedMaterial().get();
    const Color color = sprite.color * (material != nullptr ? material->color : Color::White());
    const Mat4& model = sprite.GetNode().LocalToWorld();
    const Vec2 size = sprite.DrawnSize();
    // Laid out unflipped around the pivot; a flip mirrors the finished quads about it.
    const Vec2 lo{-s->pivot.x * size.x, -s->pivot.y * size.y};
    const Vec2 hi{lo.x + size.x, lo.y + size.y};
    const Vec2 mirror{sprite.flipX ? -1.0f : 1.0f, sprite.flipY ? -1.0f : 1.0f};
    quads_.clear();

    switch (sprite.drawMode) {
        case SpriteRenderer::DrawMode::Simple:
            AddSpriteQuad(quads_, model, lo, hi, uv, mirror, color);
            break;
        case SpriteRenderer::DrawMode::Sliced: {
            // The borders keep their size in world units; the middle parts stretch.
            const SlicedGrid g =
                MakeSlicedGrid(*s, lo, hi, uv, s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f);
            const auto& [xs, ys, us, vs] = g;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    AddSpriteQuad(quads_, model, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]},
                                  {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, mirror,
                                  color);
            break;
        }
        case SpriteRenderer::DrawMode::Tiled: {
            // Whole copies of the sprite at its own size from the lower left corner; the last
            // row and column are cut.
            const Vec2 tile = s->WorldSize();
            if (tile.x <= 0 || tile.y <= 0) break;
            const int nx = std::min(256, static_cast<int>(std::ceil(size.x / tile.x)));
            const int ny = std::min(256, static_cast<int>(std::ceil(size.y / tile.y)));
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) {
                    const Vec2 p0{lo.x + static_cast<float>(i) * tile.x,
                                  lo.y + static_cast<float>(j) * tile.y};
                    const Vec2 p1{std::min(p0.x + tile.x, hi.x), std::min(p0.y + tile.y, hi.y)};
                    const Rect part{uv.x, uv.y, uv.width * (p1.x - p0.x) / tile.x,
                                    uv.height * (p1.y - p0.y) / tile.y};
                    AddSpriteQuad(quads_, model, p0, p1, part, mirror, color);
                }
            break;
        }
    }
    device.DrawQuads(quads_, texture != 0 ? QuadStyle::Textured(texture) : QuadStyle{});
}

void SceneRenderer::DrawParticles(const ParticleSystem& system, const CameraPass& pass, Vec3 right,
                                  Vec3 up, RenderDevice& device) {
    const std::span<const Particle> particles = system.Particles();
    const bool local = system.main.simulationSpace == SimulationSpace::Local;
    const Mat4& model = system.GetNode().LocalToWorld();
    // Blended particles compose correctly only when drawn farthest first.
    particleOrder_.clear();
    for (uint32_t i = 0; i < particles.size(); ++i) {
        const Vec3 p =
            local ? model.MultiplyPoint3x4(particles[i].position) : particles[i].position;
        particleOrder_.push_back({Vec3::Dot(p - pass.cameraPosition, pass.cameraForward), i});
    }
    std::sort(particleOrder_.begin(), particleOrder_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    quads_.clear();
    for (const auto& [depth, i] : particleOrder_) {
        const Particle& particle = particles[i];
        const Vec3 c = local ? model.MultiplyPoint3x4(particle.position) : particle.position;
        const Vec3 r = right * (particle.size * 0.5f), u = up * (particle.size * 0.5f);
        Quad q;
        q.corners[0] = c - r - u;
        q.corners[1] = c + r - u;
        q.corners[2] = c + r + u;
        q.corners[3] = c - r + u;
        q.color = particle.color;
        quads_.push_back(q);
    }
    device.DrawQuads(quads_,
                     QuadStyle::Textured(EnsureTexture(particleDot_, kPictureTexture, device)));
}

// --- Canvases -----------------------------------------------------------------------------------

namespace {

template <class T>
void AppendBytes(std::vector<uint8_t>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}
template <class T>
void AppendBytes(std::vector<uint8_t>& out, const std::vector<T>& values) {
    AppendBytes(out, values.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(values.data());
    out.insert(out.end(), bytes, bytes + values.size() * sizeof(T));
}

}  // namespace

void SceneRenderer::DrawCanvas(const UiDrawList& list, const CameraPass& pass, bool overlay,
                               RenderDevice& device) {
    // Everything the canvas's 2D geometry is made from, as bytes: what places every item (the
    // canvas's and the pass's transforms), then per item what shapes the batches (its style,
    // vertex count and indices) and what fills its vertices (its placement, its vertices). When
    // the shapes are as the kept batch was made, only the items whose vertices changed are sent
    // again; otherwise the batch is made again.
    std::vector<uint8_t>& snapshot = snapshotScratch_;
    snapshot.clear();
    AppendBytes(snapshot, list.canvasToWorld);
    AppendBytes(snapshot, overlay);
    AppendBytes(snapshot, pass.viewProjection);
    AppendBytes(snapshot, pass.viewport);
    const size_t header = snapshot.size();
    styles_.clear();
    itemScratch_.clear();
    for (const UiDrawItem& item : list.items) {
        if (item.indices.empty()) continue;
        QuadStyle style;
        if (item.font) {
            style = QuadStyle::Text(EnsureAtlas(item.font, device));
        } else if (item.texture) {
            style = QuadStyle::Textured(EnsureTexture(item.texture, kPictureTexture, device));
        }
        if (item.clipped) {
            // The mask's rectangle, carried to the pass's pixels (for a camera's canvas through
            // its projection) and bounded.
            const Rect& r = item.clipRect;
            Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
            for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.XMax(), r.y}, Vec2{r.XMax(), r.YMax()},
                           Vec2{r.x, r.YMax()}}) {
                const Vec2 p = ToPixels(pass, list.canvasToWorld.MultiplyPoint3x4(Vec3(c, 0)));
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            style.clipped = true;
            style.clip = {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
        }
        styles_.push_back(style);
        KeptItem span;
        span.shapeFirst = snapshot.size();
        // Field by field: the style's padding holds no value.
        AppendBytes(snapshot, style.texture);
        AppendBytes(snapshot, style.text);
        AppendBytes(snapshot, style.clipped);
        AppendBytes(snapshot, style.clip);
        AppendBytes(snapshot, item.vertices.size());
        AppendBytes(snapshot, item.indices);
        span.dataFirst = snapshot.size();
        AppendBytes(snapshot, item.localToCanvas);
        AppendBytes(snapshot, item.vertices);
        span.end = snapshot.size();
        itemScratch_.push_back(span);
    }
    const Canvas* canvas = list.canvas.Get();
    const uint64_t key = canvas != nullptr ? canvas->InstanceId() : 0;
    auto found = keptCanvases_.find(key);
    if (found == keptCanvases_.end()) {
        // A canvas seen for the first time takes over a given-back entry, its buffers and its
        // batch's id, if there is one: canvases come and go (bubbles), and a new entry would
        // allocate.
        if (!keptSpare_.empty()) {
            auto node = std::move(keptSpare_.back());
            keptSpare_.pop_back();
            node.key() = key;
            found = keptCanvases_.insert(std::move(node)).position;
        } else {
            found = keptCanvases_.try_emplace(key).first;
        }
    }
    KeptCanvas& kept = found->second;
    kept.drawn = frames_;

    auto toVertices = [&](const UiDrawItem& item) {
        const Mat4 toPass = list.canvasToWorld * item.localToCanvas;
        vertices_.clear();
        for (const UiVertex& v : item.vertices) {
            Vec3 p = toPass.MultiplyPoint3x4(Vec3(v.position, 0));
            if (overlay) p.z = 0;  // screen pixels; the overlay pass keeps no depth
            vertices_.push_back({p.x,
                                 p.y,
                                 p.z,
                                 v.uv.x,
                                 v.uv.y,
                                 ToByte(v.color.r),
                                 ToByte(v.color.g),
                                 ToByte(v.color.b),
                                 ToByte(v.color.a),
                                 0,
                                 0,
                                 {}});
        }
    };
    // The kept batch still fits when the header and every item's shape are as they were.
    bool shaped = kept.id != 0 && kept.items.size() == itemScratch_.size() &&
                  kept.snapshot.size() >= header &&
                  std::memcmp(kept.snapshot.data(), snapshot.data(), header) == 0;
    for (size_t i = 0; shaped && i < itemScratch_.size(); ++i) {
        const KeptItem& now = itemScratch_[i];
        const KeptItem& was = kept.items[i];
        shaped = was.updatable &&
                 now.dataFirst - now.shapeFirst == was.dataFirst - was.shapeFirst &&
                 now.end - now.dataFirst == was.end - was.dataFirst &&
                 std::memcmp(&snapshot[now.shapeFirst], &kept.snapshot[was.shapeFirst],
                             now.dataFirst - now.shapeFirst) == 0;
    }
    if (shaped) {
        size_t item = 0;
        for (const UiDrawItem& source : list.items) {
            if (source.indices.empty()) continue;
            const KeptItem& now = itemScratch_[item];
            const KeptItem& was = kept.items[item];
            if (std::memcmp(&snapshot[now.dataFirst], &kept.snapshot[was.dataFirst],
                            now.end - now.dataFirst) != 0) {
                toVertices(source);
                device.UpdateQuadBatch(kept.id, was.firstVertex, vertices_);
            }
            itemScratch_[item].firstVertex = was.firstVertex;
            ++item;
        }
    } else {
        quadScratch_.Clear();
        size_t item = 0;
        for (const UiDrawItem& source : list.items) {
            if (source.indices.empty()) continue;
            toVertices(source);
            const uint32_t before = quadScratch_.VertexCount();
            quadScratch_.AddTriangles(vertices_, source.indices, styles_[item]);
            KeptItem& span = itemScratch_[item];
            span.firstVertex = before;
            // Too many vertices for one batch: its triangles were copied one by one, so its
            // vertices have no one range to update.
            span.updatable = quadScratch_.VertexCount() - before == source.vertices.size();
            ++item;
        }
        if (kept.id == 0) kept.id = ResourceKey::NextId();
        device.UploadQuadBatch(kept.id, quadScratch_, ++kept.revision);
    }
    std::swap(kept.snapshot, snapshot);
    std::swap(kept.items, itemScratch_);
    device.DrawQuadBatch(kept.id);
}

// --- GPU cache ----------------------------------------------------------------------------------

void SceneRenderer::ReleaseDead(RenderDevice& device) {
    std::erase_if(meshes_, [&](const auto& entry) {
        if (!entry.second.owner.expired()) return false;
        device.ReleaseMesh(entry.first);
        return true;
    });
    std::erase_if(textures_, [&](const auto& entry) {
        if (!entry.second.owner.expired()) return false;
        device.ReleaseTexture(entry.first);
        ++textureReleases_;
        return true;
    });
    std::erase_if(atlases_, [&](const auto& entry) {
        if (!entry.second.owner.expired()) return false;
        device.ReleaseTexture(entry.second.id);
        return true;
    });
}

MeshId SceneRenderer::EnsureMesh(const std::shared_ptr<const Mesh>& mesh, RenderDevice& device) {
    const MeshId id = mesh->Id();
    auto [it, fresh] = meshes_.try_emplace(id);
    if (fresh || it->second.revision != mesh->Revision()) {
        device.UploadMesh(id, ToMeshData(*mesh), mesh->Revision());
        it->second = {mesh, mesh->Revision()};
    }
    return id;
}

TextureId SceneRenderer::EnsureTexture(const std::shared_ptr<const Texture>& texture,
                                       const TextureOptions& options, RenderDevice& device) {
    if (!texture) return 0;
    const TextureId id = texture->key.Id();
    // A texture with nothing to show draws as plain white; it takes no entry, so that asking
    // for it every frame allocates nothing. A painted texture is painted when it is first drawn.
    if (!texture->renderTarget && !texture->IsValid()) {
        // A GPU-only texture whose pixels were freed after their upload draws its copy.
        if (auto kept = textures_.find(id); texture->gpuOnly && kept != textures_.end() &&
                                            kept->second.revision == texture->key.Revision())
            return id;
    }
    if (!texture->renderTarget && !texture->Paint()) {
        if (auto gone = textures_.find(id); gone != textures_.end()) {
            device.ReleaseTexture(id);
            textures_.erase(gone);
            ++textureReleases_;
        }
        return 0;
    }
    auto [it, fresh] = textures_.try_emplace(id);
    CachedTexture& c = it->second;
    if (texture->renderTarget) {
        const int w = std::max(1, texture->width), h = std::max(1, texture->height);
        if (fresh || c.width != w || c.height != h) {
            device.CreateRenderTarget(id, w, h);
            c = {texture, 0, w, h};
        }
        return id;
    }
    if (fresh || c.revision != texture->key.Revision()) {
        device.UploadTexture(id, texture->width, texture->height, texture->rgba.data(),
                             texture->key.Revision(), options);
        c = {texture, texture->key.Revision(), texture->width, texture->height};
        // The GPU has the pixels now. The texture's owner made it to be changed (a texture is
        // shared as const only to its readers), so freeing its pixels here is its owner's wish.
        if (texture->gpuOnly) std::vector<uint8_t>().swap(const_cast<Texture&>(*texture).rgba);
    }
    return id;
}

TextureId SceneRenderer::EnsureAtlas(const std::shared_ptr<const Font>& font,
                                     RenderDevice& device) {
    auto it = atlases_.find(font.get());
    // A font made where a released one lived is another font.
    if (it != atlases_.end() && it->second.owner.expired()) {
        device.ReleaseTexture(it->second.id);
        atlases_.erase(it);
        it = atlases_.end();
    }
    if (it == atlases_.end())
        it = atlases_.emplace(font.get(), CachedAtlas{font, ResourceKey::NextId(), 0, false}).first;
    CachedAtlas& a = it->second;
    if (font->AtlasHeight() > 0 && (!a.uploaded || a.version != font->AtlasVersion())) {
        device.UploadDistanceField(a.id, Font::kAtlasWidth, font->AtlasHeight(),
                                   font->AtlasPixels().data(), font->AtlasVersion());
        a.version = font->AtlasVersion();
        a.uploaded = true;
    }
    return a.id;
}

MaterialParams SceneRenderer::ToParams(const Material* material, RenderDevice& device) {
    MaterialParams p;
    if (material == nullptr) return p;
    p.color = material->color;
    p.lit = material->shader == Material::Shader::Lit;
    p.emission = material->EmissionEnabled();
    p.emissionColor = material->emissionColor;
    p.transparent = material->IsTransparent() || material->color.a < 1.0f;
    p.texture = EnsureTexture(material->mainTexture, kMeshTexture, device);
    return p;
}

MeshData SceneRenderer::ToMeshData(const Mesh& source) {
    std::optional<Mesh> holder;
    const Mesh* mesh = &MeshBatcher::WithNormals(source, holder);
    MeshData out;
    out.vertices.reserve(mesh->VertexCount());
    for (size_t i = 0; i < mesh->VertexCount(); ++i)
        out.vertices.push_back(MeshBatcher::LocalVertex(*mesh, i));
    out.indices.reserve(mesh->IndexCount());
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        const std::vector<uint32_t>& tris = mesh->Triangles(s);
        const auto first = static_cast<uint32_t>(out.indices.size());
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            out.indices.push_back(tris[t]);
            out.indices.push_back(tris[t + 2]);
            out.indices.push_back(tris[t + 1]);
        }
        out.subMeshes.push_back({first, static_cast<uint32_t>(out.indices.size()) - first});
    }
    return out;
}

}  // namespace engine::gl
