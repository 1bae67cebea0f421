#pragma once
// The shop for the play scene, in one call: the room, the ShopController with its spots and
// its appearance anchor, the owner with its OwnerController, the customer creator, the warm
// light, the main camera with its two places (kCameraPostion order: 0 Play, 1 Title) and the
// side camera with its SideCameraController, looking at the anchors where the director puts
// each customer's lock and key.
//
//   content::RegisterShopTemplates(engine);  // once per engine: customers, bubbles, appearances
//   content::ShopParts shop;
//   content::BuildShop(engine, shop);
//   shop.cameraPlaces->MoveImmediately(1);

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "shop/HumanCreator.h"
#include "shop/OwnerController.h"
#include "shop/ShopController.h"
#include "shop/SideCameraController.h"
#include "shop/paxlib/CameraPositionController.h"

namespace content {

struct ShopParts {
    engine::SceneObject* root = nullptr;
    ShopController* shop = nullptr;
    OwnerController* owner = nullptr;
    HumanCreator* humanCreator = nullptr;
    engine::Light* light = nullptr;

    engine::Camera* mainCamera = nullptr;
    PaxLib::CameraPositionController* cameraPlaces = nullptr;

    engine::Camera* sideCamera = nullptr;
    SideCameraController* sideCameraController = nullptr;
    // The side view's stage, far below the shop, and the parents of each customer's lock
    // ("LockPosition", turned half a turn about y) and key ("KeyPosition"; the key slides along
    // its local x, deeper into the lock towards +x).
    engine::SceneObject* sideView = nullptr;
    engine::SceneObject* lockPosition = nullptr;
    engine::SceneObject* keyPosition = nullptr;
};

// Customers, the thanks bubble and the shop appearances.
void RegisterShopTemplates(engine::Engine& e);
void BuildShop(engine::Engine& e, ShopParts& out);

}  // namespace content
