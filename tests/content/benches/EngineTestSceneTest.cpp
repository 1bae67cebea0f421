#include "content/benches/EngineTestScene.h"

#include <gtest/gtest.h>

#include "engine/host/RecordingDevice.h"
#include "engine/host/gl/SceneRenderer.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/math/Quat.h"
#include "engine/storage/Prefs.h"
#include "support/FreshStore.h"

namespace {

class EngineTestSceneTest : public FreshStore {
protected:
    engine::HeadlessHost host;  // 1080 × 1920, the canvas's reference size
    engine::Engine& e = host.GetEngine();
    hosttest::RecordingDevice device;
    engine::gl::SceneRenderer renderer;

    void SetUp() override {
        FreshStore::SetUp();
        content::RegisterEngineTestScene(e);
        e.LoadSceneImmediate(content::kEngineTestScene);
    }
    void Frame() {
        host.RunFrame();
        renderer.Render(e, device, 1080, 1920);
    }
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        host.FingerDown(from);
        Frame();
        host.FingerMove(to);
        Frame();
        host.FingerUp(to);
        Frame();
    }
    float TableYaw() { return e.Find("Table")->GetNode().LocalRotation().EulerAngles().y; }
};

TEST_F(EngineTestSceneTest, AFullScreenStaysWithinTheDrawCallBudget) {
    for (int i = 0; i < 2 * engine::gl::SceneRenderer::kSettleFrames; ++i) Frame();
    const auto& stats = device.LastFrameStats();
    EXPECT_EQ(stats.passes, 3);  // the side camera's texture, the main camera, the overlay
    EXPECT_EQ(stats.missingMeshes, 0);
    // Per camera: the checkered floor, the plain solids merged, the glowing torus, the glass.
    EXPECT_EQ(stats.meshes, 2 * 4);
    EXPECT_LE(stats.drawCalls, 60);
}

TEST_F(EngineTestSceneTest, ButtonPressesAreCountedInTheStoredSettings) {
    Frame();
    const engine::Vec2 button{540, content::kButtonCentre};  // one canvas unit per pixel here
    for (int press = 1; press <= 2; ++press) {
        host.FingerDown(button);
        Frame();
        host.FingerUp(button);
        Frame();
        EXPECT_EQ(Store().GetInt(content::kPressesKey), press);
    }
}

TEST_F(EngineTestSceneTest, ADragAcrossTheViewTurnsTheTableButNotOneOverTheUi) {
    Frame();
    Drag({300, 1000}, {500, 1000});
    const float turned = TableYaw();
    EXPECT_NEAR(turned, 360 - 200 * 0.35f, 0.01f);
    Drag({300, 1700}, {500, 1700});  // over the header panel
    EXPECT_NEAR(TableYaw(), turned, 0.01f);
    EXPECT_EQ(Store().GetInt(content::kPressesKey), 0);
}

}  // namespace
