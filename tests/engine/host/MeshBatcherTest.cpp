// Merged mesh drawing, through the scene renderer: settled parts in cached chunks, moving parts
// in palette groups whose buffers stay while only their palettes change, transparent and large
// moving meshes alone.

#include "engine/host/gl/MeshBatcher.h"

#include <gtest/gtest.h>

#include <functional>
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
#include "engine/render/Texture.h"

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
    // Frames enough for whatever is still to settle; parts that have moved wait longer.
    void Settle() {
        for (int i = 0; i <= SceneRenderer::kSettleFrames; ++i) Frame();
    }
    void Resettle() {
        for (int i = 0; i <= SceneRenderer::kResettleFrames; ++i) Frame();
    }
    // Meshes of the first pass drawn on their own or in chunks, and its palette draws.
    size_t DrawCount() { return Draws().size() + Palettes().size(); }
    const std::vector<RecordingDevice::PaletteDraw>& Palettes() {
        return device.passes.at(0).palettes;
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
    ASSERT_EQ(DrawCount(), 1u);  // new, and so moving at first: one palette draw all the same
    ASSERT_EQ(Palettes().size(), 1u);
    Settle();
    ASSERT_EQ(DrawCount(), 1u);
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
        EXPECT_EQ(Draws().size(), 1u);     // the chunk
        EXPECT_EQ(Palettes().size(), 1u);  // and the moving part in its palette group
    }
    EXPECT_EQ(built, 1);  // the chunk lost the mover once
    // Having moved, the part waits longer before it rests in a chunk again.
    Settle();
    EXPECT_EQ(Palettes().size(), 1u);
    Resettle();
    EXPECT_EQ(DrawCount(), 1u);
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
    EXPECT_EQ(Draws().size(), 1u);     // the chunk,
    EXPECT_EQ(Palettes().size(), 1u);  // and the two moving parts in one palette draw
    EXPECT_EQ(Palettes()[0].palette.size(), 2u);
    EXPECT_EQ(device.meshes.at(Draws()[0].mesh).vertices.size(), 4u * box->VertexCount());
    Resettle();
    EXPECT_EQ(DrawCount(), 1u);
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
    glowing.GetMaterial()->emissionColor = Color(0, 0.5f, 0);
    Add(box, {4, 0, 0}, Color::White()).GetMaterial()->mainTexture =
        std::make_shared<Texture>(Texture::Blank(2, 2));
    auto sphere = MeshBuilder::Sphere(1, 160, 120);
    ASSERT_GT(sphere->VertexCount(), MeshBatcher::kDynamicVertexLimit);
    MeshRenderer& ball = Add(sphere, {0, 3, 0}, Color::White());
    Frame();
    // Moving: the plain box and the glowing one in one palette draw (emission travels in the
    // palette), the textured box in another, the glass and the large ball on their own.
    ASSERT_EQ(Palettes().size(), 2u);
    ASSERT_EQ(Draws().size(), 2u);
    for (const MeshDraw& d : Draws()) EXPECT_TRUE(d.mesh == box->Id() || d.mesh == sphere->Id());
    Settle();
    // At rest the ball joins the plain box's chunk; the glowing box has a chunk of its own
    // (chunks keep emission in their material), as has the textured one; the glass stays
    // alone.
    EXPECT_EQ(Palettes().size(), 0u);
    EXPECT_EQ(Draws().size(), 4u);
    ball.GetNode().SetPosition({0, 4, 0});
    Frame();
    EXPECT_EQ(Draws().size(), 5u);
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

TEST_F(MeshBatcherTest, MovingPartsKeepTheirGroupsBufferAndSendOnlyTheirPalette) {
    auto box = MeshBuilder::Box({1, 1, 1});
    std::vector<MeshRenderer*> parts;
    for (int i = 0; i < 5; ++i)
        parts.push_back(&Add(box, {static_cast<float>(i), 0, 0}, Color(0.2f * i, 1, 0)));
    Frame();
    ASSERT_EQ(Palettes().size(), 1u);
    const MeshId group = Palettes()[0].mesh;
    const size_t uploads = device.meshUploads.size();
    for (int frame = 1; frame <= 10; ++frame) {
        for (int i = 0; i < 5; ++i)
            parts[i]->GetNode().SetPosition(
                {static_cast<float>(i), 0.1f * static_cast<float>(frame), 0});
        Frame();
        ASSERT_EQ(DrawCount(), 1u);
        EXPECT_EQ(Palettes()[0].mesh, group);
    }
    EXPECT_EQ(device.meshUploads.size(), uploads);  // the buffer stayed on the GPU

    // Each vertex names its part's slot, which places it where the part stands and tints it.
    const MeshData& data = device.meshes.at(group);
    ASSERT_EQ(data.vertices.size(), 5u * box->VertexCount());
    const auto& palette = Palettes()[0].palette;
    ASSERT_EQ(palette.size(), 5u);
    for (size_t v = 0; v < data.vertices.size(); ++v) {
        const GpuVertex& g = data.vertices[v];
        ASSERT_LT(g.slot, 5);
        MeshRenderer& part = *parts[g.slot];
        const Vec3 world = palette[g.slot].Apply(g.position);
        const Vec3 expected =
            part.GetNode().LocalToWorld().MultiplyPoint3x4(box->Vertices()[v % box->VertexCount()]);
        EXPECT_NEAR(world.x, expected.x, 1e-5f);
        EXPECT_NEAR(world.y, expected.y, 1e-5f);
        EXPECT_NEAR(world.z, expected.z, 1e-5f);
        EXPECT_EQ(palette[g.slot].tint, part.GetMaterial()->color);
    }
    EXPECT_EQ(Palettes()[0].material.color, Color::White());
}

TEST_F(MeshBatcherTest, APartThatBlinksOrLightsUpKeepsItsSlot) {
    auto box = MeshBuilder::Box({1, 1, 1});
    MeshRenderer& a = Add(box, {0, 0, 0}, Color::White());
    MeshRenderer& b = Add(box, {2, 0, 0}, Color::White());
    Frame();
    ASSERT_EQ(Palettes().size(), 1u);
    const size_t uploads = device.meshUploads.size();
    auto nudge = [&](int frame) {
        a.GetNode().SetPosition({0, 0.01f * static_cast<float>(frame), 0});
        b.GetNode().SetPosition({2, 0.01f * static_cast<float>(frame), 0});
    };
    // Hidden: its slot draws nothing; shown again, it is back in the same slot.
    b.Owner().SetActive(false);
    nudge(1);
    Frame();
    ASSERT_EQ(Palettes().size(), 1u);
    ASSERT_EQ(Palettes()[0].palette.size(), 2u);
    EXPECT_EQ(Palettes()[0].palette[1].rows[0], Vec4{});
    EXPECT_EQ(Palettes()[0].palette[1].rows[1], Vec4{});
    b.Owner().SetActive(true);
    nudge(2);
    Frame();
    EXPECT_NE(Palettes()[0].palette[1].rows[0], Vec4{});
    // Lit up: emission and the unlit shader travel in the palette.
    b.GetMaterial()->EnableKeyword(Material::kEmissionKeyword);
    b.GetMaterial()->emissionColor = Color(1, 0.5f, 0);
    b.GetMaterial()->shader = Material::Shader::Unlit;
    nudge(3);
    Frame();
    ASSERT_EQ(Palettes().size(), 1u);
    EXPECT_EQ(Palettes()[0].palette[1].emission, (Vec3{1, 0.5f, 0}));
    EXPECT_EQ(Palettes()[0].palette[1].lit, 0.0f);
    EXPECT_EQ(Palettes()[0].palette[0].lit, 1.0f);
    EXPECT_EQ(device.meshUploads.size(), uploads);

    // Away for longer than the grace, it leaves, and the group is built without it.
    b.Owner().SetActive(false);
    for (int i = 0; i <= MeshBatcher::kGroupGraceFrames; ++i) {
        nudge(4 + i);
        Frame();
    }
    EXPECT_EQ(device.meshUploads.size(), uploads + 1);
    EXPECT_EQ(Palettes().at(0).palette.size(), 1u);
}

TEST_F(MeshBatcherTest, AGroupHoldsAsManyPartsAsAPaletteHasSlots) {
    auto box = MeshBuilder::Box({0.1f, 0.1f, 0.1f});
    for (int i = 0; i < kPaletteSlots + 1; ++i)
        Add(box, {0.2f * static_cast<float>(i), 0, 0}, Color::White());
    Frame();
    ASSERT_EQ(Palettes().size(), 2u);
    EXPECT_EQ(Palettes()[0].palette.size() + Palettes()[1].palette.size(),
              static_cast<size_t>(kPaletteSlots) + 1);
    for (const auto& p : Palettes())
        EXPECT_LE(p.palette.size(), static_cast<size_t>(kPaletteSlots));
}

// --- What changed shows in the next frame -------------------------------------------------------

// A vertex a pass shows, in world space, with the colour and the look it is drawn with, however
// it was sent: in a chunk, in a palette group or on its own.
struct Shown {
    Vec3 position;
    Color color;
    Vec3 emission;
    bool lit = true;
    bool transparent = false;
    TextureId texture = 0;
};

bool Away(const PaletteSlot& slot) {
    return slot.tint.a == 0 && slot.rows[0] == Vec4{};
}

Color VertexColor(const GpuVertex& v) {
    return Color::Rgb8(v.color[0], v.color[1], v.color[2], v.color[3]);
}

std::vector<Shown> ShownBy(const RecordingDevice& device, const RecordingDevice::Pass& pass) {
    std::vector<Shown> out;
    for (const MeshDraw& d : pass.meshes) {
        const MeshData& data = device.meshes.at(d.mesh);
        IndexRange range{0, static_cast<uint32_t>(data.indices.size())};
        if (d.subMesh < static_cast<int>(data.subMeshes.size())) range = data.subMeshes[d.subMesh];
        const Color e = d.material.emission ? d.material.emissionColor : Color::Black();
        for (uint32_t i = range.first; i < range.first + range.count; ++i) {
            const GpuVertex& v = data.vertices[data.indices[i]];
            out.push_back({d.model.MultiplyPoint3x4(v.position),
                           VertexColor(v) * d.material.color,
                           {e.r, e.g, e.b},
                           d.material.lit,
                           d.material.transparent,
                           d.material.texture});
        }
    }
    for (const RecordingDevice::PaletteDraw& d : pass.palettes) {
        const MeshData& data = device.meshes.at(d.mesh);
        for (uint32_t i : data.indices) {
            const GpuVertex& v = data.vertices[i];
            const PaletteSlot& slot = d.palette.at(v.slot);
            if (Away(slot)) continue;  // drawn as nothing
            out.push_back({slot.Apply(v.position), VertexColor(v) * slot.tint, slot.emission,
                           slot.lit > 0.5f, d.material.transparent, d.material.texture});
        }
    }
    return out;
}

// Settled boxes in one chunk, one of them under a parent, and a box that moves every frame (in a
// palette group). Either of the two boxes is changed once, and the very next frame must show it.
struct ChangeScene {
    HeadlessHost host;
    Engine& e = host.GetEngine();
    RecordingDevice device;
    SceneRenderer renderer;
    Camera* camera = nullptr;
    SceneObject* parent = nullptr;
    SceneObject* other = nullptr;  // another parent, far from the first
    MeshRenderer* settled = nullptr;
    MeshRenderer* moving = nullptr;
    std::shared_ptr<Texture> picture = Texture::Solid(2, 2, Color::White(), "picture");
    int frame = 0;

    ChangeScene() {
        SceneObject& eye = e.CreateObject("camera");
        eye.GetNode().SetPosition({0, 0, -20});
        camera = &eye.AddComponent<Camera>();
        auto box = MeshBuilder::Box({1, 1, 1});
        Add(box, {-6, 0, 0});
        Add(box, {-3, 0, 0});
        parent = &e.CreateObject("parent");
        parent->GetNode().SetPosition({0, -3, 0});
        other = &e.CreateObject("other");
        other->GetNode().SetPosition({0, 5, 0});
        settled = &Add(MeshBuilder::Box({1, 1, 1}), {0, 0, 0});  // a mesh of its own
        settled->Owner().SetParent(parent);
        moving = &Add(box, {6, 0, 0});
        for (int i = 0; i <= SceneRenderer::kSettleFrames; ++i) Step();
    }
    MeshRenderer& Add(std::shared_ptr<const Mesh> mesh, Vec3 at) {
        SceneObject& o = e.CreateObject("part");
        o.GetNode().SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>(std::move(mesh));
        r.SetMaterial(Material::Create("m", Color(0, 0, 1)));
        return r;
    }
    // One frame, with the moving box a little further on.
    void Step() {
        ++frame;
        moving->GetNode().SetLocalPosition(moving->GetNode().LocalPosition() +
                                           Vec3{0, frame % 2 == 0 ? 0.001f : -0.001f, 0});
        host.RunFrame();
        renderer.Render(e, device, 1080, 1920);
    }
    const RecordingDevice::Pass& Pass() const { return device.passes.at(0); }
    // What the pass shows within a unit of `at`.
    std::vector<Shown> Near(Vec3 at) const {
        std::vector<Shown> out;
        for (const Shown& s : ShownBy(device, Pass()))
            if ((s.position - at).Length() <= 1.0f) out.push_back(s);
        return out;
    }
};

TEST(ChangeShows, TheBoxesStartInAChunkAndAPaletteGroup) {
    ChangeScene scene;
    EXPECT_EQ(scene.Pass().meshes.size(), 1u);
    ASSERT_EQ(scene.Pass().palettes.size(), 1u);
    // The settled boxes, moving when new, keep their slots for a while, drawn as nothing.
    const auto& palette = scene.Pass().palettes[0].palette;
    EXPECT_EQ(std::count_if(palette.begin(), palette.end(), [](auto& p) { return !Away(p); }), 1);
    for (MeshRenderer* r : {scene.settled, scene.moving}) {
        const std::vector<Shown> near = scene.Near(r->GetNode().Position());
        ASSERT_EQ(near.size(), 36u);  // a box's twelve triangles
        for (const Shown& s : near) EXPECT_EQ(s.color, Color(0, 0, 1));
    }
}

TEST(ChangeShows, EveryChangeOfAPartShowsInTheNextFrame) {
    using Check =
        std::function<void(const ChangeScene&, const std::vector<Shown>& near, Vec3 before)>;
    auto all = [](auto pred) -> Check {
        return [pred](const ChangeScene&, const std::vector<Shown>& near, Vec3) {
            ASSERT_FALSE(near.empty());
            for (const Shown& s : near) pred(s);
        };
    };
    const Check gone = [](const ChangeScene&, const std::vector<Shown>& near, Vec3) {
        EXPECT_TRUE(near.empty());
    };
    const Check moved = [](const ChangeScene& scene, const std::vector<Shown>& near, Vec3 before) {
        EXPECT_EQ(near.size(), 36u);
        EXPECT_TRUE(scene.Near(before).empty());
    };
    // A box of half the size: its corners 0.433 from its centre.
    const Check halved = [](const ChangeScene&, const std::vector<Shown>& near, Vec3) {
        ASSERT_EQ(near.size(), 36u);
        Vec3 centre;
        for (const Shown& s : near) centre = centre + s.position / 36.0f;
        for (const Shown& s : near) EXPECT_NEAR((s.position - centre).Length(), 0.433f, 1e-3f);
    };
    struct Case {
        const char* name;
        std::function<void(ChangeScene&, MeshRenderer&)> change;
        Check check;
    };
    const Case cases[] = {
        {"its material's colour",
         [](ChangeScene&, MeshRenderer& r) { r.GetMaterial()->color = Color(1, 0, 0); },
         all([](const Shown& s) { EXPECT_EQ(s.color, Color(1, 0, 0)); })},
        {"another material",
         [](ChangeScene&, MeshRenderer& r) {
             r.SetMaterial(Material::Create("green", Color(0, 1, 0)));
         },
         all([](const Shown& s) { EXPECT_EQ(s.color, Color(0, 1, 0)); })},
        {"emission",
         [](ChangeScene&, MeshRenderer& r) {
             r.GetMaterial()->EnableKeyword(Material::kEmissionKeyword);
             r.GetMaterial()->emissionColor = Color(0, 0.5f, 0);
         },
         all([](const Shown& s) {
             EXPECT_EQ(s.emission, (Vec3{0, 0.5f, 0}));
         })},
        {"the unlit shader",
         [](ChangeScene&, MeshRenderer& r) { r.GetMaterial()->shader = Material::Shader::Unlit; },
         all([](const Shown& s) { EXPECT_FALSE(s.lit); })},
        {"a texture",
         [](ChangeScene& scene, MeshRenderer& r) { r.GetMaterial()->mainTexture = scene.picture; },
         [](const ChangeScene& scene, const std::vector<Shown>& near, Vec3) {
             ASSERT_FALSE(near.empty());
             for (const Shown& s : near) EXPECT_EQ(s.texture, scene.picture->key.Id());
         }},
        {"its texture's pixels",
         [](ChangeScene& scene, MeshRenderer& r) {
             r.GetMaterial()->mainTexture = scene.picture;
             scene.Step();
             scene.picture->SetPixel(0, 0, Color(1, 0, 0));
             scene.picture->key.Touch();
         },
         [](const ChangeScene& scene, const std::vector<Shown>& near, Vec3) {
             ASSERT_FALSE(near.empty());
             const TextureId id = scene.picture->key.Id();
             for (const Shown& s : near) EXPECT_EQ(s.texture, id);
             EXPECT_EQ(scene.device.textures.at(id).revision, scene.picture->key.Revision());
         }},
        {"its texture emptied",
         [](ChangeScene& scene, MeshRenderer& r) {
             r.GetMaterial()->mainTexture = scene.picture;
             scene.Step();
             scene.picture->rgba.clear();  // nothing to show: plain white
         },
         all([](const Shown& s) { EXPECT_EQ(s.texture, 0u); })},
        {"see-through",
         [](ChangeScene&, MeshRenderer& r) { r.GetMaterial()->color = Color(0, 0, 1, 0.5f); },
         all([](const Shown& s) { EXPECT_TRUE(s.transparent); })},
        {"disabled", [](ChangeScene&, MeshRenderer& r) { r.SetEnabled(false); }, gone},
        {"enabled again",
         [](ChangeScene& scene, MeshRenderer& r) {
             r.SetEnabled(false);
             scene.Step();
             r.SetEnabled(true);
         },
         all([](const Shown& s) { EXPECT_EQ(s.color, Color(0, 0, 1)); })},
        {"its object deactivated",
         [](ChangeScene&, MeshRenderer& r) { r.Owner().SetActive(false); }, gone},
        {"another mesh",
         [](ChangeScene&, MeshRenderer& r) {
             r.SetSharedMesh(MeshBuilder::Box({0.5f, 0.5f, 0.5f}));
         },
         halved},
        {"its mesh edited",
         [](ChangeScene&, MeshRenderer& r) {
             auto mesh = MeshBuilder::Box({1, 1, 1});
             r.SetSharedMesh(mesh);
             std::vector<Vec3> v = mesh->Vertices();
             for (Vec3& p : v) p = p * 0.5f;
             mesh->SetVertices(std::move(v));
         },
         halved},
        {"moved under another parent",
         [](ChangeScene& scene, MeshRenderer& r) { r.Owner().SetParent(scene.other, false); },
         moved},
        {"its parent moved",
         [](ChangeScene& scene, MeshRenderer& r) {
             r.Owner().SetParent(scene.parent);  // the moving box has none yet
             scene.parent->GetNode().SetPosition({0, 0, 0});
         },
         moved},
        {"a layer the camera does not see",
         [](ChangeScene& scene, MeshRenderer& r) {
             scene.camera->cullingMask = ~(1u << 3);
             scene.Step();
             r.Owner().SetLayer(3);
         },
         gone},
        {"the camera's mask",
         [](ChangeScene& scene, MeshRenderer&) { scene.camera->cullingMask = ~1u; }, gone},
    };
    for (const Case& c : cases)
        for (const bool isSettled : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (isSettled ? ", settled" : ", moving"));
            auto scene = std::make_unique<ChangeScene>();
            MeshRenderer& r = isSettled ? *scene->settled : *scene->moving;
            const Vec3 before = r.GetNode().Position();
            c.change(*scene, r);
            scene->Step();
            c.check(*scene, scene->Near(r.GetNode().Position()), before);
        }
}

// A part placed again where it stood stays in its chunk; a camera that moves draws what it sees
// now in its very next frame.
TEST(ChangeShows, APartPlacedAgainWhereItStoodStaysInItsChunk) {
    ChangeScene scene;
    const Vec3 at = scene.settled->GetNode().Position();
    int built = 0;
    for (int i = 0; i < 5; ++i) {
        scene.settled->GetNode().SetPosition(at);
        scene.parent->GetNode().SetPosition(scene.parent->GetNode().Position());
        scene.Step();
        built += scene.renderer.Batcher().ChunksBuilt();
        const auto& palette = scene.Pass().palettes.at(0).palette;  // only the moving box shows
        EXPECT_EQ(std::count_if(palette.begin(), palette.end(), [](auto& p) { return !Away(p); }),
                  1);
    }
    EXPECT_EQ(built, 0);
    EXPECT_EQ(scene.Near(at).size(), 36u);
}

TEST(ChangeShows, ACameraThatMovedDrawsWhatItSeesNow) {
    ChangeScene scene;
    // A see-through box, drawn only when in view, far to the side.
    MeshRenderer& glass = scene.Add(MeshBuilder::Box({1, 1, 1}), {40, 0, 0});
    glass.GetMaterial()->color = Color(1, 1, 1, 0.5f);
    scene.Step();
    EXPECT_TRUE(scene.Near({40, 0, 0}).empty());
    scene.camera->GetNode().SetPosition({40, 0, -20});
    scene.Step();
    EXPECT_EQ(scene.Near({40, 0, 0}).size(), 36u);
    const Vec4 centre = scene.Pass().camera.viewProjection * Vec4(40, 0, 0, 1);
    EXPECT_NEAR(centre.x / centre.w, 0, 1e-5f);
    // The settled and moving boxes are drawn still, out of view or not.
    EXPECT_EQ(scene.Near(scene.settled->GetNode().Position()).size(), 36u);
    EXPECT_EQ(scene.Near(scene.moving->GetNode().Position()).size(), 36u);
}

// Moving parts of different sizes and colours keep their own slots when the list of renderers
// changes order (one leaves, the last takes its place; it comes back; another joins).
TEST(ChangeShows, MovingPartsKeepTheirOwnLooksWhenTheListChangesOrder) {
    ChangeScene scene;
    std::vector<MeshRenderer*> parts;
    for (int i = 0; i < 4; ++i) {
        const float size = 0.2f * static_cast<float>(i + 1);
        MeshRenderer& r = scene.Add(MeshBuilder::Box({size, size, size}),
                                    {3.0f * static_cast<float>(i) - 4, 4, 0});
        r.GetMaterial()->color = Color(0.2f * static_cast<float>(i + 1), 1, 0);
        parts.push_back(&r);
    }
    auto step = [&] {
        for (MeshRenderer* r : parts)
            r->GetNode().SetPosition(r->GetNode().Position() +
                                     Vec3{0, scene.frame % 2 == 0 ? 0.01f : -0.01f, 0});
        scene.Step();
    };
    auto expectEach = [&](const char* when) {
        SCOPED_TRACE(when);
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::vector<Shown> near = scene.Near(parts[i]->GetNode().Position());
            if (!parts[i]->Enabled()) {
                EXPECT_TRUE(near.empty());
                continue;
            }
            ASSERT_EQ(near.size(), 36u) << "part " << i;
            const float half = 0.1f * static_cast<float>(i + 1);
            for (const Shown& s : near) {
                EXPECT_EQ(s.color, Color(0.2f * static_cast<float>(i + 1), 1, 0));
                EXPECT_NEAR(std::abs(s.position.x - parts[i]->GetNode().Position().x), half, 1e-4f);
            }
        }
    };
    for (int i = 0; i < 3; ++i) step();
    expectEach("at first");
    parts[0]->SetEnabled(false);
    step();
    expectEach("one left");
    parts[0]->SetEnabled(true);
    step();
    expectEach("back again");
    parts[1]->SetEnabled(false);
    MeshRenderer& late = scene.Add(MeshBuilder::Box({1.0f, 1.0f, 1.0f}), {-4, 8, 0});
    late.GetMaterial()->color = Color(1, 1, 0);  // the fifth colour of the row
    parts.push_back(&late);
    step();
    expectEach("one left, one joined");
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

TEST(MeshBatcherGeometry, PaletteGroupsKeepPartsInTheirOwnSpaceWoundForTheirPlacement) {
    auto box = MeshBuilder::Box({1, 2, 3});
    for (Vec3 scale : {Vec3{1, 1, 1}, Vec3{-1, 1, 1}, Vec3{-2, -1, 1}}) {
        const Vec3 at{4, 5, 6};
        const Mat4 model = Mat4::TRS(at, Quat::Euler(10, 20, 30), scale);
        const bool mirrored = scale.x * scale.y * scale.z < 0;
        MeshData local;
        MeshBatcher::AppendLocal(local, *box, 0, 3, mirrored);
        ASSERT_EQ(local.vertices.size(), box->VertexCount());
        for (size_t i = 0; i < local.vertices.size(); ++i) {
            EXPECT_EQ(local.vertices[i].slot, 3);
            EXPECT_EQ(local.vertices[i].position, box->Vertices()[i]);
        }
        // Placed by the slot (and its normals by the cofactor matrix, as the shader does), the
        // faces are the GPU layer's front faces.
        const PaletteSlot slot = PaletteSlot::Of(model, Color::White());
        const Mat4 normals = model.Inverse().Transposed();
        MeshData placed = local;
        for (GpuVertex& v : placed.vertices) {
            v.position = slot.Apply(v.position);
            v.normal = normals.MultiplyVector(v.normal).Normalized();
        }
        ExpectGpuWinding(placed, at);
    }
}

}  // namespace
