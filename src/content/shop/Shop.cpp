#include "content/shop/Shop.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "content/characters/Customers.h"
#include "content/characters/Owner.h"
#include "content/kit/Kit.h"
#include "content/kit/SceneKit.h"
#include "content/kit/ShopPalette.h"
#include "content/lockkey/SideView.h"
#include "content/shop/ShopAppearances.h"
#include "content/shop/ShopLayout.h"
#include "content/shop/ShopRoom.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderSettings.h"
#include "shop/SideViewFraming.h"
#include "shop/paxlib/CameraAdjustFieldOfView.h"

namespace content {

namespace lay = shop_layout;
namespace pal = shop_palette;

namespace {

void AddLight(engine::Engine& e, ShopParts& out) {
    auto& settings = e.GetService<engine::RenderSettings>();
    settings.ambientLight = pal::kAmbient;
    engine::SceneObject& sun = e.CreateObject("WarmLight", out.root);
    // From above the camera's left shoulder, so faces turned to the camera are lit.
    sun.GetNode().SetEulerAngles({42, 35, 0});
    auto& light = sun.AddComponent<engine::Light>();
    light.color = pal::kSunlight;
    light.intensity = 0.95f;
    settings.sun = &light;
    out.light = &light;
}

void AddMainCamera(engine::Engine& e, ShopParts& out) {
    engine::Camera& camera = content::AddMainCamera(e);
    camera.fieldOfView = lay::kMainFieldOfView;
    camera.nearClipPlane = 0.2f;
    // The side view's stage lies 40 units below the floor.
    camera.farClipPlane = 30;
    camera.backgroundColor = pal::kBackdrop;
    camera.depth = 0;
    engine::SceneObject& o = camera.Owner();
    auto& places = o.AddComponent<PaxLib::CameraPositionController>();
    places._mLocalPositions = {lay::kPlayCameraPosition, lay::kTitleCameraPosition};
    places._mListLocalEulerAngles = {lay::kPlayCameraEuler, lay::kTitleCameraEuler};
    places.MoveImmediately(0);
    o.AddComponent<PaxLib::CameraAdjustFieldOfView>();
    out.mainCamera = &camera;
    out.cameraPlaces = &places;
}

void AddSideView(engine::Engine& e, ShopParts& out) {
    engine::SceneObject& stage = e.CreateObject("SideView");
    stage.GetNode().SetPosition(lay::kSideViewOrigin);
    const side_view::Anchors anchors = side_view::AddAnchors(e, &stage, {});
    side_view::AddWorkbench(e, stage, {});

    engine::SceneObject& o = e.CreateObject("SideCamera");
    auto& camera = o.AddComponent<engine::Camera>();
    camera.orthographic = true;
    // The panel keeps the shape it has on a 9:16 phone: on a taller screen it is the same share
    // of the width and a smaller share of the height, so the lock is drawn as large.
    camera.rect = lay::SideViewportFor(engine::Screen::Width(), engine::Screen::Height(),
                                       PaxLib::AdManager::BannerBandPixels());
    camera.depth = 1;
    camera.backgroundColor = pal::kSideViewBack;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 20;
    camera.fieldOfView = 30;
    o.GetNode().SetPosition(
        lay::kSideViewOrigin +
        engine::Vec3{(lay::kSideViewLeft + lay::kSideViewRight) / 2, lay::kSideViewCentreY, -6});
    // Wide enough for the whole lock and the key in play drawn fully back, on any screen shape.
    auto& framing = o.AddComponent<SideViewFraming>();
    framing.left = lay::kSideViewOrigin.x + lay::kSideViewLeft;
    framing.right = lay::kSideViewOrigin.x + lay::kSideViewRight;
    framing.halfHeight = lay::kSideViewHalfHeight;
    framing.keyAnchor = anchors.key;
    framing.lockAnchor = anchors.lock;
    const float aspect =
        (camera.rect.width * static_cast<float>(std::max(1, engine::Screen::Width()))) /
        (camera.rect.height * static_cast<float>(std::max(1, engine::Screen::Height())));
    camera.orthographicSize = SideViewFraming::OrthographicSizeFor(
        framing.left, framing.right, o.GetNode().Position().x, framing.halfHeight, aspect);
    out.sideCamera = &camera;
    out.sideCameraController = &o.AddComponent<SideCameraController>();
    out.sideView = &stage;
    out.lockPosition = anchors.lock;
    out.keyPosition = anchors.key;
}

}  // namespace

void RegisterShopTemplates(engine::Engine& e) {
    RegisterCustomerTemplates(e);
    RegisterShopAppearanceTemplates(e);
}

void BuildShop(engine::Engine& e, ShopParts& out) {
    engine::SceneObject& root = e.CreateObject("Shop");
    out.root = &root;
    AddLight(e, out);

    Kit room(e, root);
    BuildShopRoom(room);

    engine::SceneObject& customerSpot = room.Empty("CustomerPosition").At(lay::kCustomerSpot);
    engine::SceneObject& boxSpot = room.Empty("BoxPosition").At(lay::kBoxSpot);
    engine::SceneObject& appearance = room.Empty("ShopAppearancePosition");
    // Bound before its first frame, when it puts up the selected appearance.
    auto& shop = root.AddComponent<ShopController>();
    shop._CustomerPositionTransform = &customerSpot;
    shop._mBoxPositionTransform = &boxSpot;
    shop._mShopAppearancePositionTransform = &appearance;
    out.shop = &shop;
    out.humanCreator = &root.AddComponent<HumanCreator>();

    out.owner = &BuildOwner(room, lay::kOwnerSpot, lay::kOwnerYaw);

    AddMainCamera(e, out);
    AddSideView(e, out);
}

}  // namespace content
