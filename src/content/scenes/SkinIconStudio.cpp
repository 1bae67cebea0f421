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
#include "engine/device/Screen.h"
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

// The sprite of one cell; `index` counts from the top left, row by row.
std::shared_ptr<const engine::Sprite> CellSprite(const std::shared_ptr<engine::Texture>& atlas,
                                                 size_t index, const std::string& name) {
    const int col = static_cast<int>(index) % SkinIconStudio::kColumns;
    const int row = static_cast<int>(index) / SkinIconStudio::kColumns;
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->texture = atlas;
    const float cell = SkinIconStudio::kCell;
    s->rect = {static_cast<float>(col) * cell,
               static_cast<float>(atlas->height) - static_cast<float>(row + 1) * cell, cell, cell};
    s->pixelsPerUnit = cell * 100 / SkinIconStudio::kNativeUnits;
    return s;
}

// Averages `factor` x `factor` blocks of a picture (rows from the top) into one cell of the
// atlas, weighting colours by their coverage so that edges do not darken. A gutter of
// SkinIconStudio::kGutter pixels round the cell stays clear, so that a tile drawn filtered never
// picks up the edge of the picture next to it in the atlas (a shop look fills its picture to the
// edges, and showed as a faint line along the tile below it).
void DownsampleInto(const engine::Texture& picture, int factor, engine::Texture& atlas,
                    size_t index) {
    const int cell = SkinIconStudio::kCell;
    const int x0 = static_cast<int>(index) % SkinIconStudio::kColumns * cell;
    const int y0 = static_cast<int>(index) / SkinIconStudio::kColumns * cell;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const int px = std::min(picture.width - 1, x * factor + dx);
                    const int py = std::min(picture.height - 1, y * factor + dy);
                    const uint8_t* p =
                        &picture
                             .rgba[(static_cast<size_t>(py) * static_cast<size_t>(picture.width) +
                                    static_cast<size_t>(px)) *
                                   4];
                    const float pa = p[3] / 255.0f;
                    r += p[0] * pa, g += p[1] * pa, b += p[2] * pa, a += pa;
                }
            uint8_t* out =
                &atlas.rgba[(static_cast<size_t>(y0 + y) * static_cast<size_t>(atlas.width) +
                             static_cast<size_t>(x0 + x)) *
                            4];
            const float n = static_cast<float>(factor * factor);
            constexpr int gutter = SkinIconStudio::kGutter;
            const bool border =
                x < gutter || y < gutter || x >= cell - gutter || y >= cell - gutter;
            if (a <= 0 || border) {
                out[0] = out[1] = out[2] = 255;
                out[3] = 0;
                continue;
            }
            out[0] = static_cast<uint8_t>(std::clamp(r / a, 0.0f, 255.0f));
            out[1] = static_cast<uint8_t>(std::clamp(g / a, 0.0f, 255.0f));
            out[2] = static_cast<uint8_t>(std::clamp(b / a, 0.0f, 255.0f));
            out[3] = static_cast<uint8_t>(std::clamp(a / n * 255.0f + 0.5f, 0.0f, 255.0f));
        }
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
    // Its size only: the pixels are made when the first picture is taken, so that a host that
    // cannot draw never holds them.
    atlas_ = std::make_shared<engine::Texture>();
    atlas_->width = kColumns * kCell;
    atlas_->height = rows * kCell;
    atlas_->name = "SkinIcons";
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
    engine::Handle<engine::Camera> camera;
    engine::Handle<OwnerController> owner;
    // Each picture is `shot` pixels square, `factor` times the cell, in the lower left of a
    // screen of this size.
    int factor = 1;
    int shot = 1;
    int screenWidth = 0, screenHeight = 0;
};

void SkinIconStudio::OpenSet() {
    engine::Engine& e = engine_;
    if (e.LayerToName(kLayer).empty()) e.SetLayerName(kLayer, "IconStudio");
    set_ = std::make_unique<Set>();
    Set& set = *set_;
    set.screenWidth = engine::Screen::Width();
    set.screenHeight = engine::Screen::Height();
    const int screen = std::min(set.screenWidth, set.screenHeight);
    set.factor = screen >= kCell * 2 ? 2 : 1;
    set.shot = std::min(kCell * set.factor, std::max(1, screen));

    engine::SceneObject& studio = e.CreateObject("IconStudio");
    studio.GetNode().SetPosition(kStudioOrigin);
    set.studio = &studio;
    engine::SceneObject& cameraObject = e.CreateObject("IconCamera", &studio);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.cullingMask = 1u << kLayer;
    camera.clearFlags = engine::Camera::ClearFlags::Color;
    camera.backgroundColor = engine::Color::Clear();
    camera.rect = {0, 0, static_cast<float>(set.shot) / static_cast<float>(set.screenWidth),
                   static_cast<float>(set.shot) / static_cast<float>(set.screenHeight)};
    camera.SetAspect(1);
    camera.depth = -100;
    set.camera = &camera;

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

    auto shoot = [&] {
        const std::optional<engine::Texture> picture = engine::CameraCapture::Capture(
            {&camera}, {0, 0, static_cast<float>(set.shot), static_cast<float>(set.shot)}, true);
        if (!picture || !picture->IsValid()) return;
        DownsampleInto(*picture, std::max(1, picture->width / kCell), *atlas_, index);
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
    if (rendered_ || !engine::CameraCapture::Available()) return false;
    // A studio lost with the scene it stood in is set up again, and so is one framed for a
    // screen of another size.
    if (set_ && (!set_->studio || !set_->camera || !set_->owner ||
                 set_->screenWidth != engine::Screen::Width() ||
                 set_->screenHeight != engine::Screen::Height()))
        CloseSet();
    if (!set_) OpenSet();
    if (!atlas_->IsValid())
        atlas_->rgba.assign(
            static_cast<size_t>(atlas_->width) * static_cast<size_t>(atlas_->height) * 4, 0);
    if (next_ < pictured_.size()) {
        set_->studio->SetActive(true);
        Photograph(pictured_[next_], next_);
        set_->studio->SetActive(false);
        ++next_;
    }
    if (next_ < pictured_.size()) return true;
    engine::LogLine() << "SkinIconStudio: " << next_ << " pictures at " << kCell << " px ("
                      << set_->factor << "x supersampled)";
    CloseSet();
    rendered_ = true;
    // Once the GPU has the atlas, its ten megabytes leave the CPU: only the GPU reads them.
    atlas_->gpuOnly = true;
    atlas_->key.Touch();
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
