// The key templates. A key is laid out along its local +x: the bow (one model per key skin) left
// of the start marker, the row of parts the key controller builds from the marker on, each one
// pin spacing wide with its tooth (the cut), and the tip (the edge) after the last part.
//
// The edge and the parts stand turned -90° about x, so that their local z points up: a cut pushed
// along its local z by its depth rises, and lifts the pin riding on it. Their meshes are built
// upright and re-expressed for that turn.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/kit/Kit.h"
#include "content/kit/Layers.h"
#include "content/kit/Palette.h"
#include "content/lockkey/SideView.h"
#include "content/lockkey/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "lockkey/KeyController.h"
#include "lockkey/KeyCreator.h"
#include "lockkey/KeyPartController.h"
#include "lockkey/LockController.h"

namespace content {
namespace {

namespace mb = engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using namespace side_view;

// A key part is exactly one pin spacing wide, so that once the first pin stands over the middle
// of a part, every other pin does too.
constexpr float kPartWidth = LockController::kPinSpacing;
constexpr float kHalfPart = kPartWidth * 0.5f;

std::shared_ptr<engine::Mesh> Upright(std::shared_ptr<engine::Mesh> mesh) {
    return LengthAlongLocalZ(*mesh);
}

// --- Parts --------------------------------------------------------------------------------------

// The blade under one part: its pivot at the middle of its lower edge.
std::shared_ptr<engine::Mesh> BladeSegment() {
    return Upright(
        Moved(*mb::Box({kPartWidth, kBladeTop, kBladeThickness}), {0, kBladeTop / 2, 0}));
}

// The tooth of a part: a trapezoid as wide as the part at its foot, narrowing to a flat top on
// which a pin rests. Its foot stays inside the blade at every cut depth.
std::vector<Vec2> ToothOutline() {
    const float t = kToothTopWidth / 2;
    return {{-kHalfPart, 0}, {kHalfPart, 0}, {t, kToothHeight}, {-t, kToothHeight}};
}

// The same with a rounded crown: the flat top bulges a little between its shoulders.
std::vector<Vec2> RoundToothOutline() {
    std::vector<Vec2> out{{-kHalfPart, 0}, {kHalfPart, 0}};
    const float t = kToothTopWidth / 2;
    constexpr int kSteps = 6;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = static_cast<float>(i) / kSteps;
        const float x = t - 2 * t * a;
        const float bulge = 0.006f * (1 - (2 * a - 1) * (2 * a - 1));
        out.push_back({x, kToothHeight + bulge});
    }
    return out;
}

// The tooth's crest, shaded as if its edges were rounded over: the normals of its walls lean
// towards the top (outline +y), keeping a little of their own slant. Seen from the side the walls
// stand edge-on and nothing changes; seen from above, as the quarter turn shows the key, the row
// of teeth reads as one brass edge instead of facets alternating lit and unlit with the cuts. The
// flat side faces and the foot, inside the blade, keep their own normals.
std::shared_ptr<engine::Mesh> ToothMesh(const std::vector<Vec2>& outline) {
    constexpr float kOwnSlant = 0.3f;
    auto mesh = mb::Extrude(outline, kBladeThickness);
    std::vector<Vec3> normals = mesh->Normals();
    for (Vec3& n : normals)
        if (std::fabs(n.z) < 0.5f && n.y > -0.5f) n = Vec3{n.x * kOwnSlant, 1, 0}.Normalized();
    mesh->SetNormals(std::move(normals));
    return Upright(std::move(mesh));
}

void BuildKeyPart(engine::SceneObject& root, const std::vector<Vec2>& tooth, bool grooved) {
    root.GetNode().SetLocalEulerAngles(kLocalZUp);
    auto brass = NewPaint(palette::kKeySkins[0], "KeyBlade");
    Show(root, BladeSegment(), brass);
    auto& part = root.AddComponent<KeyPartController>();

    engine::SceneObject& cut = Child(root, "Cut");
    cut.SetLayer(kSideKeyLayer);
    auto toothMesh = ToothMesh(tooth);
    Show(cut, toothMesh, brass);
    cut.AddComponent<engine::MeshCollider>(toothMesh->Vertices());
    part._mDekoObject = &cut;

    if (grooved) {
        // The milled groove along the blade's face, in the blade's own shade.
        engine::SceneObject& groove = Child(root, "Groove");
        Show(groove,
             Upright(Moved(*mb::Box({kPartWidth, 0.025f, 0.004f}),
                           {0, 0.065f, -kBladeThickness / 2 - 0.002f})),
             NewPaint(palette::kChamber.WithAlpha(1), "KeyGroove"));
    }
}

// --- Key ----------------------------------------------------------------------------------------

// The tip beyond the last part: the blade narrowing to a blunt point. The edge's pivot stands
// half a part beyond the last part, so its outline starts half a part behind the pivot.
std::shared_ptr<engine::Mesh> TipMesh() {
    const float x0 = -kHalfPart, x1 = -kHalfPart + kTipWidth;
    const std::vector<Vec2> outline{{x0, 0}, {x1, 0.035f}, {x1, 0.075f}, {x0, kBladeTop}};
    return Upright(mb::Extrude(outline, kBladeThickness));
}

// The bow: shoulder, neck and a head of one of three shapes, as one mesh.
std::shared_ptr<engine::Mesh> BuildBowMesh(int shape) {
    constexpr float kPlate = 0.06f;
    std::vector<std::shared_ptr<const engine::Mesh>> parts;
    parts.push_back(Moved(*mb::RoundedBox({0.06f, 0.34f, kPlate}, 0.015f), {-0.03f, 0.13f, 0}));
    parts.push_back(
        Moved(*mb::RoundedBox({0.12f, 0.20f, kPlate * 0.9f}, 0.02f), {-0.11f, 0.13f, 0}));
    const Vec3 head{-0.38f, 0.13f, 0};
    switch (shape) {
        case 0:  // a ring
            parts.push_back(Moved(*mb::Torus(0.17f, 0.055f, 40, 14, mb::Axis::Z), head));
            break;
        case 1:  // a square plate with rounded corners
            parts.push_back(Moved(*mb::RoundedBox({0.38f, 0.38f, kPlate}, 0.08f, 6), head));
            break;
        default:  // a clover of three leaves
            for (Vec3 leaf : {Vec3{0.06f, 0.12f, 0}, Vec3{0.06f, -0.12f, 0}, Vec3{-0.12f, 0, 0}})
                parts.push_back(
                    Moved(*mb::Cylinder(0.12f, kPlate, 32, true, mb::Axis::Z), head + leaf));
            parts.push_back(Moved(*mb::Cylinder(0.10f, kPlate, 32, true, mb::Axis::Z), head));
            break;
    }
    return Combined(parts);
}

// Every key template shows nine bows of three shapes; each shape is built once and shared, as
// meshes are.
std::shared_ptr<const engine::Mesh> BowMesh(int shape) {
    static const std::array<std::shared_ptr<const engine::Mesh>, 3> kBows{
        BuildBowMesh(0), BuildBowMesh(1), BuildBowMesh(2)};
    return kBows[static_cast<size_t>(shape) % kBows.size()];
}

void BuildKey(engine::SceneObject& root, const char* partPath, int firstShape) {
    engine::Engine& e = root.GetEngine();
    auto& key = root.AddComponent<KeyController>();
    key.TemplateKeyPart = e.LoadTemplate(partPath);
    key._mKeyPartStartPositionObject = &Child(root, "KeyPartStartPosition");

    for (int i = 0; i < palette::kKeySkinCount; ++i) {
        engine::SceneObject& skin = Child(root, "Skin" + std::to_string(i + 1));
        Show(skin, BowMesh((firstShape + i) % 3),
             NewPaint(palette::kKeySkins[i], "KeySkin" + std::to_string(i + 1)));
        key._mSkinObjects.emplace_back(&skin);
    }

    engine::SceneObject& edge = Child(root, "Edge", {}, kLocalZUp);
    Show(edge, TipMesh(), NewPaint(palette::kKeySkins[0], "KeyBlade"));
    key._mEdgeObject = &edge;

    // Where a key chain hooks on: a small steel ring at the far end of the bow. A chain scales
    // itself by 20 to its handle, so the handle stands at an eightieth of the key's scale (and its
    // ring is drawn that much larger): a chain then hangs at a quarter of its authored size.
    constexpr float kHandleScale = 0.0125f;
    engine::SceneObject& handle = Child(root, "KeyChainHandle", {-0.60f, 0.13f, 0});
    handle.GetNode().SetLocalScale(Vec3::One() * kHandleScale);
    Show(handle, mb::Torus(0.045f / kHandleScale, 0.011f / kHandleScale, 24, 8, mb::Axis::Z),
         NewPaint(palette::kSpring, "KeyRing"));
    key._mKeyChainHandleObject = &handle;
}

}  // namespace

void RegisterKeyTemplates(engine::Engine& engine) {
    engine.RegisterTemplate(
        kKeyPartPath, [](engine::SceneObject& root) { BuildKeyPart(root, ToothOutline(), false); });
    engine.RegisterTemplate(kKeyPartRoundPath, [](engine::SceneObject& root) {
        BuildKeyPart(root, RoundToothOutline(), true);
    });
    engine.RegisterTemplate(kKeyTemplatePaths[0],
                            [](engine::SceneObject& root) { BuildKey(root, kKeyPartPath, 0); });
    engine.RegisterTemplate(kKeyTemplatePaths[1], [](engine::SceneObject& root) {
        BuildKey(root, kKeyPartRoundPath, 1);
    });
}

void FillKeyCreator(KeyCreator& creator) {
    engine::Engine& e = creator.GetEngine();
    creator.Templates.clear();
    for (const char* path : kKeyTemplatePaths)
        if (const engine::SceneObject* t = e.LoadTemplate(path)) creator.Templates.push_back(t);
}

}  // namespace content
