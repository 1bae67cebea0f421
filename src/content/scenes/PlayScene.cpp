#include "content/scenes/PlayScene.h"

#include "ads/AdManager.h"
#include "base/ScreenManager.h"
#include "content/kit/Layers.h"
#include "content/kit/SceneKit.h"
#include "content/lockkey/Templates.h"
#include "content/scenes/SkinIconStudio.h"
#include "content/scenes/Sound.h"
#include "content/shop/Shop.h"
#include "content/ui/ModalTemplates.h"
#include "content/ui/PlayHud.h"
#include "content/ui/SideViewFrame.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/canvas/SafeAreaPanel.h"
#include "lockkey/BoxCreator.h"
#include "lockkey/KeyCreator.h"
#include "lockkey/LockCreator.h"
#include "play/PlayShopSceneDirector.h"
#include "play/StageCreator.h"

namespace content {
namespace {

// The clear burst: confetti thrown up from both lower corners of the shop view, in front of the
// main camera, leaning out so that it falls down both sides of the clear card.
std::vector<engine::Handle<engine::ParticleSystem>> AddClearBursts(engine::Camera& camera) {
    std::vector<engine::Handle<engine::ParticleSystem>> bursts;
    for (float side : {-1.0f, 1.0f}) {
        engine::SceneObject& o = camera.GetEngine().CreateObject(
            side < 0 ? "ClearBurstLeft" : "ClearBurstRight", &camera.Owner());
        o.GetNode().SetLocalPosition({0.55f * side, -1.2f, 3.2f});
        auto& p = o.AddComponent<engine::ParticleSystem>();
        p.main.duration = 1.0f;
        p.main.looping = false;
        p.main.playOnCreate = false;
        p.main.startLifetime = {1.6f, 2.3f};
        p.main.startSpeed = {3.8f, 5.2f};
        p.main.startSize = {0.05f, 0.09f};
        p.main.startColor = engine::Color::Rgb8(0xE8, 0xB0, 0x3A);
        p.main.randomStartColor = true;
        p.main.startColorMax = engine::Color::Rgb8(0x4F, 0x9D, 0xE0);
        p.main.gravityModifier = 0.55f;
        p.main.simulationSpace = engine::SimulationSpace::World;
        p.emission.rateOverTime = 0;
        p.emission.bursts.push_back({.time = 0, .minCount = 40, .maxCount = 50});
        p.emission.bursts.push_back({.time = 0.25f, .minCount = 20, .maxCount = 26});
        p.shape.shape = engine::ParticleShape::Cone;
        p.shape.angle = 18;
        p.shape.radius = 0.05f;
        p.shape.rotation = {0, 0, -20 * side};  // up, leaning out past the clear card
        bursts.emplace_back(&p);
    }
    return bursts;
}

}  // namespace

void RegisterPlayScene(engine::Engine& e) {
    RegisterLockKeyTemplates(e);
    RegisterShopTemplates(e);
    RegisterModalTemplates(e);
    RegisterSkinIconSprites(e);
    e.RegisterScene(kPlaySceneName, [](engine::Engine& engine) {
        DefineLayers(engine);
        AddSound(engine);

        ShopParts shop;
        BuildShop(engine, shop);
        engine::Canvas& root = AddRootCanvas(engine);
        root.worldCamera = shop.mainCamera;
        if (Quillon::ScreenManager::I() == nullptr)
            AddScreenManager(engine, *shop.mainCamera, root);

        // The creators the director finds by type.
        engine::SceneObject& creators = engine.CreateObject("Creators");
        creators.AddComponent<StageCreator>();
        creators.AddComponent<BoxCreator>();
        FillKeyCreator(creators.AddComponent<KeyCreator>());
        FillLockCreator(creators.AddComponent<LockCreator>());
        AddModalTemplateManager(engine, &creators);

        // The HUD and the modals lie in the screen's safe area, clear of a notch or a home
        // indicator, and above the banner's band whenever a banner can show; the 3D view behind
        // them fills the whole screen.
        AddSideViewFrame(root.Owner(), *shop.sideCamera);
        engine::SceneObject& safeArea = engine.CreateObject("SafeArea", &root.Owner());
        safeArea.SetLayer(root.Owner().Layer());
        safeArea.AddComponent<engine::RectTransform>().Stretch();
        safeArea.AddComponent<engine::SafeAreaPanel>().bottomBand =
            &PaxLib::AdManager::BannerBandPixels;
        HudParts hud;
        BuildPlayHud(engine, safeArea, hud);
        // Modals open above the HUD, in their own field of the root canvas.
        engine::SceneObject& modalField = engine.CreateObject("ModalField", &safeArea);
        modalField.SetTag("ModalFiled");
        modalField.AddComponent<engine::RectTransform>().Stretch();
        // The trap panel pops up over the clear card: it comes after the modal field, in the
        // same safe area.
        BuildTrapPanel(safeArea, hud);

        engine::SceneObject& directorObject = engine.CreateObject("PlayShopSceneDirector");
        directorObject.SetActive(false);  // bind the scene's references before its creation
        AddControllerCanvas(engine, directorObject);
        auto& director = directorObject.AddComponent<PlayShopSceneDirector>();
        director._mKeyPositionTransform = shop.keyPosition;
        director._mLockPositionTransform = shop.lockPosition;
        director._mSideCamera = shop.sideCamera;
        director._mPlayUiContainer = hud.playUiContainer;
        director._mGuideVerticalController = hud.guideVertical;
        director._mGuideHorizontalController = hud.guideHorizontal;
        director._mBtnBreakObject = hud.breakButtonObject;
        director._mOrderPopupTextController = hud.orderBubble;
        director._mTrapModal = hud.trapModal;
        director._mClearParticles = AddClearBursts(*shop.mainCamera);
        if (hud.breakButton != nullptr)
            hud.breakButton->onClick.Bind(director, &PlayShopSceneDirector::OnClickForceClear);
        directorObject.SetActive(true);
    });
}

}  // namespace content
