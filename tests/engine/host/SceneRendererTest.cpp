// The scene renderer against a device that records what it is sent: passes per camera, meshes
// with their materials, sprites and particles as quads, canvases as batched 2D geometry, and the
// GPU cache that uploads once and releases what the CPU side let go of.

#include "engine/host/gl/SceneRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Font.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/RichText.h"
#include "engine/host/RecordingDevice.h"
#include "engine/host/gl/MeshBatcher.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraCapture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;
using namespace engine::gl;
using hosttest::RecordingDevice;

// The screen's centre is (540, 960), and the pixel positions expected of the canvas tests below
// are worked out from it.
constexpr int kWidth = 1080, kHeight = 1920;

// Builds a scene in a headless engine, draws it into the recorder and leaves the outcome in
// device.passes. The order of the members matters: the engine reference needs the host, and the
// renderer is destroyed before the device and the host it worked with.
class SceneRendererTest : public ::testing::Test {
protected:
    HeadlessHost host;
    Engine& e = host.GetEngine();
    RecordingDevice device;
    SceneRenderer renderer;

    // One engine frame (views are collected at its end), then one drawn frame.
    void Frame() {
        host.RunFrame();
        renderer.Render(e, device, kWidth, kHeight);
    }

    Camera& AddCamera(const std::string& name, Vec3 position, float depth = 0) {
        SceneObject& o = e.CreateObject(name);
        o.GetNode().SetPosition(position);
        auto& c = o.AddComponent<Camera>();
        c.depth = depth;
        return c;
    }

    MeshRenderer& AddMesh(const std::string& name, std::shared_ptr<const Mesh> mesh, Vec3 position,
                          std::shared_ptr<Material> material = nullptr) {
        SceneObject& o = e.CreateObject(name);
        o.GetNode().SetPosition(position);
        auto& r = o.AddComponent<MeshRenderer>(std::move(mesh));
        // Without a material the renderer keeps the one it starts with, which is enough for tests
        // that only look at meshes.
        if (material) r.SetMaterial(std::move(material));
        return r;
    }

    // An overlay canvas at one unit per pixel: canvas (0, 0) is the screen's centre.
    Canvas& AddCanvas() { return e.CreateObject("Canvas").AddComponent<Canvas>(); }

    // With the default anchors and pivot, position is the offset of the rect's centre from its
    // parent's centre, in canvas units.
    SceneObject& AddRect(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        SceneObject& o = e.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return o;
    }
};

// A mesh too large to be merged while it is new (see MeshBatcher), so that it is drawn on its own.
std::shared_ptr<Mesh> Ball() {
    auto m = MeshBuilder::Sphere(1, 160, 120);
    EXPECT_GT(m->VertexCount(), MeshBatcher::kDynamicVertexLimit);
    return m;
}

std::shared_ptr<Texture> Picture(int w, int h) {
    return Texture::Solid(w, h, Color::White(), "picture");
}

// --- Passes -------------------------------------------------------------------------------------

TEST_F(SceneRendererTest, CamerasDrawInDepthOrderWithTheirRectsAndRenderTargetsFirst) {
    // The cameras are created in neither depth nor drawing order, so the passes cannot come out
    // right by accident. The mirror has the highest depth and must still be drawn first, because
    // others may show its texture.
    Camera& right = AddCamera("right", {0, 0, -10}, 2);
    right.rect = {0.5f, 0, 0.5f, 1};
    right.clearFlags = Camera::ClearFlags::Depth;
    Camera& full = AddCamera("full", {0, 0, -10}, 1);
    full.backgroundColor = Color(0.1f, 0.2f, 0.3f);
    Camera& mirror = AddCamera("mirror", {0, 0, -10}, 5);
    mirror.targetTexture = std::make_shared<RenderTexture>(256, 128);
    mirror.clearFlags = Camera::ClearFlags::Nothing;
    Frame();

    ASSERT_EQ(device.passes.size(), 3u);
    const CameraPass& target = device.passes[0].camera;
    EXPECT_EQ(target.target, mirror.targetTexture->key.Id());
    // A camera with a target fills the target's own size, not the screen's.
    EXPECT_EQ(target.viewport, (Rect{0, 0, 256, 128}));
    EXPECT_EQ(target.clear, ClearMode::Nothing);
    ASSERT_TRUE(device.textures.count(target.target));
    EXPECT_TRUE(device.textures.at(target.target).renderTarget);
    EXPECT_EQ(device.textures.at(target.target).width, 256);

    const CameraPass& first = device.passes[1].camera;
    // Target 0 stands for the screen.
    EXPECT_EQ(first.target, 0u);
    EXPECT_EQ(first.viewport, (Rect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(first.clear, ClearMode::ColorAndDepth);
    EXPECT_EQ(first.clearColor, full.backgroundColor);
    const CameraPass& second = device.passes[2].camera;
    // The normalised rect is scaled to pixels: x 0.5 and width 0.5 of 1080 give 540 each.
    EXPECT_EQ(second.viewport, (Rect{kWidth / 2, 0, kWidth / 2, kHeight}));
    EXPECT_EQ(second.clear, ClearMode::Depth);
    EXPECT_EQ(device.last.passes, 3);
}

TEST_F(SceneRendererTest, EachPassDrawsWhatItsLayerMaskSees) {
    Camera& all = AddCamera("all", {0, 0, -10}, 0);
    Camera& noThree = AddCamera("noThree", {0, 0, -10}, 1);
    // Every bit but bit 3 is set, so this camera sees all layers except layer 3.
    noThree.cullingMask = ~(1u << 3);
    auto ball = Ball();
    AddMesh("default", ball, {0, 0, 0});
    AddMesh("layer3", ball, {2, 0, 0}).Owner().SetLayer(3);
    Frame();
    ASSERT_EQ(device.passes.size(), 2u);
    EXPECT_EQ(device.passes[0].meshes.size(), 2u);
    EXPECT_EQ(device.passes[1].meshes.size(), 1u);
    EXPECT_EQ(device.passes[1].meshes[0].model.m[3][0], 0.0f);  // the one on the default layer
    (void)all;
}

// --- Meshes and materials -----------------------------------------------------------------------

TEST_F(SceneRendererTest, MaterialInstancesBecomeDrawParameters) {
    AddCamera("camera", {0, 0, -10});
    auto box = Ball();
    auto plain = Material::Create("plain", Color(1, 0, 0));
    auto glass = Material::Create("glass", Color(0, 1, 0, 0.5f));
    auto glow = Material::Create("glow", Color::White(), Material::Shader::Unlit);
    glow->EnableKeyword(Material::kEmissionKeyword);
    glow->emissionColor = Color(0.5f, 0.25f, 0);
    auto picture = Picture(4, 4);
    glow->mainTexture = picture;
    AddMesh("plain", box, {-2, 0, 0}, plain);
    AddMesh("glass", box, {0, 0, 0}, glass);
    AddMesh("glow", box, {2, 0, 0}, glow);
    Frame();

    ASSERT_EQ(device.passes.size(), 1u);
    const auto& draws = device.passes[0].meshes;
    ASSERT_EQ(draws.size(), 3u);
    // The glass is drawn in an order of its own, so draws are found by their x translation instead
    // of by index. Comparing floats exactly works because -2, 0 and 2 are stored without rounding.
    // The x must be one of the three placed above, as the result is dereferenced at once.
    auto at = [&](float x) {
        return *std::find_if(draws.begin(), draws.end(),
                             [x](const MeshDraw& d) { return d.model.m[3][0] == x; });
    };
    const MeshDraw p = at(-2), g = at(0), w = at(2);
    EXPECT_EQ(p.material.color, Color(1, 0, 0));
    EXPECT_TRUE(p.material.lit);
    EXPECT_FALSE(p.material.transparent);
    EXPECT_FALSE(p.material.emission);
    // Texture 0 means that the material has none.
    EXPECT_EQ(p.material.texture, 0u);
    EXPECT_TRUE(g.material.transparent);  // alpha below 1 blends
    EXPECT_FALSE(w.material.lit);
    EXPECT_TRUE(w.material.emission);
    EXPECT_EQ(w.material.emissionColor, Color(0.5f, 0.25f, 0));
    EXPECT_EQ(w.material.texture, picture->key.Id());
    EXPECT_TRUE(device.textures.at(picture->key.Id()).options.repeat);
    // One shared mesh is one upload.
    EXPECT_EQ(device.meshUploads, (std::vector<MeshId>{box->Id()}));
}

TEST_F(SceneRendererTest, EachSubMeshDrawsWithItsSlotsMaterial) {
    AddCamera("camera", {0, 0, -10});
    auto mesh = Ball();
    // A copy, taken before SetTriangles replaces the mesh's own list; the spans below point into
    // it.
    const std::vector<uint32_t> all = mesh->Triangles(0);
    // The cut must fall on a multiple of three: 18 indices are six whole triangles, and the rest
    // go to the second sub-mesh.
    mesh->SetTriangles(std::span<const uint32_t>(all.data(), 18), 0);
    mesh->SetTriangles(std::span<const uint32_t>(all.data() + 18, all.size() - 18), 1);
    MeshRenderer& r = AddMesh("two", mesh, {0, 0, 0});
    r.SetMaterials({Material::Create("a", Color(1, 0, 0)), Material::Create("b", Color(0, 0, 1))});
    Frame();
    const auto& draws = device.passes.at(0).meshes;
    ASSERT_EQ(draws.size(), 2u);
    // The two draws may come in either order; a sum of 1 means that one is sub-mesh 0 and the
    // other sub-mesh 1.
    EXPECT_EQ(draws[0].subMesh + draws[1].subMesh, 1);
    for (const MeshDraw& d : draws)
        EXPECT_EQ(d.material.color, d.subMesh == 0 ? Color(1, 0, 0) : Color(0, 0, 1));
    const MeshData& data = device.meshes.at(mesh->Id());
    ASSERT_EQ(data.subMeshes.size(), 2u);
    // The sub-meshes lie one after the other in a single index list, so the second starts at 18,
    // where the first ends.
    EXPECT_EQ(data.subMeshes[0].first, 0u);
    EXPECT_EQ(data.subMeshes[0].count, 18u);
    EXPECT_EQ(data.subMeshes[1].first, 18u);
    EXPECT_EQ(data.subMeshes[1].count, all.size() - 18);
}

TEST_F(SceneRendererTest, MeshDataTurnsTheWindingAndFillsMissingAttributes) {
    // One front face at z = 0, facing -Z: its corners turn as Mesh.h says, cross pointing out.
    Mesh m;
    // Here (b - a) × (c - a) is (0, 1, 0) × (1, 0, 0) = (0, 0, -1), which points out of the front
    // face.
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    m.SetColors({Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1, 0.5f)});
    const MeshData data = SceneRenderer::ToMeshData(m);
    // The last two corners are swapped, which turns the winding round while the vertices stay in
    // place.
    ASSERT_EQ(data.indices, (std::vector<uint32_t>{0, 2, 1}));
    // The GPU layer's front faces have their cross product pointing into the surface.
    const Vec3 a = data.vertices[0].position, b = data.vertices[2].position,
               c = data.vertices[1].position;
    // In the new index order the product is (1, 0, 0) × (0, 1, 0) = (0, 0, 1), the opposite of
    // before.
    EXPECT_GT(Vec3::Dot(Vec3::Cross(b - a, c - a), {0, 0, 1}), 0);
    // Normals were missing: computed, pointing out of the front (-Z).
    for (const GpuVertex& v : data.vertices) EXPECT_NEAR(v.normal.z, -1, 1e-5);
    EXPECT_EQ(data.vertices[2].color[2], 255);
    // Alpha 0.5 is 127.5 of 255 and rounds up to 128.
    EXPECT_EQ(data.vertices[2].color[3], 128);
    EXPECT_EQ(data.vertices[0].uv, (Vec2{0, 0}));  // no uvs: zero
}

// --- The GPU cache ------------------------------------------------------------------------------

TEST_F(SceneRendererTest, AChangedMeshIsUploadedAgainUnderItsId) {
    AddCamera("camera", {0, 0, -10});
    std::shared_ptr<Mesh> mesh = Ball();
    AddMesh("ball", mesh, {0, 0, 0});
    Frame();
    // The second frame finds the mesh at the revision already uploaded, so it must send nothing.
    Frame();
    EXPECT_EQ(device.meshUploads.size(), 1u);
    // New normals change the mesh's revision but not its id, so the upload replaces the old data
    // instead of adding a second mesh.
    mesh->RecalculateNormals(Mesh::Shading::Smooth);
    Frame();
    ASSERT_EQ(device.meshUploads.size(), 2u);
    EXPECT_EQ(device.meshUploads[1], mesh->Id());
    EXPECT_EQ(device.meshRevisions.at(mesh->Id()), mesh->Revision());
}

TEST_F(SceneRendererTest, GpuObjectsAreReleasedOnceTheirMeshAndTextureAreGone) {
    AddCamera("camera", {0, 0, -10});
    auto box = Ball();
    auto material = Material::Create("m");
    material->mainTexture = Picture(2, 2);
    // The ids are noted now, because the mesh and the material are let go of below.
    const MeshId meshId = box->Id();
    const TextureId textureId = material->mainTexture->key.Id();
    // A second ball with a mesh of its own, to show that only what is gone gets released.
    MeshRenderer& kept = AddMesh("kept", Ball(), {3, 0, 0});
    SceneObject& doomed = AddMesh("doomed", box, {0, 0, 0}, material).Owner();
    // From here on only the scene object keeps the mesh and the material alive. With these local
    // references still held, destroying the object would release nothing.
    box.reset();
    material.reset();
    Frame();
    EXPECT_EQ(renderer.CachedMeshCount(), 2u);
    EXPECT_TRUE(device.meshes.count(meshId));
    EXPECT_TRUE(device.textures.count(textureId));

    e.Destroy(doomed);
    Frame();  // the object goes at the end of the engine's frame, its mesh with it
    EXPECT_EQ(device.meshReleases, (std::vector<MeshId>{meshId}));
    EXPECT_EQ(device.textureReleases, (std::vector<TextureId>{textureId}));
    EXPECT_EQ(renderer.CachedMeshCount(), 1u);
    EXPECT_TRUE(device.meshes.count(kept.SharedMesh()->Id()));
    Frame();
    EXPECT_EQ(device.meshReleases.size(), 1u);  // released once
}

// --- Sprites and particles ----------------------------------------------------------------------

TEST_F(SceneRendererTest, SpritesAreQuadsAroundTheirPivotInWorldSpace) {
    AddCamera("camera", {0, 0, -10});
    auto texture = Picture(200, 100);
    auto sprite = Sprite::FromTexture(texture, 100);  // 2 × 1 world units
    sprite->rect = {100, 0, 100, 100};                // the right half: 1 × 1
    sprite->pivot = {0, 0};
    SceneObject& o = e.CreateObject("sprite");
    o.GetNode().SetPosition({1, 2, 0});
    auto& sr = o.AddComponent<SpriteRenderer>(sprite);
    sr.color = Color(1, 1, 1, 0.5f);
    Frame();
    const QuadBatch& quads = device.passes.at(0).quads;
    ASSERT_EQ(quads.Batches().size(), 1u);
    EXPECT_EQ(quads.Batches()[0].textures[0], texture->key.Id());
    ASSERT_EQ(quads.VertexCount(), 4u);
    const QuadVertex& bl = quads.Vertices()[0];
    const QuadVertex& tr = quads.Vertices()[2];
    EXPECT_FLOAT_EQ(bl.x, 1);
    EXPECT_FLOAT_EQ(bl.y, 2);
    EXPECT_FLOAT_EQ(tr.x, 2);
    EXPECT_FLOAT_EQ(tr.y, 3);
    EXPECT_FLOAT_EQ(bl.u, 0.5f);
    EXPECT_FLOAT_EQ(tr.u, 1.0f);
    EXPECT_EQ(bl.a, 128);
    EXPECT_TRUE(device.passes[0].camera.quadsDepthTest);

    // Flipped, the quad mirrors about the pivot, and so does its picture.
    sr.flipX = true;
    Frame();
    const QuadVertex& fbl = device.passes.at(0).quads.Vertices()[0];
    EXPECT_FLOAT_EQ(fbl.x, 1);
    EXPECT_FLOAT_EQ(device.passes[0].quads.Vertices()[1].x, 0);
    EXPECT_FLOAT_EQ(fbl.u, 0.5f);
}

TEST_F(SceneRendererTest, ParticlesFaceTheCameraFarthestFirst) {
    Camera& camera = AddCamera("camera", {0, 0, -10});
    // The camera is turned so that quads merely lined up with the world axes would fail the checks
    // below.
    camera.GetNode().SetRotation(Quat::Euler(0, 30, 0));
    SceneObject& o = e.CreateObject("sparks");
    auto& ps = o.AddComponent<ParticleSystem>();
    // Without speed the particles stay where they were emitted, and with a rate of 0 the six from
    // Emit are the only ones.
    ps.main.startSpeed = 0;
    ps.main.startSize = 0.5f;
    ps.main.startColor = Color(1, 0.5f, 0);
    ps.emission.rateOverTime = 0;
    ps.shape.shape = ParticleShape::Sphere;
    ps.shape.radius = 2;
    ps.Emit(6);
    Frame();
    const QuadBatch& quads = device.passes.at(0).quads;
    ASSERT_EQ(quads.VertexCount(), 6u * 4);
    const Vec3 right = camera.GetNode().Right(), forward = camera.GetNode().Forward();
    // Larger than any depth in the scene, so the first particle passes.
    float lastDepth = 1e9f;
    for (uint32_t q = 0; q < 6; ++q) {
        const QuadVertex* v = &quads.Vertices()[q * 4];
        const Vec3 bl{v[0].x, v[0].y, v[0].z}, br{v[1].x, v[1].y, v[1].z};
        // The bottom edge runs along the camera's right, as long as the particle is wide.
        EXPECT_NEAR(Vec3::Dot(br - bl, right), 0.5f, 1e-4);
        EXPECT_NEAR(Vec3::Dot(br - bl, forward), 0, 1e-4);
        // All corners of a quad that faces the camera are equally deep, so one corner can stand
        // for the particle. The small margin below absorbs rounding.
        const float depth = Vec3::Dot(bl - camera.GetNode().Position(), forward);
        EXPECT_LE(depth, lastDepth + 1e-4f);
        lastDepth = depth;
        EXPECT_EQ(v[0].g, 128);
    }
}

// --- Canvases -----------------------------------------------------------------------------------

TEST_F(SceneRendererTest, OverlayCanvasesDrawInScreenPixelsAfterEveryCamera) {
    AddCamera("camera", {0, 0, -10});
    Canvas& canvas = AddCanvas();
    auto& image = AddRect(canvas.Owner(), "image", {100, -200}, {80, 40}).AddComponent<Image>();
    image.color = Color(0, 1, 0);
    Frame();
    ASSERT_EQ(device.passes.size(), 2u);
    const RecordingDevice::Pass& overlay = device.passes[1];
    EXPECT_FALSE(overlay.camera.quadsDepthTest);
    EXPECT_EQ(overlay.camera.clear, ClearMode::Nothing);
    EXPECT_EQ(overlay.camera.viewport, (Rect{0, 0, kWidth, kHeight}));
    // The UI is rasterised at the screen's own pixels even while the scene's drawing is lowered;
    // the cameras are not.
    EXPECT_TRUE(overlay.camera.fullResolution);
    EXPECT_FALSE(device.passes[0].camera.fullResolution);
    // The viewport maps its projection to pixels one to one.
    const Vec4 corner = overlay.camera.viewProjection * Vec4(kWidth, kHeight, 0, 1);
    EXPECT_NEAR(corner.x, 1, 1e-5);
    EXPECT_NEAR(corner.y, 1, 1e-5);
    ASSERT_EQ(overlay.quads.VertexCount(), 4u);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const QuadVertex& v : overlay.quads.Vertices()) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        EXPECT_EQ(v.mode, static_cast<uint8_t>(QuadMode::Solid));
        EXPECT_EQ(v.g, 255);
    }
    EXPECT_EQ((Rect{x0, y0, x1 - x0, y1 - y0}), (Rect{600, 740, 80, 40}));
}

TEST_F(SceneRendererTest, ButtonsOfOnePanelAndFontShareOneDrawCall) {
    Canvas& canvas = AddCanvas();
    auto panel = Sprite::FromTexture(Picture(32, 32));
    for (int i = 0; i < 6; ++i) {
        SceneObject& button = AddRect(canvas.Owner(), "button", {0, i * 120.0f}, {300, 100});
        auto& image = button.AddComponent<Image>();
        image.sprite = panel;
        auto& label = AddRect(button, "label", {0, 0}, {300, 100}).AddComponent<Label>();
        label.SetText("Button " + std::to_string(i));
    }
    Frame();
    ASSERT_EQ(device.passes.size(), 1u);
    const QuadBatch& quads = device.passes[0].quads;
    ASSERT_EQ(quads.Batches().size(), 1u);
    ASSERT_EQ(quads.Batches()[0].textureCount, 2);
    EXPECT_EQ(quads.Batches()[0].textures[0], panel->texture->key.Id());
    const TextureId atlas = quads.Batches()[0].textures[1];
    ASSERT_NE(atlas, 0u);
    EXPECT_TRUE(device.textures.at(atlas).distanceField);
    EXPECT_EQ(device.textures.at(atlas).width, Font::kAtlasWidth);
    EXPECT_EQ(device.last.drawCalls, 1);

    // The atlas is uploaded again only when glyphs were added.
    const size_t uploads = device.textureUploads.size();
    Frame();
    EXPECT_EQ(device.textureUploads.size(), uploads);
}

TEST_F(SceneRendererTest, AnUnchangedCanvasStaysOnTheGpuAndAMovedItemIsSentAlone) {
    Canvas& canvas = AddCanvas();
    auto panel = Sprite::FromTexture(Picture(32, 32));
    std::vector<Image*> images;
    for (int i = 0; i < 3; ++i) {
        auto& image =
            AddRect(canvas.Owner(), "image", {0, i * 120.0f}, {300, 100}).AddComponent<Image>();
        image.sprite = panel;
        images.push_back(&image);
    }
    Frame();
    ASSERT_EQ(device.keptUploads.size(), 1u);
    const MeshId id = device.keptUploads[0];
    const std::vector<QuadVertex> first = device.passes.at(0).quads.Vertices();
    ASSERT_EQ(first.size(), 12u);

    // Nothing changed: drawn again from the GPU, nothing sent.
    Frame();
    EXPECT_EQ(device.keptUploads.size(), 1u);
    EXPECT_TRUE(device.keptUpdates.empty());
    EXPECT_EQ(device.passes.at(0).keptDraws, (std::vector<MeshId>{id}));
    EXPECT_EQ(device.passes.at(0).quads.Vertices().size(), 12u);

    // One image moves and another changes colour: only their vertices go, each as one run, and
    // the kept batch draws as a fresh one would.
    images[1]->GetRectTransform()->SetAnchoredPosition({50, 120});
    images[2]->color = Color(1, 0, 0);
    Frame();
    EXPECT_EQ(device.keptUploads.size(), 1u);
    ASSERT_EQ(device.keptUpdates.size(), 2u);
    EXPECT_EQ(device.keptUpdates[0].first, 4u);
    EXPECT_EQ(device.keptUpdates[0].count, 4u);
    EXPECT_EQ(device.keptUpdates[1].first, 8u);
    const std::vector<QuadVertex> kept = device.passes.at(0).quads.Vertices();
    EXPECT_FLOAT_EQ(kept[4].x, first[4].x + 50);
    EXPECT_EQ(kept[8].g, 0);
    EXPECT_EQ(kept[8].mode, first[8].mode);
    EXPECT_EQ(kept[0].x, first[0].x);

    // A new item changes the batch's shape: it is made again under the same id.
    AddRect(canvas.Owner(), "more", {0, 400}, {10, 10}).AddComponent<Image>();
    Frame();
    ASSERT_EQ(device.keptUploads.size(), 2u);
    EXPECT_EQ(device.keptUploads[1], id);
    EXPECT_EQ(device.kept.at(id).VertexCount(), 16u);

    // A canvas that is gone gives its batch's geometry back; the next new canvas takes the
    // batch over, so that canvases coming and going allocate nothing.
    e.Destroy(canvas.Owner());
    Frame();
    ASSERT_EQ(device.kept.count(id), 1u);
    EXPECT_EQ(device.kept.at(id).VertexCount(), 0u);
    Canvas& next = AddCanvas();
    AddRect(next.Owner(), "image", {0, 0}, {10, 10}).AddComponent<Image>();
    Frame();
    EXPECT_EQ(device.passes.back().keptDraws, (std::vector<MeshId>{id}));
    EXPECT_EQ(device.kept.at(id).VertexCount(), 4u);
}

TEST_F(SceneRendererTest, OnlyAFewGoneCanvasesKeepTheirBatches) {
    std::vector<SceneObject*> canvases;
    for (size_t i = 0; i < SceneRenderer::kSpareCanvases + 2; ++i) {
        Canvas& c = AddCanvas();
        AddRect(c.Owner(), "image", {0, 0}, {10, 10}).AddComponent<Image>();
        canvases.push_back(&c.Owner());
    }
    Frame();
    ASSERT_EQ(device.kept.size(), SceneRenderer::kSpareCanvases + 2);
    for (SceneObject* c : canvases) e.Destroy(*c);
    Frame();
    EXPECT_EQ(device.kept.size(), SceneRenderer::kSpareCanvases);
    for (const auto& [id, batch] : device.kept) EXPECT_TRUE(batch.Empty());
}

TEST_F(SceneRendererTest, KeptCanvasesKeepPaintersOrderWithWhatIsStreamedAroundThem) {
    Camera& camera = AddCamera("camera", {0, 0, -10});
    Canvas& canvas = AddCanvas();
    canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    AddRect(canvas.Owner(), "image", {0, 0}, {100, 100}).AddComponent<Image>();
    auto sprite = Sprite::FromTexture(Picture(8, 8), 100);
    e.CreateObject("sprite").AddComponent<SpriteRenderer>(sprite);
    Frame();
    Frame();
    // The sprite streams before the canvas in the camera's pass: two batches, sprite first.
    const QuadBatch& quads = device.passes.at(0).quads;
    ASSERT_EQ(quads.Batches().size(), 2u);
    EXPECT_EQ(quads.Batches()[0].textures[0], sprite->texture->key.Id());
    EXPECT_EQ(quads.Batches()[1].textureCount, 0);
    EXPECT_EQ(device.passes.at(0).keptDraws.size(), 1u);
}

TEST_F(SceneRendererTest, AMaskClipsInPixelsAndStartsItsOwnBatch) {
    Canvas& canvas = AddCanvas();
    SceneObject& viewport = AddRect(canvas.Owner(), "viewport", {0, 0}, {200, 100});
    viewport.AddComponent<RectMask>();
    // Wider than the mask, so part of it has to be cut off by the clip rectangle.
    AddRect(viewport, "inside", {0, 0}, {400, 40}).AddComponent<Image>();
    // A child of the canvas and not of the viewport, so the mask does not apply to it.
    AddRect(canvas.Owner(), "outside", {0, 300}, {50, 50}).AddComponent<Image>();
    Frame();
    const QuadBatch& quads = device.passes.at(0).quads;
    ASSERT_EQ(quads.Batches().size(), 2u);
    EXPECT_TRUE(quads.Batches()[0].clipped);
    const Rect clip = quads.Batches()[0].clip;
    // The mask is centred on the screen: 540 - 100 = 440 across and 960 - 50 = 910 up.
    EXPECT_NEAR(clip.x, 440, 1e-3);
    EXPECT_NEAR(clip.y, 910, 1e-3);
    EXPECT_NEAR(clip.width, 200, 1e-3);
    EXPECT_NEAR(clip.height, 100, 1e-3);
    EXPECT_FALSE(quads.Batches()[1].clipped);
}

TEST_F(SceneRendererTest, CameraCanvasesDrawInTheirCamerasPass) {
    Camera& world = AddCamera("world", {0, 0, -10}, 0);
    Camera& ui = AddCamera("ui", {0, 0, -10}, 1);
    ui.clearFlags = Camera::ClearFlags::Depth;
    ui.cullingMask = 1u << 5;
    Canvas& canvas = AddCanvas();
    canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    // The canvas is tied to this camera, whose mask lets through only layer 5; the canvas must be
    // on that layer to be seen.
    canvas.worldCamera = &ui;
    canvas.Owner().SetLayer(5);
    AddRect(canvas.Owner(), "image", {0, 0}, {100, 100}).AddComponent<Image>();
    Frame();
    ASSERT_EQ(device.passes.size(), 2u);  // no overlay pass
    // The other camera's mask was left at its default, but the canvas belongs to the ui camera
    // alone.
    EXPECT_TRUE(device.passes[0].quads.Empty());
    const QuadBatch& quads = device.passes[1].quads;
    ASSERT_EQ(quads.VertexCount(), 4u);
    // In front of the camera at the plane distance, in the middle of its view.
    const QuadVertex& v = quads.Vertices()[0];
    // The camera stands at z -10 and looks along +Z, so the canvas plane lies planeDistance
    // further on.
    EXPECT_NEAR(v.z, -10 + canvas.planeDistance, 1e-3);
    // After the division by w, the view runs from -1 to 1. The image's left edge is 50 of the 540
    // pixels from the centre to the side, about 0.09, so 0.2 leaves some room.
    const Vec4 clip = device.passes[1].camera.viewProjection * Vec4(v.x, v.y, v.z, 1);
    EXPECT_LT(std::abs(clip.x / clip.w), 0.2f);
    (void)world;
}

TEST_F(SceneRendererTest, AWorldSpaceCanvasWithoutACameraIsNotDrawnOverTheScreen) {
    Canvas& canvas = AddCanvas();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    AddRect(canvas.Owner(), "image", {0, 0}, {100, 100}).AddComponent<Image>();
    Frame();  // no camera tagged as the main one: nothing sees the canvas
    EXPECT_TRUE(device.passes.empty());
    EXPECT_EQ(device.last.drawCalls, 0);
}

TEST_F(SceneRendererTest, ARawImageShowsACamerasRenderTexture) {
    Camera& side = AddCamera("side", {5, 0, 0});
    side.targetTexture = std::make_shared<RenderTexture>(64, 64);
    Canvas& canvas = AddCanvas();
    auto& view = AddRect(canvas.Owner(), "view", {0, 0}, {64, 64}).AddComponent<RawImage>();
    view.texture = side.targetTexture;
    Frame();
    ASSERT_EQ(device.passes.size(), 2u);
    EXPECT_EQ(device.passes[0].camera.target, side.targetTexture->key.Id());
    EXPECT_EQ(device.passes[1].quads.Batches().at(0).textures[0], side.targetTexture->key.Id());
    EXPECT_TRUE(device.textureUploads.empty());  // a render target has nothing to upload
}

// A GPU-only texture gives its pixels up once they are uploaded, and is drawn from the GPU's copy
// until it changes: then its new pixels are sent and freed in turn. A texture kept on the CPU
// keeps its pixels.
TEST_F(SceneRendererTest, AGpuOnlyTexturesPixelsLeaveTheCpuOnceUploaded) {
    auto gpuOnly = Picture(8, 4);
    gpuOnly->gpuOnly = true;
    auto kept = Picture(2, 2);
    Canvas& canvas = AddCanvas();
    auto& a = AddRect(canvas.Owner(), "a", {0, 0}, {64, 64}).AddComponent<RawImage>();
    a.texture = gpuOnly;
    auto& b = AddRect(canvas.Owner(), "b", {100, 0}, {64, 64}).AddComponent<RawImage>();
    b.texture = kept;
    const TextureId id = gpuOnly->key.Id();
    auto batchTextures = [this] {
        std::vector<TextureId> out;
        for (const auto& batch : device.passes.at(0).quads.Batches())
            for (TextureId t : batch.textures)
                if (t != 0) out.push_back(t);
        return out;
    };
    Frame();
    ASSERT_TRUE(device.textures.count(id));
    EXPECT_EQ(device.textures.at(id).width, 8);
    EXPECT_TRUE(gpuOnly->rgba.empty());
    EXPECT_EQ(gpuOnly->rgba.capacity(), 0u);  // freed, not only cleared
    EXPECT_TRUE(kept->IsValid());
    EXPECT_EQ(std::count(device.textureUploads.begin(), device.textureUploads.end(), id), 1);

    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(std::count(device.textureUploads.begin(), device.textureUploads.end(), id), 1);
    EXPECT_TRUE(device.textureReleases.empty());
    const std::vector<TextureId> drawn = batchTextures();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), id), drawn.end());

    // Changed: the new pixels go up, and leave the CPU again.
    *gpuOnly = *Texture::Solid(16, 4, Color::Black(), "again");
    gpuOnly->gpuOnly = true;
    gpuOnly->key.Touch();
    Frame();
    EXPECT_EQ(std::count(device.textureUploads.begin(), device.textureUploads.end(), id), 2);
    EXPECT_EQ(device.textures.at(id).width, 16);
    EXPECT_TRUE(gpuOnly->rgba.empty());

    // Changed without pixels to send: nothing stale is drawn.
    gpuOnly->key.Touch();
    Frame();
    EXPECT_EQ(device.textureReleases, (std::vector<TextureId>{id}));
    const std::vector<TextureId> after = batchTextures();
    EXPECT_EQ(std::find(after.begin(), after.end(), id), after.end());
}

// A painted texture is painted when it is first drawn, once: a picture no camera shows is never
// painted. A GPU-only one gives its pixels up after the upload and is drawn from the GPU's copy;
// a reader on the CPU after that has them painted again, and the GPU's copy stands (painting is
// no change). A renderer without the copy (a GPU that lost it) has them painted for its upload.
TEST_F(SceneRendererTest, APaintedTextureIsPaintedWhenFirstDrawnAndOnce) {
    int paints = 0;
    auto painted = Texture::Painted(4, 2, "painted", [&] {
        ++paints;
        std::vector<uint8_t> rgba(4 * 2 * 4, 255);
        rgba[0] = 10;  // the top left pixel
        return rgba;
    });
    painted->gpuOnly = true;
    Canvas& canvas = AddCanvas();
    auto& image = AddRect(canvas.Owner(), "image", {0, 0}, {64, 64}).AddComponent<RawImage>();
    image.texture = painted;
    image.Owner().SetActive(false);
    const TextureId id = painted->key.Id();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(paints, 0);
    EXPECT_FALSE(device.textures.count(id));

    image.Owner().SetActive(true);
    Frame();
    EXPECT_EQ(paints, 1);
    ASSERT_TRUE(device.textures.count(id));
    EXPECT_EQ(device.textures.at(id).width, 4);
    EXPECT_EQ(device.textures.at(id).firstPixel, 0x0AFFFFFFu);
    EXPECT_EQ(painted->rgba.capacity(), 0u);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(std::count(device.textureUploads.begin(), device.textureUploads.end(), id), 1);
    ASSERT_FALSE(device.passes.at(0).quads.Batches().empty());
    EXPECT_EQ(device.passes.at(0).quads.Batches()[0].textures[0], id);

    EXPECT_EQ(painted->PixelAt(0, 0), Color::Rgb8(10, 255, 255, 255));
    EXPECT_EQ(paints, 2);
    Frame();
    EXPECT_EQ(std::count(device.textureUploads.begin(), device.textureUploads.end(), id), 1);
    EXPECT_TRUE(device.textureReleases.empty());
    EXPECT_EQ(device.passes.at(0).quads.Batches()[0].textures[0], id);

    std::vector<uint8_t>().swap(painted->rgba);
    RecordingDevice fresh;
    SceneRenderer again;
    host.RunFrame();
    again.Render(e, fresh, kWidth, kHeight);
    EXPECT_EQ(paints, 3);
    ASSERT_TRUE(fresh.textures.count(id));
    EXPECT_EQ(fresh.textures.at(id).firstPixel, 0x0AFFFFFFu);
    EXPECT_EQ(painted->rgba.capacity(), 0u);
}

// Pixels read on the CPU before the first draw are the ones uploaded: no second painting.
TEST_F(SceneRendererTest, APaintedTextureReadBeforeItsFirstDrawIsUploadedAsRead) {
    int paints = 0;
    auto painted = Texture::Painted(2, 2, "painted", [&] {
        ++paints;
        return std::vector<uint8_t>(2 * 2 * 4, 40);
    });
    EXPECT_EQ(painted->PixelAt(1, 1), Color::Rgb8(40, 40, 40, 40));
    Canvas& canvas = AddCanvas();
    AddRect(canvas.Owner(), "image", {0, 0}, {64, 64}).AddComponent<RawImage>().texture = painted;
    Frame();
    Frame();
    EXPECT_EQ(paints, 1);
    ASSERT_TRUE(device.textures.count(painted->key.Id()));
    EXPECT_EQ(device.textures.at(painted->key.Id()).firstPixel, 0x28282828u);
    EXPECT_TRUE(painted->IsValid());  // not GPU-only: the pixels stay
}

TEST_F(SceneRendererTest, GlyphsStayRightWhenALaterLabelGrowsTheAtlas) {
    // A font of its own, so that its atlas starts empty.
    std::shared_ptr<const Font> font =
        Font::LoadFromFile(Font::DefaultFontDirectory() + "/DejaVuSans.ttf");
    ASSERT_TRUE(font);
    Canvas& canvas = AddCanvas();
    auto& first = AddRect(canvas.Owner(), "first", {0, 600}, {800, 100}).AddComponent<Label>();
    first.font = font;
    first.SetText("A");
    // Enough distinct letters to outgrow the atlas's first height.
    std::string many;
    for (char32_t c = 0x0410; c < 0x0450; ++c) many += EncodeUtf8(std::u32string(1, c));
    for (char32_t c = 0x03B1; c < 0x03CA; ++c) many += EncodeUtf8(std::u32string(1, c));
    for (char32_t c = U'a'; c <= U'z'; ++c) many += static_cast<char>(c);
    for (char32_t c = 0x00C0; c < 0x0100; ++c) many += EncodeUtf8(std::u32string(1, c));
    auto& second = AddRect(canvas.Owner(), "second", {0, 0}, {1000, 1200}).AddComponent<Label>();
    second.font = font;
    second.fontSize = 20;
    second.SetText(many);
    Frame();
    // The first label laid its glyph while the atlas had its first height; the second made it
    // grow.
    ASSERT_GT(font->AtlasHeight(), 256);

    // The first label's glyph has the uvs of its place in the grown atlas.
    const Rect expected = font->AtlasUv(font->Glyph(U'A').pixels);
    const QuadBatch& quads = device.passes.at(0).quads;
    const QuadVertex& bl = quads.Vertices().at(0);
    EXPECT_NEAR(bl.u, expected.x, 1e-6);
    EXPECT_NEAR(bl.v, expected.y, 1e-6);
    EXPECT_EQ(device.textures.at(quads.Batches()[0].textures[bl.slot]).height, font->AtlasHeight());
}

// --- Capture ------------------------------------------------------------------------------------

TEST_F(SceneRendererTest, ACaptureDrawsTheCamerasIntoATargetAndReadsTheRectangleBack) {
    Camera& background = AddCamera("background", {0, 0, -10}, 0);
    Camera& front = AddCamera("front", {0, 0, -10}, 1);
    front.clearFlags = Camera::ClearFlags::Depth;
    // Enabled but not asked for in the first capture, so it must not add a pass there.
    Camera& other = AddCamera("other", {0, 0, -10}, 2);
    AddMesh("ball", Ball(), {0, 0, 0});
    Frame();
    renderer.InstallCapturer(e, device);
    ASSERT_TRUE(CameraCapture::Available());

    const auto picture = CameraCapture::Capture({&background, &front}, {10, 20, 4, 3}, false);
    ASSERT_TRUE(picture);
    // A clearing pass, then the two cameras in the order given, all into one target.
    ASSERT_EQ(device.passes.size(), 3u);
    const TextureId target = device.passes[0].camera.target;
    // Any id but 0, so the capture does not draw over the screen.
    ASSERT_NE(target, 0u);
    EXPECT_EQ(device.textures.at(target).width, kWidth);
    EXPECT_EQ(device.passes[1].camera.target, target);
    EXPECT_EQ(device.passes[1].camera.clear, ClearMode::ColorAndDepth);
    // The second camera keeps its own clear flag; clearing colour here would wipe out what the
    // first one drew.
    EXPECT_EQ(device.passes[2].camera.clear, ClearMode::Depth);
    EXPECT_EQ(device.passes[1].meshes.size(), 1u);
    EXPECT_EQ(device.reads, (std::vector<TextureId>{target}));
    // The rectangle's pixels, top row first, made opaque.
    EXPECT_EQ(picture->width, 4);
    EXPECT_EQ(picture->height, 3);
    EXPECT_EQ(picture->format, TextureFormat::RGB24);
    // The recorder reads back coordinates as colours. The rectangle's rows are y 20 to 22, and the
    // top one comes first, so pixel (0, 0) is (10, 22) and pixel (3, 2) is (10 + 3, 20).
    EXPECT_EQ(picture->PixelAt(0, 0), Color::Rgb8(10, 22, 7, 255));
    EXPECT_EQ(picture->PixelAt(3, 2), Color::Rgb8(13, 20, 7, 255));
    // With true as the last argument the alpha is kept, here the recorder's 200.
    EXPECT_EQ(CameraCapture::Capture({&front}, {0, 0, 2, 2}, true)->PixelAt(0, 0).a, 200.0f / 255);

    // Nothing to draw: no picture.
    other.SetEnabled(false);
    // A disabled camera draws nothing, and a rectangle of width 0 has no pixels; both give a null
    // picture.
    EXPECT_FALSE(CameraCapture::Capture({&other}, {0, 0, 2, 2}, false));
    EXPECT_FALSE(CameraCapture::Capture({&front}, {0, 0, 0, 2}, false));
}

TEST_F(SceneRendererTest, TheCapturerGoesWithItsRenderer) {
    {
        // The capturer is reached through static functions, so it could outlast the renderer
        // behind it. The inner scope destroys the renderer, which has to take the capturer away
        // with it.
        SceneRenderer scoped;
        scoped.InstallCapturer(e, device);
        EXPECT_TRUE(CameraCapture::Available());
    }
    EXPECT_FALSE(CameraCapture::Available());
}

}  // namespace
