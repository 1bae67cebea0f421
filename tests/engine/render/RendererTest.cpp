#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using engine::Bounds;
using engine::Camera;
using engine::Material;
using engine::MeshRenderer;
using engine::RenderScene;
using engine::SceneObject;
using engine::SpriteRenderer;
using engine::Vec3;

void ExpectVecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RendererTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();

    MeshRenderer& AddBox(SceneObject& o, Vec3 size, std::shared_ptr<Material> m = nullptr) {
        return o.AddComponent<MeshRenderer>(engine::MeshBuilder::Box(size), std::move(m));
    }
    // A perspective camera at `position` looking along +Z.
    Camera& AddCamera(Vec3 position, float depth = 0) {
        SceneObject& o = e.CreateObject("camera");
        o.GetNode().SetPosition(position);
        Camera& c = o.AddComponent<Camera>();
        c.depth = depth;
        return c;
    }
};

// --- Bounds -------------------------------------------------------------------------------------

TEST_F(RendererTest, BoundsAreTheWorldBoxOfTheTransformedMeshBox) {
    SceneObject& o = e.CreateObject("box");
    MeshRenderer& r = AddBox(o, {1, 2, 3});
    // Scale first (3, 1, 1) makes 3 x 2 x 3, then a quarter turn about Z swaps x and y.
    o.GetNode().SetLocalScale({3, 1, 1});
    o.GetNode().SetLocalEulerAngles({0, 0, 90});
    o.GetNode().SetPosition({5, 0, -1});
    const Bounds b = r.Bounds();
    ExpectVecNear(b.Size(), {2, 3, 3});
    ExpectVecNear(b.center, {5, 0, -1});

    // A child inherits its parent's movement and scale.
    SceneObject& parent = e.CreateObject("parent");
    parent.GetNode().SetPosition({0, 10, 0});
    parent.GetNode().SetLocalScale({2, 2, 2});
    SceneObject& child = e.CreateObject("child", &parent);
    child.GetNode().SetLocalPosition({1, 0, 0});
    MeshRenderer& cr = AddBox(child, {1, 1, 1});
    ExpectVecNear(cr.Bounds().center, {2, 10, 0});
    ExpectVecNear(cr.Bounds().Size(), {2, 2, 2});
    parent.GetNode().SetPosition({0, 0, 0});
    ExpectVecNear(cr.Bounds().center, {2, 0, 0});

    // An off-centre mesh box moves with its rotation.
    auto offset = std::make_shared<engine::Mesh>();
    offset->SetVertices({{1, 0, 0}, {3, 1, 0}, {3, 0, 1}});
    offset->SetTriangles({0, 1, 2});
    SceneObject& turned = e.CreateObject("turned");
    MeshRenderer& tr = turned.AddComponent<MeshRenderer>(offset);
    turned.GetNode().SetLocalEulerAngles({0, 0, 90});
    ExpectVecNear(tr.Bounds().center, {-0.5f, 2, 0.5f});
    ExpectVecNear(tr.Bounds().Size(), {1, 2, 1});
}

TEST_F(RendererTest, RendererWithoutGeometryHasAnEmptyBoxAtItsPosition) {
    SceneObject& o = e.CreateObject("empty");
    o.GetNode().SetPosition({1, 2, 3});
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    EXPECT_EQ(r.Bounds().center, (Vec3{1, 2, 3}));
    EXPECT_EQ(r.Bounds().Size(), Vec3::Zero());
    AddCamera({1, 2, -5});
    EXPECT_FALSE(r.IsVisible());
}

TEST_F(RendererTest, SpriteBoundsSitAroundThePivotAndFollowFlipsAndDrawnSize) {
    auto texture = engine::Texture::Solid(200, 100, engine::Color::White());
    auto sprite = engine::Sprite::FromTexture(texture, 100);  // 2 x 1 world units
    sprite->pivot = {0.25f, 0};
    SceneObject& o = e.CreateObject("sprite");
    auto& s = o.AddComponent<SpriteRenderer>(sprite);
    EXPECT_EQ(s.Size(), (engine::Vec2{2, 1}));  // taken from the first sprite
    o.GetNode().SetPosition({10, 0, 0});
    o.GetNode().SetLocalScale({2, 3, 1});
    Bounds b = s.Bounds();
    ExpectVecNear(b.Min(), {10 - 1, 0, 0});
    ExpectVecNear(b.Max(), {10 + 3, 3, 0});

    s.flipX = true;  // mirrored about the pivot
    b = s.Bounds();
    ExpectVecNear(b.Min(), {10 - 3, 0, 0});
    ExpectVecNear(b.Max(), {10 + 1, 3, 0});

    s.flipX = false;
    s.SetSize({4, 2});
    ExpectVecNear(s.Bounds().Size(), {4, 3, 0});  // simple mode ignores the drawn size
    s.drawMode = SpriteRenderer::DrawMode::Sliced;
    ExpectVecNear(s.Bounds().Size(), {8, 6, 0});
    ExpectVecNear(s.Bounds().Min(), {10 - 2, 0, 0});
    s.SetSprite(engine::Sprite::FromTexture(texture, 50));
    EXPECT_EQ(s.Size(), (engine::Vec2{4, 2}));  // a set size stays when the sprite changes
}

// --- Materials ----------------------------------------------------------------------------------

TEST_F(RendererTest, MaterialInstanceIsPrivateAndTheSharedOneStaysShared) {
    auto shared = Material::Create("paint", engine::Color::Red());
    SceneObject& a = e.CreateObject("a");
    SceneObject& b = e.CreateObject("b");
    MeshRenderer& ra = AddBox(a, {1, 1, 1}, shared);
    MeshRenderer& rb = AddBox(b, {1, 1, 1}, shared);

    std::shared_ptr<Material> instance = ra.GetMaterial();
    EXPECT_NE(instance, shared);
    EXPECT_EQ(instance->name, "paint (Instance)");
    EXPECT_EQ(ra.GetMaterial(), instance);  // made once
    EXPECT_EQ(ra.SharedMaterial(), instance);
    instance->color = engine::Color::Green();
    instance->EnableKeyword(Material::kEmissionKeyword);
    instance->SetColor("_EmissionColor", engine::Color::White() * 0.7f);

    EXPECT_EQ(shared->color, engine::Color::Red());
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(rb.SharedMaterial(), shared);
    EXPECT_EQ(rb.SharedMaterial()->color, engine::Color::Red());
    EXPECT_TRUE(ra.SharedMaterial()->EmissionEnabled());
    EXPECT_EQ(ra.SharedMaterial()->emissionColor, (engine::Color{0.7f, 0.7f, 0.7f, 0.7f}));

    // Changing the shared material reaches every renderer still using it.
    shared->color = engine::Color::Yellow();
    EXPECT_EQ(rb.SharedMaterial()->color, engine::Color::Yellow());
    EXPECT_EQ(ra.GetMaterial()->color, engine::Color::Green());
}

TEST_F(RendererTest, AssignedMaterialIsUsedAsTheInstanceAndCopiesMakeTheirOwn) {
    auto skin = Material::Create("skin");
    SceneObject& key = e.CreateObject("key");
    SceneObject& part = e.CreateObject("part", &key);
    MeshRenderer& edge = AddBox(key, {1, 1, 1});
    MeshRenderer& body = AddBox(part, {1, 1, 1});
    edge.SetMaterial(skin);
    body.SetMaterial(skin);
    EXPECT_EQ(edge.GetMaterial(), skin);
    EXPECT_EQ(body.GetMaterial(), skin);
    skin->color = engine::Color::Black();
    EXPECT_EQ(body.GetMaterial()->color, engine::Color::Black());

    SceneObject& copy = e.Instantiate(key);
    auto* copied = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->SharedMaterial(), skin);
    EXPECT_EQ(copied->SharedMesh(), edge.SharedMesh());
    copied->GetMaterial()->color = engine::Color::White();
    EXPECT_EQ(skin->color, engine::Color::Black());

    // A renderer with no material gets a default instance rather than nothing.
    SceneObject& bare = e.CreateObject("bare");
    MeshRenderer& br = AddBox(bare, {1, 1, 1});
    EXPECT_EQ(br.SharedMaterial(), nullptr);
    ASSERT_NE(br.GetMaterial(), nullptr);
    EXPECT_EQ(br.GetMaterial(), br.SharedMaterial());
}

TEST_F(RendererTest, MaterialSlotsAreInstancedAndAssignedTogether) {
    auto skin = Material::Create("skin"), wear = Material::Create("wear");
    SceneObject& o = e.CreateObject("body");
    MeshRenderer& r = AddBox(o, {1, 1, 1});
    r.SetSharedMaterials({skin, wear, nullptr});
    auto slots = r.GetMaterials();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_NE(slots[0], skin);
    EXPECT_NE(slots[1], wear);
    EXPECT_EQ(slots[2], nullptr);
    slots[1]->color = engine::Color::Green();
    EXPECT_EQ(wear->color, engine::Color::White());
    auto hair = Material::Create("hair");
    slots[2] = hair;
    r.SetMaterials(slots);
    EXPECT_EQ(r.SharedMaterials()[2], hair);
    EXPECT_EQ(r.GetMaterials()[2], hair);  // assigned, so not copied again
}

TEST(Material, KeywordsAndNamedColours) {
    Material m("lock");
    EXPECT_FALSE(m.EmissionEnabled());
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_EMISSION");
    EXPECT_EQ(m.Keywords().size(), 1u);
    EXPECT_TRUE(m.EmissionEnabled());
    Material copy = m;  // a renderer's instance
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.EmissionEnabled());
    EXPECT_TRUE(copy.EmissionEnabled());
    m.DisableKeyword("_NEVER_SET");
    m.EnableKeyword("_OTHER");
    EXPECT_FALSE(m.EmissionEnabled());

    m.SetColor("_Color", engine::Color::Red());
    EXPECT_EQ(m.color, engine::Color::Red());
    m.SetColor("_RimColor", engine::Color::Green());
    EXPECT_EQ(m.GetColor("_RimColor"), engine::Color::Green());
    EXPECT_TRUE(m.HasColor("_RimColor"));
    EXPECT_FALSE(m.HasColor("_Other"));
    EXPECT_EQ(m.GetColor("_Other"), engine::Color::Clear());
}

// --- Visibility ---------------------------------------------------------------------------------

TEST_F(RendererTest, VisibleWhenInsideAnEnabledCamerasViewAndCullingMask) {
    Camera& cam = AddCamera({0, 0, -10});
    SceneObject& o = e.CreateObject("box");
    MeshRenderer& r = AddBox(o, {1, 1, 1});
    EXPECT_TRUE(r.IsVisible());

    o.GetNode().SetPosition({0, 0, -20});  // behind the camera
    EXPECT_FALSE(r.IsVisible());
    o.GetNode().SetPosition({0, 0, 2000});  // beyond the far plane
    EXPECT_FALSE(r.IsVisible());
    o.GetNode().SetPosition({9, 0, 0});  // the portrait view is about 6.5 wide there
    EXPECT_FALSE(r.IsVisible());
    o.GetNode().SetPosition({3, 5, 0});
    EXPECT_TRUE(r.IsVisible());
    // Half inside at the edge still counts.
    const float halfWidth = std::tan(30.0f * engine::kDeg2Rad) * 10 * cam.Aspect();
    o.GetNode().SetPosition({halfWidth + 0.4f, 0, 0});
    EXPECT_TRUE(r.IsVisible());
    o.GetNode().SetPosition({halfWidth + 0.9f, 0, 0});
    EXPECT_FALSE(r.IsVisible());

    o.GetNode().SetPosition({0, 0, 0});
    o.SetLayer(8);
    cam.cullingMask = ~(1u << 8);
    EXPECT_FALSE(r.IsVisible());
    Camera& other = AddCamera({0, 0, 10});  // looks away from the box
    other.cullingMask = 1u << 8;
    EXPECT_FALSE(r.IsVisible());
    other.GetNode().SetEulerAngles({0, 180, 0});  // now it faces the box
    EXPECT_TRUE(r.IsVisible());

    other.SetEnabled(false);
    EXPECT_FALSE(r.IsVisible());
    cam.cullingMask = 0xFFFFFFFFu;
    EXPECT_TRUE(r.IsVisible());
    r.SetEnabled(false);
    EXPECT_FALSE(r.IsVisible());
    r.SetEnabled(true);
    cam.Owner().SetActive(false);
    EXPECT_FALSE(r.IsVisible());
}

TEST_F(RendererTest, ClosedOrDegenerateViewportsSeeNothing) {
    Camera& cam = AddCamera({0, 0, -10});
    SceneObject& o = e.CreateObject("box");
    MeshRenderer& r = AddBox(o, {1, 1, 1});
    ASSERT_TRUE(r.IsVisible());
    cam.rect = {0.5f, 0.5f, 0, 0};  // a side view closed to its centre point
    EXPECT_FALSE(r.IsVisible());
    cam.rect = {1.2f, 0, 1, 1};  // off the screen
    EXPECT_FALSE(r.IsVisible());
    cam.rect = {0, 0, 1, 1};
    cam.fieldOfView = 0;
    EXPECT_FALSE(r.IsVisible());
    cam.orthographic = true;
    cam.orthographicSize = 2;
    EXPECT_TRUE(r.IsVisible());
    o.GetNode().SetPosition({0, 2.6f, 0});
    EXPECT_FALSE(r.IsVisible());
    o.GetNode().SetPosition({0, 2.4f, 0});
    EXPECT_TRUE(r.IsVisible());
}

TEST_F(RendererTest, TemplateRenderersAreNeverVisible) {
    AddCamera({0, 0, -10});
    e.RegisterTemplate("Props/crate", [this](SceneObject& root) { AddBox(root, {1, 1, 1}); });
    const SceneObject* t = e.LoadTemplate("Props/crate");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->GetComponent<MeshRenderer>()->IsVisible());
    SceneObject& live = e.Instantiate(*t);
    EXPECT_TRUE(live.GetComponent<MeshRenderer>()->IsVisible());
}

// --- Draw lists ---------------------------------------------------------------------------------

TEST_F(RendererTest, ViewsListWhatEachCameraSeesInDrawOrder) {
    Camera& side = AddCamera({0, 0, -10}, 1);
    Camera& main = AddCamera({0, 0, -10}, -1);
    side.cullingMask = 1u << 9;
    main.cullingMask = ~(1u << 9);
    auto glass = Material::Create("glass");
    glass->renderMode = Material::RenderMode::Transparent;
    auto paint = Material::Create("paint");

    const auto place = [&](const char* name, float z,
                           std::shared_ptr<Material> m) -> MeshRenderer& {
        SceneObject& o = e.CreateObject(name);
        o.GetNode().SetPosition({0, 0, z});
        return AddBox(o, {1, 1, 1}, std::move(m));
    };
    MeshRenderer& farOpaque = place("farOpaque", 20, paint);
    MeshRenderer& nearOpaque = place("nearOpaque", 0, paint);
    MeshRenderer& nearGlass = place("nearGlass", 1, glass);
    MeshRenderer& farGlass = place("farGlass", 15, glass);
    MeshRenderer& hidden = place("hidden", -30, paint);  // behind both cameras
    auto sprite =
        engine::Sprite::FromTexture(engine::Texture::Solid(10, 10, engine::Color::White()));
    SceneObject& s1 = e.CreateObject("spriteFront");
    auto& front = s1.AddComponent<SpriteRenderer>(sprite);
    front.sortingOrder = 5;
    SceneObject& s2 = e.CreateObject("spriteBack");
    s2.GetNode().SetPosition({0, 0, 3});
    auto& back = s2.AddComponent<SpriteRenderer>(sprite);
    back.sortingOrder = -2;
    SceneObject& onSideLayer = e.CreateObject("sideOnly");
    onSideLayer.SetLayer(9);
    MeshRenderer& sideOnly = AddBox(onSideLayer, {1, 1, 1}, paint);
    (void)hidden;

    host.RunFrame();
    auto& scene = e.GetService<RenderScene>();
    const auto views = scene.Views();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].camera, &main);  // lower depth first
    EXPECT_EQ(views[1].camera, &side);

    std::vector<const engine::Renderer*> order;
    for (const auto& item : views[0].items) order.push_back(item.renderer);
    const std::vector<const engine::Renderer*> expected{&nearOpaque, &farOpaque, &farGlass,
                                                        &nearGlass,  &back,      &front};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(views[0].items[0].material, paint.get());
    EXPECT_EQ(views[0].items[2].group, RenderScene::DrawGroup::Transparent);
    EXPECT_EQ(views[0].items[4].sprite, sprite.get());
    ASSERT_EQ(views[1].items.size(), 1u);
    EXPECT_EQ(views[1].items[0].renderer, &sideOnly);

    // Destroyed and disabled renderers leave the lists with the frame.
    e.Destroy(nearOpaque.Owner());
    farGlass.SetEnabled(false);
    host.RunFrame();
    order.clear();
    for (const auto& item : scene.Views()[0].items) order.push_back(item.renderer);
    EXPECT_EQ(order, (std::vector<const engine::Renderer*>{&farOpaque, &nearGlass, &back, &front}));

    side.Owner().SetActive(false);
    host.RunFrame();
    ASSERT_EQ(scene.Views().size(), 1u);
    EXPECT_EQ(scene.Views()[0].camera, &main);
}

// Depths on both sides of the camera order as numbers do; draws at one depth go to the older
// renderer first, then the lower sub-mesh, whatever the renderers' order in the lists; sprites of
// one sorting order go farthest first.
TEST_F(RendererTest, ViewOrderHoldsAcrossTheCameraPlaneAndBreaksTiesByAge) {
    AddCamera({0, 0, -10});
    auto glass = Material::Create("glass");
    glass->renderMode = Material::RenderMode::Transparent;
    const auto place = [&](const char* name, Vec3 at, Vec3 size,
                           std::shared_ptr<Material> m = nullptr) -> MeshRenderer& {
        SceneObject& o = e.CreateObject(name);
        o.GetNode().SetPosition(at);
        return AddBox(o, size, std::move(m));
    };
    // Centred behind the camera, reaching in front of it: depth -2.
    MeshRenderer& around = place("around", {0, 0, -12}, {10, 10, 10});
    MeshRenderer& older = place("older", {1, 0, 0}, {1, 1, 1});
    MeshRenderer& younger = place("younger", {-1, 0, 0}, {1, 1, 1});
    auto two = std::make_shared<engine::Mesh>(*engine::MeshBuilder::Box({1, 1, 1}));
    const std::vector<uint32_t> all = two->Triangles();
    two->SetTriangles(std::span<const uint32_t>(all.data(), 18), 0);
    two->SetTriangles(std::span<const uint32_t>(all.data() + 18, 18), 1);
    SceneObject& split = e.CreateObject("split");
    split.GetNode().SetPosition({0, 1, 0});
    auto& halves = split.AddComponent<MeshRenderer>(two);
    halves.SetSharedMaterials({Material::Create("a"), Material::Create("b")});
    MeshRenderer& farGlass = place("farGlass", {0, 0, 5}, {1, 1, 1}, glass);
    MeshRenderer& aroundGlass = place("aroundGlass", {0, 0, -11}, {10, 10, 10}, glass);
    auto sprite =
        engine::Sprite::FromTexture(engine::Texture::Solid(10, 10, engine::Color::White()));
    SceneObject& s1 = e.CreateObject("nearSprite");
    auto& nearSprite = s1.AddComponent<SpriteRenderer>(sprite);
    SceneObject& s2 = e.CreateObject("farSprite");
    s2.GetNode().SetPosition({0, 0, 4});
    auto& farSprite = s2.AddComponent<SpriteRenderer>(sprite);
    // The older box leaves the list and comes back after the younger one.
    older.SetEnabled(false);
    older.SetEnabled(true);

    host.RunFrame();
    auto& scene = e.GetService<RenderScene>();
    std::vector<std::pair<const engine::Renderer*, int>> order;
    for (const auto& item : scene.Views()[0].items) order.push_back({item.renderer, item.subMesh});
    const std::vector<std::pair<const engine::Renderer*, int>> expected{
        {&around, 0},   {&older, 0},       {&younger, 0},   {&halves, 0},    {&halves, 1},
        {&farGlass, 0}, {&aroundGlass, 0}, {&farSprite, 0}, {&nearSprite, 0}};
    EXPECT_EQ(order, expected);
    EXPECT_FLOAT_EQ(scene.Views()[0].items[0].depth, -2);
    EXPECT_FLOAT_EQ(scene.Views()[0].items[6].depth, -1);
}

TEST_F(RendererTest, EachMaterialSlotDrawsItsSubMesh) {
    AddCamera({0, 0, -10});
    auto mesh = std::make_shared<engine::Mesh>(*engine::MeshBuilder::Box({1, 1, 1}));
    const std::vector<uint32_t> all = mesh->Triangles();
    mesh->SetTriangles(std::span<const uint32_t>(all.data(), 18), 0);
    mesh->SetTriangles(std::span<const uint32_t>(all.data() + 18, 18), 1);
    auto a = Material::Create("a"), b = Material::Create("b");
    b->renderMode = Material::RenderMode::Transparent;
    SceneObject& o = e.CreateObject("two");
    auto& r = o.AddComponent<MeshRenderer>(mesh);
    r.SetSharedMaterials({a, b, Material::Create("extra")});
    auto& scene = e.GetService<RenderScene>();
    scene.Collect();
    ASSERT_EQ(scene.Views().size(), 1u);
    const auto& items = scene.Views()[0].items;
    ASSERT_EQ(items.size(), 2u);  // the third slot has no sub-mesh to draw
    EXPECT_EQ(items[0].subMesh, 0);
    EXPECT_EQ(items[0].material, a.get());
    EXPECT_EQ(items[1].subMesh, 1);
    EXPECT_EQ(items[1].group, RenderScene::DrawGroup::Transparent);
}

TEST_F(RendererTest, MainLightIsTheChosenSunOrTheFirstEnabledLight) {
    auto& scene = e.GetService<RenderScene>();
    EXPECT_EQ(scene.MainLight(), nullptr);
    SceneObject& l1 = e.CreateObject("light1");
    auto& first = l1.AddComponent<engine::Light>();
    SceneObject& l2 = e.CreateObject("light2");
    auto& second = l2.AddComponent<engine::Light>();
    l2.GetNode().SetEulerAngles({90, 0, 0});
    EXPECT_EQ(scene.MainLight(), &first);
    e.GetService<engine::RenderSettings>().sun = &second;
    EXPECT_EQ(scene.MainLight(), &second);
    ExpectVecNear(second.Direction(), {0, -1, 0});
    l2.SetActive(false);
    EXPECT_EQ(scene.MainLight(), &first);
    e.Destroy(l1);
    host.RunFrame();
    EXPECT_EQ(scene.MainLight(), nullptr);
}

}  // namespace
