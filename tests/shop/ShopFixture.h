#pragma once
// A headless play shop: the shop content built on an engine with an empty stored-settings
// store, and a bare lock box whose animator records its "Put".

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/shop/Shop.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/host/headless/HeadlessHost.h"
#include "lockkey/DoorController.h"
#include "support/FreshStore.h"

class ShopFixture : public FreshStore {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    content::ShopParts shop;

    void BuildShop() {
        content::RegisterShopTemplates(e);
        content::BuildShop(e, shop);
        host.RunFrame();
    }

    // A box with a door and an animator whose "Put" trigger enters the state "Put".
    engine::SceneObject& MakeBox() {
        static const std::shared_ptr<const engine::AnimatorController> controller = [] {
            auto c = std::make_shared<engine::AnimatorController>("Box");
            c->AddState("Closed", std::make_shared<engine::AnimationClip>("Closed"));
            c->AddState("Put", std::make_shared<engine::AnimationClip>("Put"));
            c->AddAnyStateTransition("Put").WhenTrigger(DoorController::kPutTrigger);
            return c;
        }();
        engine::SceneObject& box = e.CreateObject("box");
        box.AddComponent<DoorController>();
        box.AddComponent<engine::Animator>(controller);
        return box;
    }

    // Runs frames until `done` holds; how many that took, or -1 within `limit`.
    int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            host.RunFrame();
            if (done()) return i;
        }
        return -1;
    }
};
