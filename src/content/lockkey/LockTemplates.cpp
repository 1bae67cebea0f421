// The lock and pin templates of the side view: a cut-away pin-tumbler lock.
//
// The lock is authored in its own frame, whose +z is the cut face (see SideView.h): behind the
// pins stands the brass plug (the rotation object) inside a dark steel housing (the body), with
// the keyway slot across the plug and a bright band on the shear line at the plug's top. The
// housing, plug and band sit in the cylinder container, which the lock stretches along x to its
// pin count, so the whole lock grows with its pins.
//
// A pin keeps its template's world rotation when the lock takes it, so the pin templates are
// authored in world axes (the side camera looks along +z): from the key up, the tip (edge), the
// red bottom pin, the correct line, the silver top pin and the spring hanging from the top of
// its chamber. The bottom pin and the spring stretch along their local z, which points up.

#include <cmath>
#include <string>
#include <vector>

#include "content/kit/Kit.h"
#include "content/kit/Palette.h"
#include "content/lockkey/Effects.h"
#include "content/lockkey/SideView.h"
#include "content/lockkey/Templates.h"
#include "engine/anim/Animation.h"
#include "engine/render/MeshBuilder.h"
#include "lockkey/CorrectEffectController.h"
#include "lockkey/CorrectLineController.h"
#include "lockkey/EmissionAnimationController.h"
#include "lockkey/LockController.h"
#include "lockkey/LockCreator.h"
#include "lockkey/LockPinController.h"
#include "lockkey/LockVariablePinController.h"

namespace content {
namespace {

namespace mb = engine::MeshBuilder;
using engine::Vec3;
using side_view::kShearLineY;

// --- Pins (world axes) --------------------------------------------------------------------------

constexpr float kPinRadius = 0.033f;
constexpr float kTipHeight = 0.035f;
constexpr float kBottomPinHeight = 0.10f;  // before the lock stretches it to the key
constexpr float kLineHeight = 0.02f;
constexpr float kTopPinHeight = 0.14f;
constexpr float kChamberWidth = 0.086f;
// Behind the pins, in front of the plug and housing.
constexpr float kChamberZ = 0.046f;
// The rays start well above the highest cut the key can have.
constexpr float kRayOriginY = 0.45f;
constexpr float kRaySpread = 0.02f;

struct PinColumn {
    float springTop;     // the fixed, upper end of the spring
    float springHeight;  // the spring's length before it is stretched
    float chamberTop;
};
constexpr PinColumn kFixedColumn{0.80f, 0.30f, 0.83f};
// Three segments stand above the current one, so the column of a variable pin is taller.
constexpr PinColumn kVariableColumn{1.25f, 0.35f, 1.28f};

std::shared_ptr<engine::Mesh> Standing(std::shared_ptr<engine::Mesh> m) {
    return StandingOnPivot(*m);
}

std::shared_ptr<engine::Mesh> PinCylinder(float radius, float height) {
    return Standing(mb::Cylinder(radius, height, 20));
}

// The tip: a blunt cone pointing down at the key, its apex at the pivot.
std::shared_ptr<engine::Mesh> TipMesh() {
    auto cone = mb::Cone(kPinRadius, kTipHeight, 20, true);
    return Standing(Transformed(*cone, engine::Mat4::Rotate(engine::Quat::Euler(180, 0, 0))));
}

void AddChamber(engine::SceneObject& pin, const PinColumn& column) {
    // The bore above the shear line in which the top pin and spring move, and the cap that
    // closes it.
    const float height = column.chamberTop - kShearLineY;
    engine::SceneObject& bore = Child(pin, "Chamber", {0, kShearLineY, kChamberZ});
    Show(bore, Standing(mb::Box({kChamberWidth, height, 0.004f})),
         NewPaint(palette::kChamber, "Chamber"));
    engine::SceneObject& cap = Child(pin, "ChamberCap", {0, column.chamberTop, 0.02f});
    Show(cap, Standing(mb::RoundedBox({kChamberWidth + 0.02f, 0.03f, 0.05f}, 0.008f)),
         NewPaint(palette::kHousingRim, "HousingRim"));
}

engine::SceneObject& AddSpring(engine::SceneObject& pin, const PinColumn& column) {
    engine::SceneObject& spring = Child(pin, "Spring", {0, column.springTop, 0}, kLocalZUp);
    auto coil = Memo("Spring " + std::to_string(column.springHeight), [&column] {
        auto helix = CoilSpring(kPinRadius * 0.8f, 0.0045f, column.springHeight, 9);
        return LengthAlongLocalZ(*HangingFromPivot(*helix));
    });
    Show(spring, coil, NewPaint(palette::kSpring, "Spring"));
    return spring;
}

std::vector<engine::Handle<engine::SceneObject>> AddRayOrigins(engine::SceneObject& pin) {
    std::vector<engine::Handle<engine::SceneObject>> out;
    for (int i = -1; i <= 1; ++i)
        out.emplace_back(&Child(pin, "Ray" + std::to_string(i + 1),
                                {static_cast<float>(i) * kRaySpread, kRayOriginY, 0}));
    return out;
}

// The flash where a wrong pin bursts out of the cylinder under the break button: a hot ring that
// flies open and a star of sparks, both in front of the cut face, large enough to read at a
// glance on a phone.
engine::SceneObject& AddBreakBurst(engine::SceneObject& pin) {
    engine::SceneObject& burst = Child(pin, "BreakBurst", {0, kShearLineY, -0.12f});
    engine::SceneObject& mark = Child(burst, "Mark");
    Show(mark, mb::Torus(0.08f, 0.016f, 32, 6, mb::Axis::Z),
         NewUnlit(palette::kBreakFlash, "BreakFlash"));
    for (int i = 0; i < 8; ++i) {
        engine::SceneObject& spark =
            Child(mark, "Spark" + std::to_string(i), {}, {0, 0, 45.0f * static_cast<float>(i)});
        Show(spark, Moved(*mb::Box({0.016f, 0.09f, 0.004f}), {0, 0.15f, 0}),
             NewUnlit(palette::kBreakSpark, "BreakSpark"));
    }
    auto& animation = burst.AddComponent<engine::Animation>();
    animation.AddClip(BurstClip(0.6f, 3.0f, 0.5f));
    animation.SetPlayAutomatically(false);
    burst.SetActive(false);
    return burst;
}

void BuildFixedPin(engine::SceneObject& root) {
    auto& pin = root.AddComponent<LockPinController>();
    AddChamber(root, kFixedColumn);

    engine::SceneObject& edge = Child(root, "Edge");
    Show(edge, TipMesh(), NewPaint(palette::kPinTip, "PinTip"));
    pin._mEdgeObject = &edge;

    engine::SceneObject& bottom = Child(root, "Bottom", {0, kTipHeight, 0}, kLocalZUp);
    Show(bottom, LengthAlongLocalZ(*PinCylinder(kPinRadius, kBottomPinHeight)),
         NewPaint(palette::kBottomPin, "BottomPin"));
    pin._mBottomObject = &bottom;

    // The incorrect band comes first: it is the part that a forced opening throws away.
    engine::SceneObject& line = Child(root, "CorrectLine", {0, kTipHeight + kBottomPinHeight, 0});
    engine::SceneObject& incorrect = Child(line, "Incorrect");
    pin._mIncorrectLineRenderer = &Show(incorrect, PinCylinder(kPinRadius + 0.001f, kLineHeight),
                                        NewPaint(palette::kLineIncorrect, "LineIncorrect"));
    engine::SceneObject& correct = Child(line, "Correct");
    pin._mCorrectLineRenderer = &Show(correct, PinCylinder(kPinRadius + 0.001f, kLineHeight),
                                      NewUnlit(palette::kLineCorrect, "LineCorrect"));
    pin._mCorrectLineObject = &line;

    engine::SceneObject& top = Child(root, "Top", {0, kShearLineY, 0});
    Show(top, Standing(mb::Capsule(kPinRadius, kTopPinHeight, 20, 4)),
         NewPaint(palette::kTopPin, "TopPin"));
    pin._mTopObject = &top;

    pin._mSpringObject = &AddSpring(root, kFixedColumn);
    pin._mCorrectCircleObject =
        &AddPulsingCircle(root, "CorrectCircle", {0, kShearLineY - kLineHeight / 2, -0.07f}, 0.06f,
                          palette::kCorrectGlow);
    pin._mCheckHitObjects = AddRayOrigins(root);
    pin._mBreakBurstObject = &AddBreakBurst(root);
}

void BuildVariablePin(engine::SceneObject& root) {
    auto& pin = root.AddComponent<LockVariablePinController>();
    AddChamber(root, kVariableColumn);

    engine::SceneObject& edge = Child(root, "Edge");
    Show(edge, TipMesh(), NewPaint(palette::kPinTip, "PinTip"));
    pin._mEdgeObject = &edge;

    // The segment model, copied three times at set-up.
    engine::SceneObject& bottom = Child(root, "Bottom", {0, kTipHeight, 0}, kLocalZUp);
    Show(bottom, LengthAlongLocalZ(*PinCylinder(kPinRadius, kBottomPinHeight)),
         NewPaint(palette::kVariableBottom, "SegmentPin"));
    pin._mBottomObject = &bottom;
    pin._mIncorrectMaterial = NewPaint(palette::kLineIncorrect, "LineIncorrect");
    pin._mCorrectMaterial = NewUnlit(palette::kLineCorrect, "LineCorrect");
    engine::SceneObject& line = Child(root, "CorrectLine", {0, kTipHeight + kBottomPinHeight, 0});
    Show(line, PinCylinder(kPinRadius + 0.001f, kLineHeight), pin._mIncorrectMaterial);
    AddPulsingCircle(line, "CorrectCircleSmall", {0, kLineHeight / 2, -0.07f}, 0.05f,
                     palette::kCorrectGlow);
    pin._mCorrectLineObject = &line;

    engine::SceneObject& top = Child(root, "Top", {0, kShearLineY, 0});
    Show(top, Standing(mb::Capsule(kPinRadius, kTopPinHeight, 20, 4)),
         NewPaint(palette::kTopPin, "TopPin"));
    pin._mTopObject = &top;

    pin._mSpringObject = &AddSpring(root, kVariableColumn);
    pin._mCheckHitObjects = AddRayOrigins(root);
}

// --- Lock (its own frame, cut face along +z) ----------------------------------------------------

// The container's pivot is the lock's entrance, 0.125 beyond the first pin; its parts span one
// unit towards -x, which the lock stretches to the cylinder's width.
constexpr float kEntranceX = LockController::kFirstPinX + 0.125f;
constexpr float kUnitWidth = 1.0f;
constexpr float kPlugBottom = -0.24f;
constexpr float kHousingBottom = -0.28f;
// Depths of the layers behind the pins (the face looks along +z).
constexpr float kPlugZ = -0.07f, kPlugDepth = 0.04f;
constexpr float kHousingZ = -0.135f, kHousingDepth = 0.07f;
constexpr float kKeywayZ = -0.048f;
constexpr float kShearBandZ = -0.044f;
// The housing's back block: long enough for seven key parts beyond the last pin, standing in
// front of the key's blade.
constexpr float kBackLength = 1.6f;
constexpr float kBackZ = 0.11f, kBackDepth = 0.16f;

// A box spanning the container's unit width, from y0 to y1, centred at depth z.
std::shared_ptr<engine::Mesh> BuildSpan(float y0, float y1, float z, float depth, float radius) {
    const Vec3 size{kUnitWidth, y1 - y0, depth};
    auto box = radius > 0 ? mb::RoundedBox(size, radius, 4) : mb::Box(size);
    return Moved(*box, {-kUnitWidth / 2, (y0 + y1) / 2, z});
}

std::shared_ptr<const engine::Mesh> Span(float y0, float y1, float z, float depth,
                                         float radius = 0) {
    const std::string key = "LockSpan " + std::to_string(y0) + " " + std::to_string(y1) + " " +
                            std::to_string(z) + " " + std::to_string(depth) + " " +
                            std::to_string(radius);
    return Memo(key, [=] { return BuildSpan(y0, y1, z, depth, radius); });
}

// The bevel of the cut-open housing's edges.
constexpr float kHousingBevel = 0.05f;
// The keyway's slot through the face, a little taller than the key's blade.
constexpr float kKeywayBottom = side_view::kKeyAnchorOffset.y - 0.03f;
constexpr float kKeywayTop = side_view::kKeyAnchorOffset.y + side_view::kBladeTop + 0.03f;

// A tinted rounded box from (x0, y0) to (x1, y1), centred at depth z.
std::shared_ptr<const engine::Mesh> Block(float x0, float y0, float x1, float y1, float z,
                                          float depth, float radius, engine::Color color) {
    const Vec3 size{std::fabs(x1 - x0), std::fabs(y1 - y0), depth};
    auto box = radius > 0 ? mb::RoundedBox(size, radius, 4) : mb::Box(size);
    return Tinted(*Moved(*box, {(x0 + x1) / 2, (y0 + y1) / 2, z}), color);
}

// The face flange in the lock's frame, from the entrance outwards along +x: steel above and
// below the keyway, a dark slot between, and a bright lip round the slot.
std::shared_ptr<engine::Mesh> BuildFace(float housingTop) {
    constexpr float kWidth = 0.075f, kZ = -0.1f, kDepth = 0.12f;
    const float top = housingTop + 0.05f, bottom = kHousingBottom - 0.05f;
    std::vector<std::shared_ptr<const engine::Mesh>> parts{
        Block(0, kKeywayTop, kWidth, top, kZ, kDepth, 0.025f, palette::kHousingFace),
        Block(0, bottom, kWidth, kKeywayBottom, kZ, kDepth, 0.025f, palette::kHousingFace),
        Block(0.004f, kKeywayBottom, kWidth - 0.004f, kKeywayTop, kZ - 0.02f, kDepth - 0.04f, 0,
              palette::kChamber),
        Block(0, kKeywayTop, kWidth, kKeywayTop + 0.012f, kZ + 0.055f, 0.012f, 0,
              palette::kHousingRim),
        Block(0, kKeywayBottom - 0.012f, kWidth, kKeywayBottom, kZ + 0.055f, 0.012f, 0,
              palette::kHousingRim),
    };
    return Combined(parts);
}

// The uncut back of the housing, from its seam at x = 0 towards -x, in front of the key.
std::shared_ptr<engine::Mesh> BuildBack(float housingTop) {
    const float top = housingTop, bottom = kHousingBottom;
    const float front = kBackZ + kBackDepth / 2;  // the face that the camera sees
    std::vector<std::shared_ptr<const engine::Mesh>> parts{
        // The casing and, along its top and bottom, a lighter bevelled lip.
        Block(-kBackLength, bottom, 0, top, kBackZ, kBackDepth, 0.06f, palette::kHousingFace),
        Block(-kBackLength + 0.05f, top - 0.05f, -0.05f, top - 0.03f, front, 0.01f, 0.005f,
              palette::kHousingRim),
        Block(-kBackLength + 0.05f, bottom + 0.03f, -0.05f, bottom + 0.05f, front, 0.01f, 0.005f,
              palette::kHousingDark),
        // The seam where the cut-away ends: a dark groove and a bright edge beside it.
        Block(-0.05f, bottom + 0.04f, -0.03f, top - 0.04f, front, 0.012f, 0, palette::kHousingDark),
        Block(-0.03f, bottom + 0.04f, -0.012f, top - 0.04f, front, 0.012f, 0, palette::kHousingRim),
    };
    // Two slotted screws holding the casing.
    for (float x : {-0.42f, -1.02f}) {
        for (float y : {top - 0.16f, bottom + 0.16f}) {
            auto head = mb::Cylinder(0.055f, 0.02f, 20, true, mb::Axis::Z);
            parts.push_back(Tinted(*Moved(*head, {x, y, front + 0.01f}), palette::kHousingDark));
            auto face = mb::Cylinder(0.045f, 0.02f, 20, true, mb::Axis::Z);
            parts.push_back(Tinted(*Moved(*face, {x, y, front + 0.016f}), palette::kScrew));
            parts.push_back(Block(x - 0.035f, y - 0.008f, x + 0.035f, y + 0.008f, front + 0.027f,
                                  0.004f, 0, palette::kHousingDark));
        }
    }
    // The plug's rear end behind its retaining clip, at the level of the plug.
    parts.push_back(Block(-0.30f, kPlugBottom + 0.04f, -0.08f, kShearLineY - 0.04f, front, 0.012f,
                          0.02f, palette::kHousing));
    parts.push_back(Block(-0.23f, kPlugBottom + 0.02f, -0.20f, kShearLineY - 0.02f, front + 0.008f,
                          0.012f, 0.006f, palette::kScrew));
    // The knurled cap at the far end: a raised band with grooves across it.
    const float capX0 = -kBackLength + 0.05f, capX1 = -kBackLength + 0.32f;
    parts.push_back(
        Block(capX0, bottom + 0.07f, capX1, top - 0.07f, front, 0.014f, 0.02f, palette::kHousing));
    for (int i = 0; i < 6; ++i) {
        const float x = capX0 + 0.04f + 0.038f * static_cast<float>(i);
        parts.push_back(Block(x, bottom + 0.1f, x + 0.012f, top - 0.1f, front + 0.009f, 0.004f, 0,
                              palette::kHousingDark));
    }
    return Combined(parts);
}

void AddCorrectEffect(engine::SceneObject& lock, LockController& controller) {
    engine::SceneObject& effect = Child(lock, "CorrectEffect", {0, kShearLineY, 0.12f});
    auto& c = effect.AddComponent<CorrectEffectController>();
    controller._mCorrectEffectController = &c;
    struct Ring {
        float radius, to, seconds;
    };
    int i = 0;
    for (Ring r : {Ring{0.12f, 3.0f, 0.45f}, Ring{0.08f, 4.2f, 0.6f}, Ring{0.05f, 6.0f, 0.75f}}) {
        engine::SceneObject& burst = Child(effect, "Burst" + std::to_string(++i));
        engine::SceneObject& mark = Child(burst, "Mark");
        Show(mark, mb::Torus(r.radius, 0.006f, 40, 6, mb::Axis::Z),
             NewUnlit(palette::kCorrectGlow, "CorrectBurst"));
        auto& animation = burst.AddComponent<engine::Animation>();
        animation.AddClip(BurstClip(0.3f, r.to, r.seconds));
    }
}

void AddCorrectSquare(engine::SceneObject& container, LockController& controller) {
    // A frame around the plug, blinking while it shows.
    engine::SceneObject& square = Child(container, "CorrectSquare");
    engine::SceneObject& mark = Child(square, "Mark");
    auto glow = NewUnlit(palette::kCorrectGlow, "CorrectSquare");
    constexpr float kBar = 0.012f;
    constexpr float kZ = 0.06f;
    std::vector<std::shared_ptr<const engine::Mesh>> bars{
        Span(kShearLineY + 0.03f, kShearLineY + 0.03f + kBar, kZ, 0.004f),
        Span(kPlugBottom - kBar, kPlugBottom, kZ, 0.004f),
        Moved(*mb::Box({kBar * 0.5f, kShearLineY + 0.03f - kPlugBottom, 0.004f}),
              {-kBar * 0.25f, (kShearLineY + 0.03f + kPlugBottom) / 2, kZ}),
        Moved(*mb::Box({kBar * 0.5f, kShearLineY + 0.03f - kPlugBottom, 0.004f}),
              {-kUnitWidth + kBar * 0.25f, (kShearLineY + 0.03f + kPlugBottom) / 2, kZ}),
    };
    Show(mark, Combined(bars), glow);
    square.AddComponent<engine::Animation>().AddClip(BlinkClip(0.15f));
    controller._mCorrectSquareObject = &square;
}

void BuildLock(engine::SceneObject& root, const char* pinPath, float housingTop) {
    engine::Engine& e = root.GetEngine();
    auto& lock = root.AddComponent<LockController>();
    lock.TemplateLockPinObject = e.LoadTemplate(pinPath);

    engine::SceneObject& container = Child(root, "CylinderContainer", {kEntranceX, 0, 0});
    lock._mCylinderContainerObject = &container;

    // The housing, cut open: steel with a broad bevel round its edge, so the light picks out its
    // top and leaves its underside in shade.
    engine::SceneObject& body = Child(container, "Body");
    Show(body, Span(kHousingBottom, housingTop, kHousingZ, kHousingDepth, kHousingBevel),
         NewPaint(palette::kHousing, "Housing"));
    lock._mBodyObject = &body;

    // The lighter rim along the housing's top and bottom edges; it flashes when the lock is
    // correct.
    engine::SceneObject& rim = Child(container, "HousingRim");
    std::vector<std::shared_ptr<const engine::Mesh>> rims{
        Span(housingTop - 0.03f, housingTop - 0.012f, -0.095f, 0.012f, 0.004f),
        Span(kHousingBottom + 0.012f, kHousingBottom + 0.03f, -0.095f, 0.012f, 0.004f)};
    Show(rim, Combined(rims), NewPaint(palette::kHousingRim, "HousingRim"));
    rim.AddComponent<EmissionAnimationController>();

    // The face of the lock where the key enters: a flange standing proud of the housing above
    // and below the keyway, which opens between them as a dark slot. It keeps its size whatever
    // the pin count (it is not in the stretched container) and lies behind the key's blade.
    engine::SceneObject& face = Child(root, "Face", {kEntranceX, 0, 0});
    Show(face,
         Memo("LockFace " + std::to_string(housingTop),
              [housingTop] { return BuildFace(housingTop); }),
         Paint(engine::Color::White()));

    // The back of the housing, beyond the last pin and in front of the key: a key with more
    // parts than the lock has pins (up to 7 more) ends inside it. Not stretched with the pins.
    // Its casing is not cut away: bevelled steel with the seam where the cut ends, two screws,
    // the knurled cap at its far end and the tailpiece's clip, in one mesh of vertex colours.
    engine::SceneObject& back = Child(root, "BodyBack", {kEntranceX - kUnitWidth, 0, 0});
    Show(back,
         Memo("LockBack " + std::to_string(housingTop),
              [housingTop] { return BuildBack(housingTop); }),
         Paint(engine::Color::White()));
    lock._mBodyBackObject = &back;

    engine::SceneObject& band = Child(container, "ShearLine");
    Show(band, Span(kShearLineY - 0.006f, kShearLineY + 0.006f, kShearBandZ, 0.003f),
         NewUnlit(palette::kShearLine, "ShearLine"));

    // The plug turns about the lock's x axis along the shear line, above the highest cut, so
    // that a quarter turn carries the plug and the key in it back into the lock, behind the cut
    // face: nothing of the key swings out in front of the lock towards the camera, as it would
    // turning about the key's middle.
    const float pivotY = kShearLineY;
    engine::SceneObject& rotation = Child(container, "Rotation", {0, pivotY, 0});
    lock._mRotationObject = &rotation;
    engine::SceneObject& plug = Child(rotation, "Plug", {0, -pivotY, 0});
    Show(plug, Span(kPlugBottom, kShearLineY, kPlugZ, kPlugDepth, 0.01f),
         NewPaint(palette::kPlug, "Plug"));
    plug.AddComponent<EmissionAnimationController>();
    engine::SceneObject& keyway = Child(rotation, "Keyway", {0, -pivotY, 0});
    Show(keyway,
         Span(side_view::kKeyAnchorOffset.y - 0.015f,
              side_view::kKeyAnchorOffset.y + side_view::kBladeTop + 0.01f, kKeywayZ, 0.004f),
         NewPaint(palette::kKeyway, "Keyway"));

    // The shear-line marker: its height is what counts; its renderer is never drawn.
    engine::SceneObject& marker = Child(root, "CorrectLine", {0.2f, kShearLineY, 0});
    auto& line = marker.AddComponent<CorrectLineController>();
    line._mRenderer = &Show(marker, mb::Box({0.5f, 0.004f, 0.004f}),
                            NewUnlit(palette::kShearLine, "ShearMarker"));

    AddCorrectSquare(container, lock);
    AddCorrectEffect(root, lock);
}

}  // namespace

void RegisterLockTemplates(engine::Engine& engine) {
    engine.RegisterTemplate(kFixedPinPath, BuildFixedPin);
    engine.RegisterTemplate(kVariablePinPath, BuildVariablePin);
    engine.RegisterTemplate(kFixedLockPath, [](engine::SceneObject& root) {
        BuildLock(root, kFixedPinPath, kFixedColumn.chamberTop + 0.04f);
    });
    engine.RegisterTemplate(kVariableLockPath, [](engine::SceneObject& root) {
        BuildLock(root, kVariablePinPath, kVariableColumn.chamberTop + 0.04f);
    });
}

void FillLockCreator(LockCreator& creator) {
    engine::Engine& e = creator.GetEngine();
    creator.Templates.clear();
    for (const char* path : kLockTemplatePaths)
        if (const engine::SceneObject* t = e.LoadTemplate(path)) creator.Templates.push_back(t);
}

void RegisterLockKeyTemplates(engine::Engine& engine) {
    RegisterKeyTemplates(engine);
    RegisterLockTemplates(engine);
    RegisterBoxTemplates(engine);
}

}  // namespace content
