#include "content/scenes/SkinIconStudio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/characters/CharacterKit.h"
#include "content/characters/Owner.h"
#include "content/kit/Kit.h"
#include "content/lockkey/Templates.h"
#include "content/shop/ShopAppearances.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraCapture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "lockkey/KeyPartController.h"
#include "lockkey/LockController.h"
#include "progress/SkinData.h"
#include "progress/SkinDataReader.h"
#include "shop/OwnerController.h"
#include "shop/ShopController.h"
#include "ui/SpriteResources.h"
#include "util/SceneObjectExtensions.h"

namespace content {
namespace {

using engine::Bounds;
using engine::Vec3;

// Where the studio stands: far below the shop, out of every scene camera's way.
constexpr Vec3 kStudioOrigin{0, -400, 0};

// Shop looks always show their picture once owned; other skins with a colour are swatches.
bool HasPicture(const SkinData& s) {
    return s.UnlockType == kSkinUnlockType::Reward || !s.UseColor;
}

// The world bounds of every active renderer under `root`.
std::optional<Bounds> RendererBounds(engine::SceneObject& root) {
    std::optional<Bounds> out;
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>(false)) {
        if (!r->HasGeometry()) continue;
        const Bounds b = r->Bounds();
        if (out)
            out->Encapsulate(b);
        else
            out = b;
    }
    return out;
}

// Turns the camera to `euler` and frames `b` orthographically, with a margin around it.
void FrameOrthographic(engine::Camera& camera, const Bounds& b, Vec3 euler, float margin) {
    engine::Node& node = camera.GetNode();
    node.SetEulerAngles(euler);
    const Vec3 right = node.Right(), up = node.Up(), forward = node.Forward();
    float r0 = 1e9f, r1 = -1e9f, u0 = 1e9f, u1 = -1e9f, f0 = 1e9f, f1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = b.center + Vec3{(i & 1) ? b.extents.x : -b.extents.x,
                                            (i & 2) ? b.extents.y : -b.extents.y,
                                            (i & 4) ? b.extents.z : -b.extents.z};
        const Vec3 d = corner - b.center;
        const float r = Vec3::Dot(d, right), u = Vec3::Dot(d, up), f = Vec3::Dot(d, forward);
        r0 = std::min(r0, r), r1 = std::max(r1, r);
        u0 = std::min(u0, u), u1 = std::max(u1, u);
        f0 = std::min(f0, f), f1 = std::max(f1, f);
    }
    const Vec3 centre = b.center + right * ((r0 + r1) / 2) + up * ((u0 + u1) / 2);
    camera.orthographic = true;
    camera.orthographicSize = std::max(r1 - r0, u1 - u0) / 2 * margin;
    node.SetPosition(centre - forward * (-f0 + 2));
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = (f1 - f0) + 4;
}

// One cell of the atlas in its pixels from the bottom left, `inset` pixels in from each side;
// `index` counts from the top left, row by row.
engine::Rect CellRect(const engine::Texture& atlas, size_t index, int inset) {
    const int col = static_cast<int>(index) % SkinIconStudio::kColumns;
    const int row = static_cast<int>(index) / SkinIconStudio::kColumns;
    const int cell = SkinIconStudio::kCell;
    return {static_cast<float>(col * cell + inset),
            static_cast<float>(atlas.height - (row + 1) * cell + inset),
            static_cast<float>(cell - 2 * inset), static_cast<float>(cell - 2 * inset)};
}

// The sprite of one cell; `index` counts from the top left, row by row.
std::shared_ptr<const engine::Sprite> CellSprite(
    const std::shared_ptr<engine::RenderTexture>& atlas, size_t index, const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->texture = atlas;
    s->rect = CellRect(*atlas, index, 0);
    s->pixelsPerUnit = SkinIconStudio::kCell * 100 / SkinIconStudio::kNativeUnits;
    return s;
}

void ShowOnly(std::vector<engine::Handle<engine::SceneObject>>& objects, int id) {
    for (size_t i = 0; i < objects.size(); ++i)
        if (auto* o = objects[i].Get()) o->SetActive(static_cast<int>(i) + 1 == id);
}

// The picture of a key skin: the key as the player holds it, its bow in the skin and a short
// blade of kPicturedParts cuts closed by its tip, all in the skin's metal (as the key set-up
// dresses it). Only renderers: nothing of it moves, collides or counts as the key.
constexpr int kPicturedParts = 3;
// The key's pose before the camera, and the light of its picture: travelling down and to the
// right, so that it falls from the upper left.
constexpr Vec3 kKeyPose{30, -25, 30};
constexpr Vec3 kKeyLightAngles{35, 55, 0};
constexpr float kKeyLightIntensity = 0.9f;
constexpr engine::Color kKeyAmbient{0.3f, 0.3f, 0.3f, 1};
constexpr std::array<int, kPicturedParts> kPicturedCuts{2, 1, 3};

engine::SceneObject* BuildPicturedKey(engine::Engine& e, int skinId) {
    const engine::SceneObject* source = e.LoadTemplate(kKeyTemplatePaths[0]);
    const engine::SceneObject* partSource = e.LoadTemplate(kKeyPartPath);
    if (source == nullptr || partSource == nullptr) return nullptr;
    engine::InstantiateOptions options;
    options.skipComponent = [](const engine::Component& c) {
        return dynamic_cast<const engine::MeshRenderer*>(&c) == nullptr;
    };
    engine::SceneObject& key = e.Instantiate(*source, options);
    const std::string wanted = "Skin" + std::to_string(skinId);
    std::shared_ptr<engine::Material> metal;
    for (engine::Node* child : key.GetNode().Children()) {
        engine::SceneObject& o = child->Owner();
        if (o.Name().rfind("Skin", 0) == 0) {
            o.SetActive(o.Name() == wanted);
            if (o.Name() == wanted)
                if (auto* r = o.GetComponent<engine::Renderer>()) metal = r->SharedMaterial();
        } else if (o.Name() == "KeyChainHandle") {
            o.SetActive(false);
        }
    }
    auto dress = [&metal](engine::SceneObject* o) {
        if (o == nullptr || !metal) return;
        if (auto* r = o->GetComponent<engine::Renderer>()) r->SetSharedMaterial(metal);
    };
    const engine::Node* start = key.GetNode().Find("KeyPartStartPosition");
    engine::Node* edge = key.GetNode().Find("Edge");
    if (start == nullptr || edge == nullptr) return &key;
    const Vec3 s = start->LocalPosition();
    constexpr float d = LockController::kPinSpacing;
    for (int i = 0; i < kPicturedParts; ++i) {
        engine::SceneObject& part = e.Instantiate(*partSource, options);
        part.SetParent(&key, false);
        part.GetNode().SetLocalPosition({s.x + (static_cast<float>(i) + 0.5f) * d, s.y, s.z});
        part.GetNode().SetLocalEulerAngles(edge->LocalEulerAngles());
        part.GetNode().SetLocalScale(edge->LocalScale());
        dress(&part);
        if (engine::Node* cut = part.GetNode().Find("Cut")) {
            dress(&cut->Owner());
            SceneObjectExtensions::AddLocalPositionZ(
                cut->Owner(), static_cast<float>(kPicturedCuts[static_cast<size_t>(i)]) *
                                  KeyPartController::kDepthStep);
        }
    }
    // The tip's pivot stands half a part beyond the last part, as set-up places it.
    edge->SetLocalPosition(
        {s.x + (kPicturedParts + 0.5f) * d, edge->LocalPosition().y, edge->LocalPosition().z});
    dress(&edge->Owner());
    return &key;
}

}  // namespace

SkinIconStudio::SkinIconStudio(engine::Engine& e) : engine_(e) {
    const auto all = SkinDataReader::GetAllData();
    for (kSkinType type : SkinData::sortSkinType)
        if (auto it = all.find(type); it != all.end())
            for (const SkinData& s : it->second)
                if (HasPicture(s)) pictured_.push_back(s);
    const int rows = std::max(1, static_cast<int>((pictured_.size() + kColumns - 1) / kColumns));
    // A render target: only a host that can draw ever makes it, on the GPU, and no picture of
    // it is ever on the CPU.
    atlas_ = std::make_shared<engine::RenderTexture>(kColumns * kCell, rows * kCell);
    atlas_->name = "SkinIcons";
    atlas_->mipmapped = true;
    for (size_t i = 0; i < pictured_.size(); ++i) {
        const std::string path = pictured_[i].GetIconPath();
        cells_.emplace(path, CellSprite(atlas_, i, path));
    }
}

SkinIconStudio::~SkinIconStudio() = default;

std::shared_ptr<const engine::Sprite> SkinIconStudio::Sprite(std::string_view path) const {
    const auto it = cells_.find(path);
    return it != cells_.end() ? it->second : nullptr;
}

struct SkinIconStudio::Set {
    engine::Handle<engine::SceneObject> studio;
    // Draws each picture into its cell; clears the whole atlas before the first.
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::Camera> clear;
    engine::Handle<OwnerController> owner;
};

void SkinIconStudio::OpenSet() {
    engine::Engine& e = engine_;
    if (e.LayerToName(kLayer).empty()) e.SetLayerName(kLayer, "IconStudio");
    set_ = std::make_unique<Set>();
    Set& set = *set_;

    engine::SceneObject& studio = e.CreateObject("IconStudio");
    studio.GetNode().SetPosition(kStudioOrigin);
    set.studio = &studio;
    engine::SceneObject& cameraObject = e.CreateObject("IconCamera", &studio);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.cullingMask = 1u << kLayer;
    camera.clearFlags = engine::Camera::ClearFlags::Color;
    camera.backgroundColor = engine::Color::Clear();
    camera.targetTexture = atlas_;
    camera.supersampling = kSupersampling;
    camera.SetAspect(1);
    camera.depth = -100;
    set.camera = &camera;
    // Clear white, as the cells' own clear pixels come out, so that filtering at a cell's edge
    // fades its picture out instead of darkening it.
    auto& clear = e.CreateObject("IconAtlasClear", &studio).AddComponent<engine::Camera>();
    clear.cullingMask = 0;
    clear.clearFlags = engine::Camera::ClearFlags::Color;
    clear.backgroundColor = engine::Color(1, 1, 1, 0);
    clear.targetTexture = atlas_;
    clear.depth = -101;
    set.clear = &clear;

    Kit kit(e, studio);
    kit.SetLayer(kLayer);
    OwnerController& owner = BuildOwner(kit, {0, 0, 0}, 0);
    SceneObjectExtensions::SetLayerRecursively(owner.Owner(), kLayer);
    set.owner = &owner;
    // Off between pictures: nothing of it updates, and no camera draws it in the frame.
    studio.SetActive(false);
}

void SkinIconStudio::CloseSet() {
    if (set_ && set_->studio) {
        set_->studio->SetActive(false);
        engine_.Destroy(*set_->studio);
    }
    set_.reset();
}

void SkinIconStudio::Photograph(const SkinData& skin, size_t index) {
    engine::Engine& e = engine_;
    Set& set = *set_;
    engine::SceneObject& studio = *set.studio;
    engine::Camera& camera = *set.camera;
    OwnerController& owner = *set.owner;
    const kSkinType type = skin.Type;
    const character::Build build = character::Regular();
    const Vec3 base = studio.GetNode().Position();
    const Vec3 head = base + Vec3{0, build.HeadY(), 0};

    // The picture is framed for the whole cell and drawn inside its gutter, which stays clear so
    // that a tile drawn filtered never picks up the edge of the picture next to it in the atlas
    // (a shop look fills its picture to the edges): the camera's view is cut down to the part of
    // the framing the gutter leaves, and its viewport is that part of the cell.
    auto shoot = [&] {
        constexpr float keep = static_cast<float>(kCell - 2 * kGutter) / kCell;
        if (camera.orthographic)
            camera.orthographicSize *= keep;
        else
            camera.fieldOfView =
                2 * std::atan(std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad) * keep) /
                engine::kDeg2Rad;
        const engine::Rect r = CellRect(*atlas_, index, kGutter);
        const float w = static_cast<float>(atlas_->width), h = static_cast<float>(atlas_->height);
        camera.rect = {r.x / w, r.y / h, r.width / w, r.height / h};
        std::vector<engine::Camera*> cameras;
        if (!atlasCleared_) cameras.push_back(set.clear.Get());
        cameras.push_back(&camera);
        if (engine::CameraCapture::Draw(cameras)) atlasCleared_ = true;
    };

    owner.Owner().SetActive(type != kSkinType::Shop_Appearance && type != kSkinType::Key);
    ShowOnly(owner.CapsObjects, type == kSkinType::Caps ? skin.Id : 0);
    ShowOnly(owner.TopsObjects, type == kSkinType::Tops ? skin.Id : 0);
    if (auto* face = owner.FaceRenderer.Get(); face != nullptr && !owner.BeardsMeshes.empty())
        face->SetSharedMesh(owner.BeardMesh(
            type == kSkinType::Beards ? std::clamp<size_t>(static_cast<size_t>(skin.Id - 1), 0,
                                                           owner.BeardsMeshes.size() - 1)
                                      : 0));
    switch (type) {
        case kSkinType::Caps: {
            Bounds b{head + Vec3{0, 0.06f, 0}, {0.24f, 0.2f, 0.24f}};
            if (auto* cap = owner.CapsObjects.size() >= static_cast<size_t>(skin.Id)
                                ? owner.CapsObjects[static_cast<size_t>(skin.Id - 1)].Get()
                                : nullptr)
                if (auto cb = RendererBounds(*cap)) b.Encapsulate(*cb);
            FrameOrthographic(camera, b, {12, 160, 0}, 1.08f);
            shoot();
            break;
        }
        case kSkinType::Beards:
            FrameOrthographic(camera, {head + Vec3{0, -0.07f, 0}, {0.25f, 0.27f, 0.22f}},
                              {6, 165, 0}, 1.05f);
            shoot();
            break;
        case kSkinType::Tops:
            FrameOrthographic(camera,
                              {base + Vec3{0, (build.torsoBottom + build.shoulderY) / 2 + 0.04f, 0},
                               {0.4f, 0.36f, 0.2f}},
                              {8, 165, 0}, 1.05f);
            shoot();
            break;
        case kSkinType::Shop_Appearance: {
            const engine::SceneObject* source =
                e.LoadTemplate(ShopController::AppearancePath(skin.Id));
            if (source == nullptr) break;
            engine::SceneObject& room = e.Instantiate(*source);
            room.SetParent(&studio, false);
            SceneObjectExtensions::SetLayerRecursively(room, kLayer);
            room.SetActive(true);
            camera.orthographic = false;
            camera.fieldOfView = 62;
            camera.nearClipPlane = 0.1f;
            camera.farClipPlane = 40;
            engine::Node& n = camera.GetNode();
            n.SetPosition(base + Vec3{2.2f, 3.0f, -2.6f});
            n.SetEulerAngles({24, -32, 0});
            shoot();
            room.SetActive(false);
            e.Destroy(room);
            break;
        }
        case kSkinType::Key: {
            engine::SceneObject* key = BuildPicturedKey(e, skin.Id);
            if (key == nullptr) break;
            key->SetParent(&studio, false);
            SceneObjectExtensions::SetLayerRecursively(*key, kLayer);
            // Laid diagonally, tip up to the right, its top edge and the side of its blade
            // turned towards the camera so that the cuts and the metal's thickness show.
            key->GetNode().SetLocalEulerAngles(kKeyPose);
            key->SetActive(true);
            // A flat face under the shop's light shades evenly and reads as a cut-out: the key
            // has a light of its own from the upper left, which the faces of the bow, the blade
            // and its edges each take differently. The shop's light is given back at once.
            engine::SceneObject& lamp = e.CreateObject("KeyLight", &studio);
            lamp.GetNode().SetEulerAngles(kKeyLightAngles);
            auto& light = lamp.AddComponent<engine::Light>();
            light.intensity = kKeyLightIntensity;
            auto& settings = e.GetService<engine::RenderSettings>();
            const engine::Handle<engine::Light> sun = settings.sun;
            const engine::Color ambient = settings.ambientLight;
            settings.sun = &light;
            settings.ambientLight = kKeyAmbient;
            if (auto b = RendererBounds(*key)) {
                FrameOrthographic(camera, *b, {0, 0, 0}, 1.08f);
                shoot();
            }
            settings.sun = sun;
            settings.ambientLight = ambient;
            e.Destroy(lamp);
            key->SetActive(false);
            e.Destroy(*key);
            break;
        }
        default:
            break;
    }
}

bool SkinIconStudio::RenderNext() {
    if (rendered_ || !engine::CameraCapture::CanDraw()) return false;
    // A studio lost with the scene it stood in is set up again.
    if (set_ && (!set_->studio || !set_->camera || !set_->clear || !set_->owner)) CloseSet();
    if (!set_) OpenSet();
    if (next_ < pictured_.size()) {
        set_->studio->SetActive(true);
        Photograph(pictured_[next_], next_);
        set_->studio->SetActive(false);
        ++next_;
    }
    if (next_ < pictured_.size()) return true;
    engine::LogLine() << "SkinIconStudio: " << next_ << " pictures at " << kCell << " px ("
                      << kSupersampling << "x supersampled)";
    CloseSet();
    rendered_ = true;
    return true;
}

bool SkinIconStudio::Render() {
    bool any = false;
    while (RenderNext()) any = true;
    return any;
}

void RegisterSkinIconSprites(engine::Engine& e) {
    PaxLib::SpriteResources::Of(e).RegisterFolder("SkinIcons/", [&e](std::string_view path) {
        SkinIconStudio& studio = SkinIconStudio::Of(e);
        studio.Render();
        return studio.Sprite(path);
    });
}

}  // namespace content
