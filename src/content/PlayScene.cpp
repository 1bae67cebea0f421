#include "content/PlayScene.h"

#include "base/ScreenManager.h"
#include "content/Layers.h"
#include "content/ModalTemplates.h"
#include "content/PlayHud.h"
#include "content/SceneKit.h"
#include "content/Shop.h"
#include "content/Templates.h"
#include "engine/canvas/SafeAreaPanel.h"
#include "lockkey/BoxCreator.h"
#include "lockkey/KeyCreator.h"
#include "lockkey/LockCreator.h"
#include "play/PlayShopSceneDirector.h"
#include "play/StageCreator.h"

namespace content {

void RegisterPlayScene(engine::Engine& e) {
    RegisterLockKeyTemplates(e);
    RegisterShopTemplates(e);
    RegisterModalTemplates(e);
    e.RegisterScene(kPlaySceneName, [](engine::Engine& engine) {
        DefineLayers(engine);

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
        // indicator; the 3D view behind them fills the whole screen.
        engine::SceneObject& safeArea = engine.CreateObject("SafeArea", &root.Owner());
        safeArea.SetLayer(root.Owner().Layer());
        safeArea.AddComponent<engine::RectTransform>().Stretch();
        safeArea.AddComponent<engine::SafeAreaPanel>();
        HudParts hud;
        BuildPlayHud(engine, safeArea, hud);
        // Modals open above the HUD, in their own field of the root canvas.
        engine::SceneObject& modalField = engine.CreateObject("ModalField", &safeArea);
        modalField.SetTag("ModalFiled");
        modalField.AddComponent<engine::RectTransform>().Stretch();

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
        if (hud.breakButton != nullptr)
            hud.breakButton->onClick.Bind(director, &PlayShopSceneDirector::OnClickForceClear);
        directorObject.SetActive(true);
    });
}

}  // namespace content
