#include "ui/UtilFullScreen.h"

#include <gtest/gtest.h>

#include "content/kit/SceneKit.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "ui/UtilColor.h"

namespace {

TEST(UtilFullScreen, ASpriteTwiceAsWideAsTheViewHalvesHorizontally) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    engine::Camera& cam = content::AddMainCamera(e);
    cam.orthographic = true;
    cam.orthographicSize = 5;
    cam.SetAspect(0.5f);  // view 5 x 10
    auto& bg = e.CreateObject("bg");
    bg.GetNode().SetLocalScale({1, 1, 3});
    auto sprite =
        engine::Sprite::FromTexture(engine::Texture::Solid(1000, 100, engine::Color::White()));
    bg.AddComponent<engine::SpriteRenderer>(sprite);  // 10 x 1 world units
    auto& fit = bg.AddComponent<PaxLib::UtilFullScreenSprite>();
    fit._mFitType = PaxLib::kFitType::Horizontal;
    host.RunFrame();
    EXPECT_EQ(bg.GetNode().LocalScale(), (engine::Vec3{0.5f, 0.5f, 3}));
    fit._mFitType = PaxLib::kFitType::Both;
    fit.FillScreen();
    EXPECT_FLOAT_EQ(bg.GetNode().LocalScale().x, 10.0f);  // the height decides
}

TEST(UtilColor, ConversionsAndHex) {
    EXPECT_EQ(PaxLib::UtilColor::ConvertRgb(255, 0, 51), (engine::Color{1, 0, 0.2f, 1}));
    EXPECT_EQ(PaxLib::UtilColor::HexColor("#00FF00"), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(PaxLib::UtilColor::HexColor("green"), engine::Color::White());
}

}  // namespace
