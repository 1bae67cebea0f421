#include "content/benches/TreasureBench.h"

#include <memory>
#include <string>

#include "content/kit/Kit.h"
#include "content/kit/Layers.h"
#include "content/shop/Shop.h"
#include "content/shop/Treasures.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshBuilder.h"
#include "engine/tween/TweenSystem.h"
#include "progress/TreasureNames.h"
#include "util/BehaviourExtensions.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec3;

// The effect camera looks along +z at the world's origin, where the reveal happens, in the
// shop's warm light; it draws after the shop's camera, which does not draw the effect layer, and
// clears only depth. Behind the treasure, the darkening fades in over the shop.
constexpr float kEffectViewHalfHeight = 2.4f;
constexpr Vec3 kEffectCameraPosition{0, 0, -10};
constexpr float kBackgroundDepth = 4;
constexpr float kBackgroundSize = 40;
constexpr Color kDarkening{0.06f, 0.04f, 0.07f, 0.62f};
constexpr Color kGlow = Color::Rgb8(0xFF, 0xD9, 0x8A);
constexpr float kGlowRadius = 1.1f;

engine::ParticleSystem& AddBurst(engine::SceneObject& parent) {
    engine::SceneObject& o = parent.GetEngine().CreateObject("TreasureBurst", &parent);
    o.SetLayer(kEffectLayer);
    o.GetNode().SetLocalPosition({0, 0, -1});
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.main.duration = 0.6f;
    p.main.looping = false;
    p.main.playOnCreate = false;
    p.main.startLifetime = {0.7f, 1.2f};
    p.main.startSpeed = {2.2f, 4.0f};
    p.main.startSize = {0.09f, 0.16f};
    p.main.startColor = Color::Rgb8(0xFF, 0xE0, 0x6A);
    p.main.randomStartColor = true;
    p.main.startColorMax = Color::Rgb8(0xFF, 0xFF, 0xFF);
    p.main.gravityModifier = 0.5f;
    p.main.simulationSpace = engine::SimulationSpace::World;
    p.emission.rateOverTime = 0;
    p.emission.bursts.push_back({.time = 0, .minCount = 40, .maxCount = 50});
    p.shape.shape = engine::ParticleShape::Sphere;
    p.shape.radius = 0.3f;
    p.colorOverLifetime.enabled = true;
    p.colorOverLifetime.color =
        engine::Gradient({{0, Color::White()}, {1, Color::White()}}, {{0, 1}, {0.6f, 1}, {1, 0}});
    return p;
}

}  // namespace

void TreasureBenchDirector::OnStart() {
    if (TreasureContainerController* container = _mContainer.Get())
        container->delegateDidShow += [this] { ++_mShownCount; };
    RevealNext();
}

void TreasureBenchDirector::RevealNext() {
    TreasureContainerController* container = _mContainer.Get();
    engine::Camera* camera = _mEffectCamera.Get();
    if (container == nullptr || camera == nullptr) return;
    engine::Engine& e = GetEngine();

    // The stage as it was before the last show.
    if (engine::SceneObject* old = container->TreasureObject()) e.Destroy(*old);
    if (engine::SceneObject* holder = container->_mTreasureContainerObject.Get()) {
        engine::TweenSystem& tweens = engine::TweenSystem::Of(*container);
        tweens.Kill(*holder);
        tweens.Kill(*container);
        holder->GetNode().SetLocalPosition({});
        holder->GetNode().SetLocalRotation(engine::Quat::Identity());
        holder->GetNode().SetLocalScale(Vec3::One());
    }
    if (engine::Renderer* bg = container->_mBgRenderer.Get()) {
        auto material = bg->GetMaterial();
        material->color = material->color.WithAlpha(0);
    }

    const auto& all = TreasureNames::kAll;
    _mCurrent =
        options.treasure ? *options.treasure : all[static_cast<size_t>(_mNext++) % all.size()];
    const engine::SceneObject* treasure = e.LoadTemplate(TreasurePath(_mCurrent));
    if (treasure == nullptr) return;
    container->SetTreasure(*treasure, *camera);
    container->Show();
    if (!options.treasure)
        BehaviourExtensions::CallAfter(*this, options.holdSeconds, [this] { RevealNext(); });
}

void RegisterTreasureBenchScene(engine::Engine& engine, TreasureBenchOptions options) {
    RegisterShopTemplates(engine);
    RegisterTreasureTemplates(engine);
    engine.RegisterScene(kTreasureBenchScene, [options](engine::Engine& e) {
        DefineLayers(e);
        ShopParts shop;
        BuildShop(e, shop);
        shop.sideCamera->SetEnabled(false);
        shop.mainCamera->cullingMask &= ~engine::LayerBit(kEffectLayer);

        engine::SceneObject& cameraObject = e.CreateObject("EffectCamera");
        cameraObject.GetNode().SetPosition(kEffectCameraPosition);
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = kEffectViewHalfHeight;
        camera.depth = 2;
        camera.clearFlags = engine::Camera::ClearFlags::Depth;
        camera.cullingMask = engine::LayerBit(kEffectLayer);
        camera.nearClipPlane = 0.1f;
        camera.farClipPlane = 30;

        engine::SceneObject& stage = e.CreateObject("TreasureStage");
        stage.SetLayer(kEffectLayer);
        Kit kit(e, stage);
        // The darkening: an unlit see-through sheet over the whole view, behind the treasure;
        // its material's alpha is what the reveal fades in.
        auto darkening = NewUnlit(kDarkening, "TreasureBackground");
        darkening->renderMode = engine::Material::RenderMode::Transparent;
        engine::SceneObject& bg =
            kit.Mesh("Background", engine::MeshBuilder::Quad(kBackgroundSize, kBackgroundSize),
                     darkening)
                .At(0, 0, kBackgroundDepth);
        // A warm glow behind the treasure, in rings that fade outwards.
        for (int i = 0; i < 3; ++i) {
            const float f = static_cast<float>(i);
            auto glow = NewUnlit(kGlow.WithAlpha(0.16f - 0.04f * f), "TreasureGlow");
            glow->renderMode = engine::Material::RenderMode::Transparent;
            kit.Mesh("Glow" + std::to_string(i + 1),
                     shapes::Cylinder(kGlowRadius * (1 + 0.35f * f), 0.01f, 40,
                                      engine::MeshBuilder::Axis::Z),
                     glow)
                .At(0, 0.1f, kBackgroundDepth - 0.5f - 0.1f * f);
        }
        engine::SceneObject& holder = kit.Empty("TreasureContainer");
        AddBurst(stage);

        engine::SceneObject& director = e.CreateObject("TreasureBenchDirector");
        director.SetActive(false);  // bind its fields before its creation step runs
        auto& container = director.AddComponent<TreasureContainerController>();
        container._mBgRenderer = bg.GetComponent<engine::Renderer>();
        container._mParticleSystem =
            stage.GetNode().Find("TreasureBurst")->Owner().GetComponent<engine::ParticleSystem>();
        container._mTreasureContainerObject = &holder;
        auto& bench = director.AddComponent<TreasureBenchDirector>();
        bench.options = options;
        bench._mContainer = &container;
        bench._mEffectCamera = &camera;
        director.SetActive(true);
    });
}

}  // namespace content
