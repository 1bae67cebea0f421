#pragma once
// A headless play-scene stand-in for the screens' tests: an empty store, no development build,
// recording haptics and ad SDKs, an ad manager, the root canvas with its modal container and the
// modal templates. The headless screen is 1080 x 1920, the canvas reference, so canvas point
// (x, y) from the centre is screen point (540 + x, 960 + y).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "base/Tags.h"
#include "content/kit/SceneKit.h"
#include "content/scenes/SkinIconStudio.h"
#include "content/ui/ModalTemplates.h"
#include "engine/canvas/RectTransform.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/Prefs.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/Haptics.h"
#include "sdk/RectangleAdSdks.h"
#include "support/TestStartup.h"

class UiSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Global().DeleteAll();
        ChangeStartup([&](sdk::StartupDesc& d) {
            d.host.developmentBuild = false;
            d.services.haptics = haptics;
            d.services.ads = ads;
            d.services.adNetwork = adNetwork;
            d.services.rectangleAds = rectangleAds;
        });
        engine::Screen::SetSize(1080, 1920);
        e.CreateObject("AdManager").AddComponent<PaxLib::AdManager>();
        canvas = &content::AddRootCanvas(e);
        modalField = &e.CreateObject("ModalField", &canvas->Owner());
        modalField->SetTag(PaxLib::Tag::ModalFiled);
        modalField->AddComponent<engine::RectTransform>().Stretch();
        content::RegisterModalTemplates(e);
        content::RegisterSkinIconSprites(e);
        templates = &content::AddModalTemplateManager(e);
        host.RunFrame();
        // As the splash does after the status download.
        PaxLib::AdManager::Instance()->SetupRectangle();
    }
    // Whether the last rectangle shown sits at the centre (a trap) and is still on screen: one of
    // the second ad network's trap views, or the rectangle-ad SDK's rectangle moved there.
    bool CentreRectangleShowing() const {
        const std::vector<std::string>& views = adNetwork->Calls();
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
            if (it->ends_with(".Hide")) continue;
            if (it->ends_with(".Show")) return !it->starts_with("0.");
            break;
        }
        const std::vector<std::string>& r = rectangleAds->calls;
        return r.size() >= 2 && r.back() == "Show" &&
               r[r.size() - 2] == "ChangeLocation(CENTER,CENTER)";
    }
    void TearDown() override {
        ChangeStartup([](sdk::StartupDesc& d) {
            d.services.ads = nullptr;
            d.services.adNetwork = nullptr;
            d.services.rectangleAds = nullptr;
            d.services.haptics = nullptr;
            d.host.developmentBuild = std::nullopt;
        });
        engine::Prefs::Global().DeleteAll();
    }

    static engine::Vec2 Screen(engine::Vec2 canvasPoint) {
        return {540 + canvasPoint.x, 960 + canvasPoint.y};
    }
    // A finger down and up on a canvas point, a frame each.
    void Tap(engine::Vec2 canvasPoint) {
        host.FingerDown(Screen(canvasPoint));
        host.RunFrame();
        host.FingerUp(Screen(canvasPoint));
        host.RunFrame();
    }
    // The canvas point at the centre of an object's rect.
    static engine::Vec2 CentreOf(const engine::SceneObject& o) {
        const engine::Vec3 p = o.GetNode().Position();
        return {p.x - 540, p.y - 960};
    }
    static engine::SceneObject& Child(engine::SceneObject& root, const std::string& path) {
        engine::Node* n = root.GetNode().Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n->Owner();
    }

    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    std::shared_ptr<sdk::RecordingHaptics> haptics = std::make_shared<sdk::RecordingHaptics>();
    std::shared_ptr<sdk::ScriptedAdMediationSdk> ads =
        std::make_shared<sdk::ScriptedAdMediationSdk>();
    std::shared_ptr<sdk::RecordingAdNetworkSdk> adNetwork =
        std::make_shared<sdk::RecordingAdNetworkSdk>();
    std::shared_ptr<sdk::RecordingRectangleAdSdk> rectangleAds =
        std::make_shared<sdk::RecordingRectangleAdSdk>();
    engine::Canvas* canvas = nullptr;
    engine::SceneObject* modalField = nullptr;
    PaxLib::ModalTemplateManager* templates = nullptr;
};
