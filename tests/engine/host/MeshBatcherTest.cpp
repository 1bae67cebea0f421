// Merged mesh drawing, through the scene renderer: settled parts in cached chunks, moving parts
// merged each frame, transparent and large moving meshes alone.

#include "engine/host/gl/MeshBatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/host/RecordingDevice.h"
#include "engine/host/gl/SceneRenderer.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace {

using namespace engine;
using namespace engine::gl;
using hosttest::RecordingDevice;

class MeshBatcherTest : public ::testing::Test {
protected:
    HeadlessHost host;
    Engine& e = host.GetEngine();
    RecordingDevice device;
    SceneRenderer renderer;
    Camera* camera = nullptr;

    void SetUp() override {
        SceneObject& o = e.CreateObject("camera");
        o.GetNode().SetPosition({0, 0, -20});
        camera = &o.AddComponent<Camera>();
    }
    void Frame() {
        host.RunFrame();
        renderer.Render(e, device, 1080, 1920);
    }
    // Frames enough for whatever is still to settle.
    void Settle() {
        for (int i = 0; i <= SceneRenderer::kSettleFrames; ++i) Frame();
    }
    int BuiltOver(int frames) {
        int built = 0;
        for (int i = 0; i < frames; ++i) {
            Frame();
            built += renderer.Batcher().ChunksBuilt();
        }
        return built;
    }
    MeshRenderer& Add(std::shared_ptr<const Mesh> mesh, Vec3 at, Color color) {
        SceneObject& o = e.CreateObject("part");
        o.GetNode().SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>(std::move(mesh));
        r.SetMaterial(Material::Create("m", color));
        return r;
    }
    const std::vector<MeshDraw>& Draws() { return device.passes.at(0).meshes; }
};

TEST_F(MeshBatcherTest, SettledPartsOfOneStyleShareOneDrawWithTheirColoursBaked) {
    auto box = MeshBuilder::Box({1, 1, 1});
    for (int i = 0; i < 10; ++i)
        Add(box, {static_cast<float>(i) - 5, 0, 0}, Color(0.1f * static_cast<float>(i), 0, 1));
    Frame();
    ASSERT_EQ(Draws().size(), 1u);  // moving at first: merged all the same
    Settle();
    ASSERT_EQ(Draws().size(), 1u);
    const MeshDraw& d = Draws()[0];
    EXPECT_EQ(d.material.color, Color::White());
    EXPECT_EQ(d.model.m[3][0], 0.0f);
    const MeshData& data = device.meshes.at(d.mesh);
    ASSERT_EQ(data.vertices.size(), 10u * box->VertexCount());
    // World positions and each part's colour in its vertices.
    std::set<int> reds;
    float lo = 1e9f, hi = -1e9f;
    for (const GpuVertex& v : data.vertices) {
        reds.insert(v.color[0]);
        EXPECT_EQ(v.color[2], 255);
        lo = std::min(lo, v.position.x);
        hi = std::max(hi, v.position.x);
    }
    EXPECT_EQ(reds.size(), 10u);
    EXPECT_FLOAT_EQ(lo, -5.5f);
    EXPECT_FLOAT_EQ(hi, 4.5f);
    EXPECT_EQ(device.last.drawCalls, 1);
}

TEST_F(MeshBatcherTest, AMovingPartLeavesItsChunkOnceAndReturnsWhenItRests) {
    auto box = MeshBuilder::Box({1, 1, 1});
    for (int i = 0; i < 4; ++i) Add(box, {static_cast<float>(i) * 2, 0, 0}, Color::White());
    MeshRenderer& mover = Add(box, {0, 3, 0}, Color(1, 0, 0));
    Settle();
    EXPECT_EQ(BuiltOver(10), 0);  // nothing changes, nothing is built

    int built = 0;
    for (int i = 0; i < 10; ++i) {
        mover.GetNode().SetPosition({static_cast<float>(i + 1) * 0.1f, 3, 0});
        Frame();
        built += renderer.Batcher().ChunksBuilt();
        EXPECT_EQ(Draws().size(), 2u);  // the chunk, and the moving part merged on its own
    }
    EXPECT_EQ(built, 1);  // the chunk lost the mover once
    Settle();
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(MeshBatcherTest, PartsOfANewSceneAreSettledFromItsFirstFrame) {
    auto box = MeshBuilder::Box({1, 1, 1});
    MeshRenderer* mover = nullptr;
    e.RegisterScene("Parts", [&](Engine& engine) {
        SceneObject& eye = engine.CreateObject("camera");
        eye.GetNode().SetPosition({0, 0, -20});
        eye.AddComponent<Camera>();
        for (int i = 0; i < 4; ++i) Add(box, {static_cast<float>(i) * 2, 0, 0}, Color::White());
        mover = &Add(box, {0, 3, 0}, Color(1, 0, 0));
    });
    e.LoadSceneImmediate("Parts");
    Frame();
    ASSERT_EQ(Draws().size(), 1u);  // one chunk from the first frame
    const MeshId chunk = Draws()[0].mesh;
    EXPECT_EQ(device.meshes.at(chunk).vertices.size(), 5u * box->VertexCount());

    // A part that then moves leaves the chunk; one added later waits its frames as before.
    mover->GetNode().SetPosition({0, 4, 0});
    Add(box, {-4, 0, 0}, Color::White());
    Frame();
    EXPECT_EQ(Draws().size(), 2u);  // the chunk, and the two moving parts merged
    EXPECT_EQ(device.meshes.at(Draws()[0].mesh).vertices.size(), 4u * box->VertexCount());
    Settle();
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(MeshBatcherTest, ChunksStayWhileTheCameraTurnsAway) {
    auto box = MeshBuilder::Box({1, 1, 1});
    Add(box, {0, 0, 0}, Color::White());
    Add(box, {3, 0, 0}, Color::White());
    Settle();
    int built = 0;
    for (int i = 0; i < 20; ++i) {
        camera->GetNode().SetRotation(Quat::Euler(0, static_cast<float>(i) * 9, 0));
        Frame();
        built += renderer.Batcher().ChunksBuilt();
    }
    EXPECT_EQ(built, 0);
}

TEST_F(MeshBatcherTest, TransparentLargeMovingAndDifferentlyDrawnPartsAreKeptApart) {
    auto box = MeshBuilder::Box({1, 1, 1});
    Add(box, {0, 0, 0}, Color::White());
    Add(box, {2, 0, 0}, Color(1, 1, 1, 0.5f));  // transparent
    MeshRenderer& glowing = Add(box, {-2, 0, 0}, Color::White());
    glowing.GetMaterial()->EnableKeyword(Material::kEmissionKeyword);
    auto sphere = MeshBuilder::Sphere(1, 48, 32);
    ASSERT_GT(sphere->VertexCount(), MeshBatcher::kDynamicVertexLimit);
    MeshRenderer& ball = Add(sphere, {0, 3, 0}, Color::White());
    Frame();
    // The plain box, the glowing one apart from it, the glass on its own, the large ball on its
    // own.
    ASSERT_EQ(Draws().size(), 4u);
    int own = 0;
    for (const MeshDraw& d : Draws())
        if (d.mesh == box->Id() || d.mesh == sphere->Id()) ++own;
    EXPECT_EQ(own, 2);
    Settle();
    // At rest the ball joins the plain box's chunk; the glass stays alone.
    EXPECT_EQ(Draws().size(), 3u);
    ball.GetNode().SetPosition({0, 4, 0});
    Frame();
    EXPECT_EQ(Draws().size(), 4u);
}

TEST_F(MeshBatcherTest, ACameraThatStopsDrawingGivesItsChunksBack) {
    auto box = MeshBuilder::Box({1, 1, 1});
    Add(box, {0, 0, 0}, Color::White());
    Settle();
    const MeshId chunk = Draws().at(0).mesh;
    ASSERT_TRUE(device.meshes.count(chunk));
    camera->SetEnabled(false);
    Frame();
    EXPECT_FALSE(device.meshes.count(chunk));
    EXPECT_EQ(renderer.Batcher().ChunkCount(), 0u);
}

// The GPU layer's front faces have (b - a) × (c - a) pointing into the solid.
void ExpectGpuWinding(const MeshData& m, Vec3 centre) {
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        EXPECT_LT(Vec3::Dot(Vec3::Cross(b - a, c - a), (a + b + c) / 3 - centre), 0)
            << "triangle " << i / 3;
        EXPECT_GT(Vec3::Dot(m.vertices[m.indices[i]].normal, (a + b + c) / 3 - centre), 0);
    }
}

TEST(MeshBatcherGeometry, PlacedAndMirroredPartsKeepTheirFrontFacesAndNormals) {
    auto box = MeshBuilder::Box({1, 2, 3});
    for (Vec3 scale : {Vec3{1, 1, 1}, Vec3{-1, 1, 1}, Vec3{-2, -1, 1}}) {
        const Vec3 at{4, 5, 6};
        MeshData out;
        MeshBatcher::AppendTransformed(out, *box, 0, Mat4::TRS(at, Quat::Euler(10, 20, 30), scale),
                                       Color(1, 0.5f, 0));
        ASSERT_EQ(out.vertices.size(), box->VertexCount());
        ExpectGpuWinding(out, at);
        EXPECT_EQ(out.vertices[0].color[1], 128);
    }
    // A sub-mesh brings only the vertices it uses.
    auto two = MeshBuilder::Box({1, 1, 1});
    const std::vector<uint32_t> all = two->Triangles(0);
    two->SetTriangles(std::span<const uint32_t>(all.data(), 6), 0);  // one face
    two->SetTriangles(std::span<const uint32_t>(all.data() + 6, 30), 1);
    MeshData part;
    MeshBatcher::AppendTransformed(part, *two, 0, Mat4::Identity(), Color::White());
    EXPECT_EQ(part.vertices.size(), 4u);
    EXPECT_EQ(part.indices.size(), 6u);
}

}  // namespace
