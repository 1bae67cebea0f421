#include "content/lockkey/SideView.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/kit/Kit.h"
#include "content/kit/Palette.h"
#include "engine/render/MeshBuilder.h"
#include "lockkey/LockController.h"

namespace content::side_view {
namespace {

namespace mb = engine::MeshBuilder;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The bench, in the stage's axes around the lock's origin (the camera looks along +z, so a
// smaller z is nearer to it).
constexpr float kBenchHalfWidth = 9.0f;
constexpr float kBenchBottom = -5.0f, kBenchTop = 5.0f;
constexpr float kPlankHeight = 0.46f;
constexpr float kSeam = 0.018f;
// The mat: under the key drawn back on the left, to beyond the back of the lock on the right.
constexpr float kMatLeft = -3.7f, kMatRight = 2.6f;
constexpr float kMatBottom = -0.62f, kMatTop = 1.55f;
constexpr float kMatRadius = 0.16f;
constexpr float kRulerHeight = 0.1f;

// A tinted flat box centred at (x, y) at depth z.
std::shared_ptr<const engine::Mesh> Slab(float x, float y, float w, float h, float z, Color c) {
    return Tinted(*Moved(*mb::Box({w, h, 0.002f}), {x, y, z}), c);
}

// A rounded rectangle lying in the stage's xy plane at depth z.
std::shared_ptr<const engine::Mesh> RoundedSlab(float x0, float y0, float x1, float y1, float r,
                                                float z, Color c) {
    std::vector<Vec2> outline;
    const Vec2 corners[] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 6; ++i) {
            const float a =
                (static_cast<float>(k) * 90.0f - 90.0f + 15.0f * static_cast<float>(i)) *
                engine::kPi / 180.0f;
            outline.push_back(corners[k] + Vec2{r * std::cos(a), r * std::sin(a)});
        }
    return Tinted(*Moved(*mb::Extrude(outline, 0.002f), {0, 0, z}), c);
}

std::shared_ptr<engine::Mesh> BuildWorkbench() {
    std::vector<std::shared_ptr<const engine::Mesh>> parts;
    const float width = 2 * kBenchHalfWidth;
    // Planks, alternating a little in tone, each with two or three streaks of grain whose
    // lengths and heights follow a fixed pattern, so that the bench is the same every time.
    int row = 0;
    for (float y = kBenchBottom; y < kBenchTop; y += kPlankHeight, ++row) {
        const float mid = y + kPlankHeight / 2;
        parts.push_back(Slab(0, mid, width, kPlankHeight, 0.02f,
                             row % 2 ? palette::kBenchPlankAlt : palette::kBenchPlank));
        parts.push_back(Slab(0, y, width, kSeam, 0.01f, palette::kBenchSeam));
        for (int g = 0; g < 3; ++g) {
            const int h = (row * 7 + g * 13) % 17;
            const float gx = -kBenchHalfWidth + static_cast<float>((row * 5 + g * 11) % 19);
            const float gy = y + kPlankHeight * (0.22f + 0.28f * static_cast<float>(g) +
                                                 0.01f * static_cast<float>(h % 5));
            parts.push_back(Slab(gx, gy, 2.2f + 0.25f * static_cast<float>(h), 0.012f, 0.01f,
                                 palette::kBenchGrain));
        }
        // The butt joints where two planks meet end to end, staggered from row to row.
        const float joint = -6.0f + static_cast<float>((row * 7) % 12);
        parts.push_back(Slab(joint, mid, kSeam, kPlankHeight, 0.01f, palette::kBenchSeam));
    }
    // The mat, its darker edge, a pale border line, and the ruler along its lower edge.
    parts.push_back(RoundedSlab(kMatLeft - 0.03f, kMatBottom - 0.03f, kMatRight + 0.03f,
                                kMatTop + 0.03f, kMatRadius + 0.03f, 0.0f, palette::kBenchMatEdge));
    parts.push_back(RoundedSlab(kMatLeft, kMatBottom, kMatRight, kMatTop, kMatRadius, -0.01f,
                                palette::kBenchMat));
    const float inset = 0.07f;
    parts.push_back(Slab((kMatLeft + kMatRight) / 2, kMatTop - inset, kMatRight - kMatLeft - 0.3f,
                         0.008f, -0.02f, palette::kBenchMatLine));
    const float rulerY = kMatBottom + inset + kRulerHeight / 2;
    parts.push_back(Slab((kMatLeft + kMatRight) / 2, rulerY, kMatRight - kMatLeft - 0.3f,
                         kRulerHeight, -0.02f, palette::kBenchMatLine));
    // Ticks at the pin spacing, a longer one every fifth, hanging from the ruler's top.
    const float step = LockController::kPinSpacing;
    const float rulerTop = rulerY + kRulerHeight / 2;
    int tick = 0;
    for (float x = kMatLeft + 0.2f; x < kMatRight - 0.2f; x += step, ++tick) {
        const float len = tick % 5 == 0 ? kRulerHeight * 0.8f : kRulerHeight * 0.4f;
        parts.push_back(Slab(x, rulerTop - len / 2, 0.012f, len, -0.03f, palette::kBenchRuler));
    }
    auto mesh = Combined(parts);
    mesh->name = "Workbench";
    return mesh;
}

}  // namespace

Anchors AddAnchors(engine::Engine& engine, engine::SceneObject* parent, engine::Vec3 lockPosition) {
    Anchors a;
    a.lock = &engine.CreateObject("LockPosition", parent);
    a.lock->GetNode().SetLocalPosition(lockPosition);
    a.lock->GetNode().SetLocalEulerAngles(kLockAnchorEuler);
    a.key = &engine.CreateObject("KeyPosition", parent);
    a.key->GetNode().SetLocalPosition(lockPosition + kKeyAnchorOffset);
    return a;
}

engine::SceneObject& AddWorkbench(engine::Engine& engine, engine::SceneObject& parent,
                                  engine::Vec3 lockPosition) {
    engine::SceneObject& bench = engine.CreateObject("Workbench", &parent);
    bench.GetNode().SetLocalPosition(lockPosition + Vec3{0, 0, kWorkbenchDepth});
    Show(bench, Memo("Workbench", BuildWorkbench), NewUnlit(Color::White(), "Workbench"));
    return bench;
}

}  // namespace content::side_view
