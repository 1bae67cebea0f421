// The customers' boxes, "Boxes/box1" (a wooden chest) and "Boxes/box2" (a small red safe). Each
// box faces -z, towards the shop camera. Everything visible hangs under "Model", which the "Put"
// clip drops onto the counter; the door swings open on its hinge in the "Open" clip, which calls
// DidOpenAnimation_FrameEvent when the door stands open and the coins spring out.
//
// The door carries the lock cylinder: its frame ("CylinderRoot") is turned half a turn about y so
// that the cylinder's +z looks out of the door, and the visual copy of the key, placed where the
// dummy key stands, slides in along the cylinder's -z as the player slides the real key. The
// keyhole and the copy both turn about that axis while the lock turns.

#include <string>
#include <vector>

#include "content/kit/Kit.h"
#include "content/kit/Palette.h"
#include "content/lockkey/Effects.h"
#include "content/lockkey/SideView.h"
#include "content/lockkey/Templates.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/MeshBuilder.h"
#include "lockkey/CylinderController.h"
#include "lockkey/DoorController.h"

namespace content {
namespace {

namespace mb = engine::MeshBuilder;
using engine::Vec3;

// The visual copy of the key is this small; its length along the door's depth scales the same.
constexpr float kCopyScale = 0.09f;
constexpr float kOpenDoorAngle = 115.0f;
constexpr float kOpenSeconds = 0.45f;
constexpr float kDoorStandsOpen = 0.35f;

struct BoxStyle {
    Vec3 size;  // outer size of the body
    engine::Color body, bodyDark, trim;
    float cornerRadius;
    bool dial;  // a round dial plate around the cylinder (the safe)
};

constexpr BoxStyle kChest{{0.52f, 0.40f, 0.40f},
                          palette::kBoxWood,
                          palette::kBoxWoodDark,
                          palette::kBoxMetal,
                          0.03f,
                          false};
constexpr BoxStyle kSafe{
    {0.46f, 0.46f, 0.42f}, palette::kBoxRed, palette::kBoxRedDark, palette::kBoxMetal, 0.05f, true};

std::shared_ptr<engine::AnimatorController> MakeBoxAnimator() {
    auto put = std::make_shared<engine::AnimationClip>("Put");
    put->AnimateLocalPosition(
        "Model",
        {{0, {0, 0.18f, 0}}, {0.18f, {0, 0, 0}}, {0.26f, {0, 0.03f, 0}}, {0.34f, {0, 0, 0}}});
    put->AnimateLocalScale("Model",
                           {{0, Vec3::One()}, {0.18f, {1.08f, 0.9f, 1.08f}}, {0.3f, Vec3::One()}});
    auto open = std::make_shared<engine::AnimationClip>("Open");
    open->AnimateLocalEulerAngles("Model/DoorPivot",
                                  {{0, {0, 0, 0}}, {kOpenSeconds, {0, kOpenDoorAngle, 0}}},
                                  engine::Interpolation::Smooth);
    open->AddEvent(kDoorStandsOpen, DoorController::kDidOpenEvent);

    auto c = std::make_shared<engine::AnimatorController>("BoxAnimator");
    c->AddState("Idle", nullptr);
    c->AddState("Put", put);
    c->AddState("Open", open);
    c->AddAnyStateTransition("Put").WhenTrigger(DoorController::kPutTrigger);
    c->AddAnyStateTransition("Open").WhenTrigger(DoorController::kOpenTrigger);
    c->AddTransition("Put", "Idle").AtExitTime();
    return c;
}

void AddCoins(engine::SceneObject& model, DoorController& door, const BoxStyle& s) {
    // A little pile of coins inside, seen once the door is open.
    engine::SceneObject& pile = Child(model, "CoinPile", {0, 0.03f, 0.02f});
    std::vector<std::shared_ptr<const engine::Mesh>> coins;
    for (int i = 0; i < 7; ++i) {
        const float x = -0.12f + 0.04f * static_cast<float>(i);
        const float y = 0.012f * static_cast<float>(i % 3);
        coins.push_back(Moved(*mb::Cylinder(0.035f, 0.012f, 20), {x, y, 0.02f * (i % 2)}));
    }
    Show(pile, Combined(coins), NewPaint(palette::kCoin, "Coin"));

    engine::SceneObject& burst = Child(model, "CoinParticle", {0, s.size.y * 0.4f, -0.05f});
    auto& p = burst.AddComponent<engine::ParticleSystem>();
    p.main.duration = 1.0f;
    p.main.looping = false;
    p.main.playOnCreate = false;
    p.main.startLifetime = {0.9f, 1.3f};
    p.main.startSpeed = {1.4f, 2.2f};
    p.main.startSize = {0.05f, 0.07f};
    p.main.startColor = palette::kCoin;
    p.main.gravityModifier = 0.6f;
    p.main.simulationSpace = engine::SimulationSpace::World;
    p.emission.rateOverTime = 0;
    p.emission.bursts.push_back({.time = 0, .minCount = 14, .maxCount = 18});
    p.shape.shape = engine::ParticleShape::Cone;
    p.shape.angle = 30;
    p.shape.radius = 0.05f;
    p.shape.rotation = {-35, 0, 0};  // up and out towards the shop
    door._mCoinParticle = &p;
}

void AddCylinder(engine::SceneObject& door, DoorController& controller, const BoxStyle& s,
                 Vec3 centre) {
    engine::SceneObject& root = Child(door, "CylinderRoot", centre, {0, 180, 0});
    engine::SceneObject& cylinder = Child(root, "Cylinder");
    auto& c = cylinder.AddComponent<CylinderController>();
    // Looks out of the door along the cylinder's +z.
    Show(cylinder, Moved(*mb::Cylinder(0.055f, 0.02f, 32, true, mb::Axis::Z), {0, 0, 0.01f}),
         NewPaint(palette::kPlug, "BoxCylinder"));
    if (s.dial) {
        engine::SceneObject& dial = Child(cylinder, "Dial");
        Show(dial, Moved(*mb::Torus(0.085f, 0.012f, 40, 10, mb::Axis::Z), {0, 0, 0.012f}),
             NewPaint(s.trim, "Dial"));
    }

    // The keyhole turns about its own x, which this turn points out of the door.
    engine::SceneObject& hole = Child(cylinder, "Hole", {0, 0, 0.021f}, {0, 270, 0});
    Show(hole, mb::Box({0.004f, 0.06f, 0.013f}), NewPaint(palette::kChamber, "Keyhole"));
    c._mHoleObject = &hole;

    // A stand-in key where the copy of the player's key will stand when fully inserted: the
    // key's shoulder at the cylinder's face, its blade (the key's +x) pointing into the door.
    const float bladeMiddle = (side_view::kBladeTop + side_view::kToothHeight) * 0.5f;
    engine::SceneObject& dummy =
        Child(cylinder, "DummyKey", {0, -bladeMiddle * kCopyScale, 0.021f}, {0, 90, 0});
    dummy.GetNode().SetLocalScale(Vec3::One() * kCopyScale);
    Show(dummy, Moved(*mb::Box({0.6f, 0.3f, 0.06f}), {-0.3f, 0.13f, 0}),
         NewPaint(palette::kKeySkins[0], "DummyKey"));
    c._mDummyKeyTransform = &dummy;

    engine::SceneObject& circle =
        AddPulsingCircle(root, "CorrectCircle", {0, 0, 0.03f}, 0.09f, palette::kCorrectGlow);
    controller._mCorrectCircleObject = &circle;
}

void BuildBox(engine::SceneObject& root, const BoxStyle& s) {
    auto& door = root.AddComponent<DoorController>();
    root.AddComponent<engine::Animator>(
        root.GetEngine().GetService<engine::AnimationLibrary>().LoadController(kBoxAnimatorPath));

    engine::SceneObject& model = Child(root, "Model");
    const float wall = 0.03f;
    const Vec3 sz = s.size;
    // The body: a shell open at the front, its floor on the pivot.
    std::vector<std::shared_ptr<const engine::Mesh>> shell{
        Moved(*mb::RoundedBox({sz.x, wall, sz.z}, 0.01f), {0, wall / 2, 0}),
        Moved(*mb::RoundedBox({sz.x, wall, sz.z}, 0.01f), {0, sz.y - wall / 2, 0}),
        Moved(*mb::RoundedBox({wall, sz.y, sz.z}, 0.01f), {-sz.x / 2 + wall / 2, sz.y / 2, 0}),
        Moved(*mb::RoundedBox({wall, sz.y, sz.z}, 0.01f), {sz.x / 2 - wall / 2, sz.y / 2, 0}),
        Moved(*mb::RoundedBox({sz.x, sz.y, wall}, 0.01f), {0, sz.y / 2, sz.z / 2 - wall / 2}),
    };
    engine::SceneObject& body = Child(model, "Body");
    Show(body, Combined(shell), NewPaint(s.body, "BoxBody"));
    engine::SceneObject& inside = Child(model, "Inside");
    Show(inside,
         Moved(*mb::Box({sz.x - 2 * wall, sz.y - 2 * wall, 0.004f}),
               {0, sz.y / 2, sz.z / 2 - wall - 0.003f}),
         NewPaint(s.bodyDark, "BoxInside"));
    std::vector<std::shared_ptr<const engine::Mesh>> trims;
    // Bands round the floor's and the lid's edges: they stand out of the shell only at its rim.
    for (float y : {0.0f, sz.y})
        trims.push_back(
            Moved(*mb::RoundedBox({sz.x + 0.01f, 0.03f, sz.z + 0.01f}, 0.01f), {0, y, 0}));
    engine::SceneObject& trim = Child(model, "Trim");
    Show(trim, Combined(trims), NewPaint(s.trim, "BoxTrim"));

    // The door hangs on a hinge at the front left edge.
    const float doorWidth = sz.x - 2 * wall, doorHeight = sz.y - 2 * wall;
    engine::SceneObject& pivot =
        Child(model, "DoorPivot", {-sz.x / 2 + wall, wall, -sz.z / 2 + 0.015f});
    engine::SceneObject& panel = Child(pivot, "Door");
    Show(panel,
         Moved(*mb::RoundedBox({doorWidth, doorHeight, 0.03f}, s.cornerRadius * 0.5f),
               {doorWidth / 2, doorHeight / 2, 0}),
         NewPaint(s.bodyDark, "BoxDoor"));
    engine::SceneObject& hinge = Child(pivot, "Hinge");
    Show(hinge, Moved(*mb::Cylinder(0.012f, doorHeight * 0.8f, 12), {0, doorHeight / 2, -0.01f}),
         NewPaint(s.trim, "Hinge"));
    AddCylinder(panel, door, s, {doorWidth / 2, doorHeight / 2, -0.016f});

    AddCoins(model, door, s);
}

}  // namespace

void RegisterBoxTemplates(engine::Engine& engine) {
    engine.GetService<engine::AnimationLibrary>().RegisterController(kBoxAnimatorPath,
                                                                     MakeBoxAnimator);
    engine.RegisterTemplate("Boxes/box1",
                            [](engine::SceneObject& root) { BuildBox(root, kChest); });
    engine.RegisterTemplate("Boxes/box2", [](engine::SceneObject& root) { BuildBox(root, kSafe); });
}

}  // namespace content
