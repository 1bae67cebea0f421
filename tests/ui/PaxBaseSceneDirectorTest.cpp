#include "ui/PaxBaseSceneDirector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "content/kit/SceneKit.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/host/headless/HeadlessHost.h"
#include "sdk/AdMediationSdk.h"
#include "support/TestStartup.h"

namespace {

using engine::Vec2;

// Records the touch calls as text: "start", "move", "end", "flick:<dir>:<dx>,<dy>".
class RecordingDirector : public PaxLib::PaxBaseSceneDirector {
public:
    std::vector<std::string> calls;
    bool created() const { return DirectorCreated(); }
    engine::Camera* camera() const { return _mCamera.Get(); }
    engine::SceneObject* modalField() const { return _mContainerModalFieldObj.Get(); }
    void AdjustSize(engine::Camera& c) { AdjustGameCameraSize(c); }

protected:
    void TouchStart(engine::Vec3, bool) override { calls.push_back("start"); }
    void TouchMove(engine::Vec3, bool) override { calls.push_back("move"); }
    void TouchEnd(engine::Vec3, bool) override { calls.push_back("end"); }
    void Flick(PaxLib::FlickStatus s, Vec2 d, bool) override {
        static const char* names[] = {"Left", "Up", "Right", "Down"};
        calls.push_back(std::string("flick:") + names[static_cast<int>(s)] + ":" +
                        std::to_string(static_cast<int>(d.x * 10)) + "," +
                        std::to_string(static_cast<int>(d.y * 10)));
    }
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChangeStartup([&](sdk::StartupDesc& d) {
            d.host.developmentBuild = false;
            d.services.ads = ads;
        });
        engine::Engine& e = host.GetEngine();
        e.CreateObject("AdManager").AddComponent<PaxLib::AdManager>();
        content::AddMainCamera(e);
        content::AddRootCanvas(e);
        e.CreateObject("ModalField").SetTag("ModalFiled");
        engine::SceneObject& o = e.CreateObject("Director");
        content::AddControllerCanvas(e, o);
        director = &o.AddComponent<RecordingDirector>();
        host.RunFrame();
    }
    void TearDown() override {
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.developmentBuild = std::nullopt; });
    }

    std::shared_ptr<sdk::ScriptedAdMediationSdk> ads =
        std::make_shared<sdk::ScriptedAdMediationSdk>();
    engine::HeadlessHost host;
    RecordingDirector* director = nullptr;
};

TEST_F(DirectorTest, CreationCachesTheSceneObjectsAndShowsTheBanner) {
    ASSERT_TRUE(director->created());
    EXPECT_NE(director->camera(), nullptr);
    EXPECT_NE(director->modalField(), nullptr);
    EXPECT_NE(director->base_viewAreaAdjustedWidth.Get(), nullptr);
    // The director was created before the ad manager's first frame: its banner call comes first.
    ASSERT_FALSE(ads->calls.empty());
    EXPECT_EQ(ads->calls.front(), "ShowBanner");
}

TEST_F(DirectorTest, ATapWithoutMovementHasNoFlick) {
    host.FingerDown({100, 100});
    host.RunFrame();
    host.FingerUp({100, 100});
    host.RunFrame();
    EXPECT_EQ(director->calls, (std::vector<std::string>{"start", "end"}));
}

struct FlickCase {
    Vec2 to;
    std::vector<std::string> expected;
};

class DirectorFlick : public DirectorTest, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(DirectorFlick, DirectionAndThreshold) {
    host.FingerDown({100, 100});
    host.RunFrame();
    host.FingerMove(GetParam().to);
    host.RunFrame();
    host.FingerUp(GetParam().to);
    host.RunFrame();
    EXPECT_EQ(director->calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectorFlick,
                         ::testing::Values(
                             // Exactly 1 pixel on both axes is not a flick.
                             FlickCase{{101, 101}, {"start", "move", "end"}},
                             // 1.5 pixels on one axis is.
                             FlickCase{{101.5f, 100}, {"start", "move", "end", "flick:Right:15,0"}},
                             FlickCase{{90, 95}, {"start", "move", "end", "flick:Left:-100,-50"}},
                             // Equal distances are vertical.
                             FlickCase{{110, 110}, {"start", "move", "end", "flick:Up:100,100"}},
                             FlickCase{{90, 90},
                                       {"start", "move", "end", "flick:Down:-100,-100"}}));

TEST_F(DirectorTest, HoldingStillMovesEveryFrame) {
    host.FingerDown({5, 5});
    host.RunFrames(4);
    EXPECT_EQ(director->calls, (std::vector<std::string>{"start", "move", "move", "move"}));
}

TEST_F(DirectorTest, AVanishedTouchEndsSilentlyAndAStrayReleaseIsIgnored) {
    host.FingerDown({5, 5});
    host.RunFrames(2);
    host.FingerVanish();
    host.RunFrames(2);
    EXPECT_EQ(director->calls, (std::vector<std::string>{"start", "move"}));

    // A release whose press the director never saw (the button went down while it was not
    // polling) ends nothing.
    director->calls.clear();
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.platform = engine::RuntimePlatform::Desktop; });
    engine::Input& in = host.GetEngine().GetInput();
    director->SetEnabled(false);
    in.MouseButton(true);
    host.RunFrame();
    director->SetEnabled(true);
    host.RunFrame();
    in.MouseButton(false);
    host.RunFrame();
    EXPECT_TRUE(director->calls.empty());
    // The mouse reaches the director all the same: the next click is seen whole.
    in.MouseButton(true);
    host.RunFrame();
    in.MouseButton(false);
    host.RunFrame();
    EXPECT_EQ(director->calls, (std::vector<std::string>{"start", "end"}));
    ChangeStartup(
        [&](sdk::StartupDesc& d) { d.host.platform = engine::RuntimePlatform::Headless; });
}

TEST_F(DirectorTest, DesktopHostReadsTheMouse) {
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.platform = engine::RuntimePlatform::Desktop; });
    engine::Input& in = host.GetEngine().GetInput();
    in.MouseMove({10, 10});
    in.MouseButton(true);
    host.RunFrame();
    in.MouseMove({40, 10});
    host.RunFrame();
    in.MouseButton(false);
    host.RunFrame();
    ChangeStartup(
        [&](sdk::StartupDesc& d) { d.host.platform = engine::RuntimePlatform::Headless; });
    EXPECT_EQ(director->calls,
              (std::vector<std::string>{"start", "move", "end", "flick:Right:300,0"}));
}

TEST_F(DirectorTest, AdjustGameCameraSizeFollowsTheScreenAspect) {
    engine::Screen::SetSize(1080, 2340);
    engine::Camera cam;
    cam.orthographic = true;
    cam.orthographicSize = 10;
    director->AdjustSize(cam);
    EXPECT_NEAR(cam.orthographicSize, 10 * (1080.0f / 2340.0f) / (1080.0f / 1920.0f), 1e-4);
    engine::Camera persp;
    persp.orthographicSize = 10;
    director->AdjustSize(persp);
    EXPECT_FLOAT_EQ(persp.orthographicSize, 10);
    engine::Screen::SetSize(1080, 1920);
}

TEST(DirectorCreation, StopsAtAMissingViewAreaChild) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    content::AddRootCanvas(e);
    engine::SceneObject& o = e.CreateObject("Director");
    content::AddCanvas(e, "Canvas", &o);  // no view areas below it
    auto& d = o.AddComponent<RecordingDirector>();
    EXPECT_FALSE(d.created());
    EXPECT_EQ(d.base_viewArea.Get(), nullptr);
    host.RunFrame();  // and nothing breaks afterwards
}

}  // namespace
