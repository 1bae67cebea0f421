#include "base/ClickDetector.h"

#include <gtest/gtest.h>

#include "content/kit/SceneKit.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/host/headless/HeadlessHost.h"

namespace {

TEST(ClickDetector, DrawsNothingButTakesHits) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    engine::Canvas& canvas = content::AddRootCanvas(e);
    engine::SceneObject& area = e.CreateObject("area", &canvas.Owner());
    area.AddComponent<engine::RectTransform>().Stretch();
    auto& detector = area.AddComponent<PaxLib::ClickDetector>();
    host.RunFrame();

    engine::UiMesh mesh;
    detector.BuildMesh(mesh);
    EXPECT_TRUE(mesh.Vertices().empty());
    host.FingerDown({540, 960});
    host.RunFrame();
    EXPECT_TRUE(e.GetInput().IsPointerOverUi(0));
}

}  // namespace
