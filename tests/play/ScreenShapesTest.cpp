// The play scene on screens of every shape the game is drawn at, from a 9:21 phone to the 9:16
// stage of a wide window: every button on screen, nothing of the HUD on the lock, the whole key in
// the side view, and the key following the finger by the same share of the game.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/PlayScene.h"
#include "content/ui/ModalTemplates.h"
#include "content/ui/UiAnimations.h"
#include "content/ui/UiArt.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Random.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "lockkey/KeyController.h"
#include "lockkey/LockController.h"
#include "play/GameProbe.h"
#include "play/GuideController.h"
#include "play/PlayShopSceneDirector.h"
#include "play/PlayingDataManager.h"
#include "play/TitleModal.h"
#include "sdk/AdMediationSdk.h"
#include "support/GameEnvironment.h"

namespace {

using Status = PlayShopSceneDirector::kPlayStatus;

struct ScreenRect {
    float x0, y0, x1, y1;
    bool Overlaps(const ScreenRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool Inside(const ScreenRect& o, float slack = 0.5f) const {
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
};

// The screen rectangle that `camera` draws every renderer below `root` into.
ScreenRect Projected(const engine::Camera& camera, const engine::SceneObject& root) {
    ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Renderer* renderer : root.GetComponentsInChildren<engine::Renderer>()) {
        if (!renderer->Owner().ActiveInHierarchy()) continue;
        const engine::Bounds b = renderer->Bounds();
        for (int i = 0; i < 8; ++i) {
            const engine::Vec3 lo = b.Min(), hi = b.Max();
            const engine::Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y,
                                      i & 4 ? hi.z : lo.z};
            const engine::Vec3 s = camera.WorldToScreenPoint(corner);
            r = {std::min(r.x0, s.x), std::min(r.y0, s.y), std::max(r.x1, s.x),
                 std::max(r.y1, s.y)};
        }
    }
    return r;
}

// The screen rectangle of a UI element, from its corners on its root canvas.
ScreenRect CanvasRect(const engine::RectTransform& rt) {
    ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
    engine::Canvas* canvas = rt.Owner().GetComponentInParent<engine::Canvas>()->RootCanvas();
    for (const engine::Vec3& c : rt.WorldCorners()) {
        const engine::Vec2 s = canvas->WorldToScreen(c);
        r = {std::min(r.x0, s.x), std::min(r.y0, s.y), std::max(r.x1, s.x), std::max(r.y1, s.y)};
    }
    return r;
}

ScreenRect ButtonRect(const nlohmann::json& probe, const std::string& name) {
    for (const auto& b : probe["buttons"])
        if (b["name"] == name)
            return {b["x"].get<float>(), b["y"].get<float>(),
                    b["x"].get<float>() + b["w"].get<float>(),
                    b["y"].get<float>() + b["h"].get<float>()};
    ADD_FAILURE() << "no button " << name << " in " << probe.dump();
    return {};
}

void ExpectButtonsOnScreen(const nlohmann::json& probe, const char* screen) {
    const ScreenRect all{0, 0, probe["screen"][0].get<float>(), probe["screen"][1].get<float>()};
    EXPECT_FALSE(probe["buttons"].empty()) << screen;
    for (const auto& b : probe["buttons"]) {
        const ScreenRect r{b["x"].get<float>(), b["y"].get<float>(),
                           b["x"].get<float>() + b["w"].get<float>(),
                           b["y"].get<float>() + b["h"].get<float>()};
        EXPECT_TRUE(r.Inside(all)) << screen << ": " << b.dump();
    }
}

struct Shape {
    const char* name;
    int width, height;
};

class ScreenShapesTest : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        engine::Random::InitState(11);
        env.ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Rewarded, false);
        env.ads->SetReady(sdk::ScriptedAdMediationSdk::Kind::Interstitial, false);
        content::RegisterPlayScene(e);
    }
    PlayShopSceneDirector& Director() { return *e.FindObjectOfType<PlayShopSceneDirector>(); }
    bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        const double until = e.Time().time + seconds;
        while (!done()) {
            if (e.Time().time > until) return false;
            host.RunFrame();
        }
        return true;
    }
    nlohmann::json Probe() { return nlohmann::json::parse(GameProbeJson(e)); }

    GameEnvironment env;
    engine::HeadlessHost host{{GetParam().width, GetParam().height}};
    engine::Engine& e = host.GetEngine();
};

TEST_P(ScreenShapesTest, EverythingInPlaceAndTheKeyFollowsTheFingerAlike) {
    const Shape shape = GetParam();
    // Stage 6 brings four pins and an eight-part key.
    PlayingDataManager::Instance().PlayStage(6);
    e.LoadSceneImmediate(content::kPlaySceneName);
    ASSERT_TRUE(RunUntil([&] { return Director().Status() == Status::Title; }));
    RunUntil([] { return false; }, 1.0);  // the title's show animation
    ExpectButtonsOnScreen(Probe(), shape.name);
    // The title's sign, toggles, prompt, consent line, skin button, house ad and privacy link
    // each stand clear of the others.
    {
        const TitleModal* title = Director().CurrentTitle();
        ASSERT_NE(title, nullptr);
        const char* parts[] = {"Logo",         "BtnSound", "BtnVibe", "TapToStartPlate",
                               "ConsentPlate", "BtnSkin",  "HouseAd", "BtnPrivacy"};
        std::vector<std::pair<std::string, ScreenRect>> rects;
        for (const char* name : parts) {
            const engine::Node* n = title->GetNode().Find(std::string("Panel/") + name);
            ASSERT_NE(n, nullptr) << name;
            rects.emplace_back(name, CanvasRect(*n->Owner().GetComponent<engine::RectTransform>()));
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const ScreenRect& a = rects[i].second;
                const ScreenRect& b = rects[j].second;
                EXPECT_FALSE(a.Overlaps(b))
                    << shape.name << ": " << rects[i].first << " " << a.x0 << "," << a.y0 << ".."
                    << a.x1 << "," << a.y1 << " overlaps " << rects[j].first << " " << b.x0 << ","
                    << b.y0 << ".." << b.x1 << "," << b.y1;
            }
    }

    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    // A tap on the sign starts the stage, as a tap anywhere on the title does.
    const ScreenRect sign = CanvasRect(*Director()
                                            .CurrentTitle()
                                            ->GetNode()
                                            .Find("Panel/Logo")
                                            ->Owner()
                                            .GetComponent<engine::RectTransform>());
    const engine::Vec2 onSign{(sign.x0 + sign.x1) / 2, (sign.y0 + sign.y1) / 2};
    host.FingerDown(onSign);
    host.RunFrame();
    host.FingerUp(onSign);
    ASSERT_TRUE(RunUntil([&] { return Director().Status() == Status::Playing; }));
    RunUntil([] { return false; }, 0.6);  // the side view opens

    KeyController& key = *Director().CurrentKey();
    LockController& lock = *Director().CurrentLock();
    const engine::Camera& side = *Director()._mSideCamera;
    const engine::Rect viewport = side.PixelRect();
    const ScreenRect panel{viewport.x, viewport.y, viewport.XMax(), viewport.YMax()};

    // Drawn fully back, the key (bow included) and the whole lock lie inside the side view.
    EXPECT_TRUE(Projected(side, key.Owner()).Inside(panel)) << shape.name;
    const ScreenRect lockRect = Projected(side, lock.Owner());
    EXPECT_TRUE(lockRect.Inside(panel))
        << shape.name << " lock " << lockRect.x0 << "," << lockRect.y0 << ".." << lockRect.x1 << ","
        << lockRect.y1 << " panel " << panel.x0 << "," << panel.y0 << ".." << panel.x1 << ","
        << panel.y1;

    // The picture is centred on the key's travel and the lock: as much room left of the drawn
    // key's bow as right of the lock's back.
    const ScreenRect keyRect = Projected(side, key.Owner());
    EXPECT_NEAR(keyRect.x0 - panel.x0, panel.x1 - lockRect.x1, 0.03f * (panel.x1 - panel.x0))
        << shape.name << " key from " << keyRect.x0 << ", lock to " << lockRect.x1 << " in "
        << panel.x0 << ".." << panel.x1;

    // The break button (as it shows near the end; the director hides it again next frame) and
    // the swipe guide keep off the lock.
    Director()._mBtnBreakObject->SetActive(true);
    const nlohmann::json probe = Probe();
    ExpectButtonsOnScreen(probe, shape.name);
    EXPECT_FALSE(ButtonRect(probe, "BtnBreak").Overlaps(lockRect)) << shape.name;
    const auto* guide = Director()._mGuideHorizontalController.Get();
    ASSERT_NE(guide, nullptr);
    const auto& guideRect = *guide->GetComponent<engine::RectTransform>();
    const ScreenRect g = CanvasRect(guideRect);
    EXPECT_FALSE(g.Overlaps(lockRect))
        << shape.name << " guide " << g.x0 << "," << g.y0 << ".." << g.x1 << "," << g.y1 << " lock "
        << lockRect.x0 << "," << lockRect.y0 << ".." << lockRect.x1 << "," << lockRect.y1;

    // A slide of a tenth of the screen's width moves the key by the same amount on every shape:
    // 0.003 units per pixel of the 1080-wide reference.
    const float before = key.GetNode().LocalPosition().x;
    const engine::Vec2 at{w * 0.3f, h * 0.3f};
    host.FingerDown(at);
    host.RunFrame();
    for (int i = 1; i <= 10; ++i) {
        host.FingerMove({at.x + w * 0.01f * static_cast<float>(i), at.y});
        host.RunFrame();
    }
    // While the finger drags the key, the swipe guide's hand and arrow are not drawn.
    const GuideController* swipe = Director()._mGuideVerticalController.Get();
    ASSERT_NE(swipe, nullptr);
    EXPECT_TRUE(swipe->IsFingerDown()) << shape.name;
    swipe->Owner().ForEachComponentInChildren<engine::Image>([&](const engine::Image& image) {
        EXPECT_EQ(image.color.a, 0) << shape.name << " " << image.Owner().Name();
    });
    EXPECT_NEAR(key.GetNode().LocalPosition().x - before, 108 * KeyController::kMovePerPixel, 1e-3)
        << shape.name;
    host.FingerUp({at.x + w * 0.1f, at.y});
    host.RunFrame();
    EXPECT_FALSE(swipe->IsFingerDown()) << shape.name;
}

// The screens the game is drawn at: phones from 9:16 to 9:21 (device pixels) and the portrait
// stage that a tablet and a desktop window show the game in.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest,
                         ::testing::Values(Shape{"1080x1920", 1080, 1920},
                                           Shape{"360x640", 720, 1280},
                                           Shape{"390x844", 1170, 2532}, Shape{"9x21", 1080, 2520},
                                           Shape{"tablet stage", 576, 1024},
                                           Shape{"desktop stage", 450, 800}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// The title's prompt keeps a contrast of 4.5:1 to its plate even at the faint end of its blink.
TEST(TitlePrompt, ContrastAtItsFaintest) {
    GameEnvironment env;
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    content::RegisterPlayScene(e);
    const engine::SceneObject* title = e.LoadTemplate(content::kTitleModalPath);
    ASSERT_NE(title, nullptr);
    const engine::Node* prompt = title->GetNode().Find("Panel/TapToStart");
    const engine::Node* plate = title->GetNode().Find("Panel/TapToStartPlate");
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(plate, nullptr);
    const engine::Color text = prompt->Owner().GetComponent<engine::Label>()->color;
    const engine::Color back = plate->Owner().GetComponent<engine::Image>()->color;
    ASSERT_EQ(back.a, 1.0f);  // an opaque plate: what lies behind it does not matter
    auto mix = [](engine::Color a, engine::Color b, float t) {
        return engine::Color{a.r * t + b.r * (1 - t), a.g * t + b.g * (1 - t),
                             a.b * t + b.b * (1 - t), 1};
    };
    auto luminance = [](engine::Color c) {
        auto lin = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    const engine::Color faint = mix(text, back, content::kBlinkFaintestAlpha);
    const float ratio = (luminance(faint) + 0.05f) / (luminance(back) + 0.05f);
    EXPECT_GE(ratio, 4.5f);
}

}  // namespace
