/*
 * Models the treasures from simple solids and registers them as object templates: the treasure
 * that falls, the same model as a charm on a hook, and the key chain for the charm to hang from.
 * ModelOf picks a description, ModelMesh builds and caches its mesh, and AddBody puts renderer and
 * collider under a parent, for the falling and the hanging version alike.
 * RegisterTreasureTemplates has to run before HangKeyChain, which looks the templates up by the
 * same paths and joins a chain and a charm to a key.
 */
#include "content/shop/Treasures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "content/kit/Kit.h"
#include "content/kit/MeshAssembly.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "lockkey/KeyChainController.h"
#include "lockkey/KeyChainHeadController.h"
#include "lockkey/KeyController.h"
#include "progress/TreasureNames.h"
#include "shop/TreasureController.h"
#include "shop/paxlib/GravityController.h"

namespace content {
namespace {

namespace mb = engine::MeshBuilder;
using engine::Color;
using engine::Vec2;
using engine::Vec3;
using Axis = mb::Axis;

// --- Models -------------------------------------------------------------------------------------

// A model: its colours, one material slot each, and the pieces that fill the slots.
struct Model {
    // The position in this list is the slot number that build passes to Add, so reordering the
    // colours recolours the model. A slot must be smaller than the list's size, as ModelMesh asks
    // for just that many slots.
    std::vector<Color> colours;
    // Slots that glow (a candle's flame) instead of being lit.
    std::vector<int> glowing;
    // Run when the mesh is first needed and not again once it is cached, so the shape must not
    // depend on anything that changes.
    std::function<void(MeshAssembly&)> build;
};

constexpr Color kLeaf = Color::Rgb8(0x4C, 0xAF, 0x50);
constexpr Color kStem = Color::Rgb8(0x6B, 0x44, 0x23);

auto Ball(float r) {
    return mb::Sphere(r, 14, 10);
}
// A flat leaf: a squashed ball.
void Leaf(MeshAssembly& a, int slot, Vec3 at, float roll, float size = 0.1f) {
    a.Add(Ball(size), slot, at, {0, 0, roll}, {1.8f, 0.3f, 0.8f});
}

Model Bag() {
    return {{Color::Rgb8(0xC0, 0x4A, 0x2F), Color::Rgb8(0x8E, 0x30, 0x22),
             Color::Rgb8(0xF0, 0xC0, 0x4A)},
            {},
            [](MeshAssembly& a) {
                a.Add(mb::RoundedBox({1.0f, 0.7f, 0.42f}, 0.09f), 0, {0, 0.35f, 0});
                a.Add(mb::RoundedBox({0.94f, 0.34f, 0.06f}, 0.03f), 1, {0, 0.52f, -0.22f});
                a.Add(mb::Box({0.14f, 0.1f, 0.05f}), 2, {0, 0.38f, -0.26f});
                // The filter keeps the upper half of the ring as the handle. It is written in the
                // torus's own coordinates, where the ring runs from y = -0.345 to 0.345; once
                // placed at 0.7 it lies wholly above 0 and nothing would be cut. The cup's handle
                // is halved in the same way, along x.
                a.Add(mb::Torus(0.3f, 0.045f, 24, 8, Axis::Z), 1, {0, 0.7f, 0}, {}, {1, 1, 1},
                      [](Vec3 c) { return c.y > 0; });
                for (float x : {-0.3f, 0.3f})
                    a.Add(mb::Box({0.08f, 0.06f, 0.08f}), 2, {x, 0.71f, 0});
            }};
}

Model Hat() {
    return {
        {Color::Rgb8(0x2E, 0x2C, 0x38), Color::Rgb8(0xD2, 0x35, 0x3F)}, {}, [](MeshAssembly& a) {
            a.Add(mb::Cylinder(0.58f, 0.05f, 28), 0, {0, 0.025f, 0});
            a.Add(mb::Cylinder(0.33f, 0.66f, 24), 0, {0, 0.38f, 0});
            a.Add(mb::Cylinder(0.335f, 0.13f, 24), 1, {0, 0.13f, 0});
            a.Add(mb::Cylinder(0.36f, 0.04f, 24), 0, {0, 0.71f, 0});
        }};
}

Model Cup() {
    return {{Color::Rgb8(0xF4, 0xF0, 0xE8), Color::Rgb8(0x3F, 0x7F, 0xD0),
             Color::Rgb8(0x8A, 0x4B, 0x22)},
            {},
            [](MeshAssembly& a) {
                a.Add(mb::Cylinder(0.52f, 0.05f, 28), 0, {0, 0.025f, 0});
                a.Add(mb::Torus(0.47f, 0.02f, 28, 6), 1, {0, 0.05f, 0});
                a.Add(mb::Cylinder(0.24f, 0.08f, 20), 0, {0, 0.09f, 0});
                a.Add(mb::Cylinder(0.32f, 0.44f, 24), 0, {0, 0.35f, 0});
                a.Add(mb::Cylinder(0.325f, 0.07f, 24), 1, {0, 0.46f, 0});
                // The cup is a plain cylinder ending at 0.57, with no hollow, so the drink has to
                // break through its top: 0.565 + 0.01 puts the surface at 0.575, 0.005 above the
                // rim.
                a.Add(mb::Cylinder(0.28f, 0.02f, 24), 2, {0, 0.565f, 0});
                a.Add(mb::Torus(0.14f, 0.04f, 16, 6, Axis::Z), 0, {0.33f, 0.35f, 0}, {}, {1, 1, 1},
                      [](Vec3 c) { return c.x > 0; });
            }};
}

Model Apple() {
    return {{Color::Rgb8(0xDA, 0x2E, 0x36), kStem, kLeaf}, {}, [](MeshAssembly& a) {
                a.Add(Ball(0.42f), 0, {0, 0.4f, 0}, {}, {1.02f, 0.92f, 1});
                a.Add(Ball(0.2f), 0, {-0.13f, 0.62f, 0}, {}, {1, 0.8f, 1});
                a.Add(Ball(0.2f), 0, {0.13f, 0.62f, 0}, {}, {1, 0.8f, 1});
                a.Add(mb::Cylinder(0.03f, 0.22f, 6), 1, {0.02f, 0.84f, 0}, {0, 0, -12});
                Leaf(a, 2, {0.15f, 0.88f, 0}, 25);
            }};
}

Model Sofa() {
    return {{Color::Rgb8(0x3E, 0x6F, 0xB8), Color::Rgb8(0x62, 0x95, 0xDC),
             Color::Rgb8(0x5A, 0x3B, 0x22)},
            {},
            [](MeshAssembly& a) {
                a.Add(mb::RoundedBox({1.5f, 0.3f, 0.66f}, 0.06f), 0, {0, 0.25f, 0});
                for (float x : {-0.32f, 0.32f})
                    a.Add(mb::RoundedBox({0.62f, 0.15f, 0.56f}, 0.06f), 1, {x, 0.46f, -0.04f});
                a.Add(mb::RoundedBox({1.5f, 0.55f, 0.2f}, 0.08f), 0, {0, 0.62f, 0.24f});
                for (float x : {-0.32f, 0.32f})
                    a.Add(mb::RoundedBox({0.6f, 0.34f, 0.1f}, 0.05f), 1, {x, 0.66f, 0.12f});
                for (float x : {-0.78f, 0.78f})
                    a.Add(mb::RoundedBox({0.2f, 0.5f, 0.7f}, 0.08f), 0, {x, 0.4f, 0});
                for (float x : {-0.66f, 0.66f})
                    for (float z : {-0.26f, 0.26f})
                        a.Add(mb::Cylinder(0.045f, 0.1f, 8), 2, {x, 0.05f, z});
            }};
}

Model Cake() {
    return {{Color::Rgb8(0xF4, 0x9C, 0xBA), Color::Rgb8(0xFF, 0xF6, 0xEC),
             Color::Rgb8(0xE0, 0x31, 0x3E), Color::Rgb8(0x7E, 0xC8, 0xF0),
             Color::Rgb8(0xFF, 0xC8, 0x40)},
            {4},
            [](MeshAssembly& a) {
                a.Add(mb::Cylinder(0.5f, 0.32f, 28), 0, {0, 0.16f, 0});
                a.Add(mb::Cylinder(0.52f, 0.05f, 28), 1, {0, 0.34f, 0});
                a.Add(mb::Cylinder(0.34f, 0.24f, 24), 0, {0, 0.48f, 0});
                a.Add(mb::Cylinder(0.36f, 0.045f, 24), 1, {0, 0.61f, 0});
                // The cherries' circle of 0.43 is halfway between the upper tier's radius, 0.34,
                // and the lower icing's, 0.52, so they lie on the open ledge.
                for (int i = 0; i < 7; ++i) {
                    const float t = engine::kPi * 2 * static_cast<float>(i) / 7 + 0.3f;
                    a.Add(Ball(0.065f), 2, {0.43f * std::cos(t), 0.41f, 0.43f * std::sin(t)});
                }
                a.Add(mb::Cylinder(0.035f, 0.22f, 8), 3, {0, 0.74f, 0});
                // Slot 4 is the one listed as glowing above; inserting a colour before it means
                // changing that list too. The flame starts at 0.82, inside the candle that ends at
                // 0.85, so no gap shows.
                a.Add(Ball(0.05f), 4, {0, 0.9f, 0}, {}, {1, 1.6f, 1});
            }};
}

Model Bed() {
    return {{Color::Rgb8(0x9C, 0x6B, 0x3F), Color::Rgb8(0xF6, 0xF3, 0xEC),
             Color::Rgb8(0x4F, 0x7F, 0xD8)},
            {},
            [](MeshAssembly& a) {
                a.Add(mb::Box({1.6f, 0.16f, 0.8f}), 0, {0, 0.2f, 0});
                for (float x : {-0.72f, 0.72f})
                    for (float z : {-0.34f, 0.34f})
                        a.Add(mb::Box({0.08f, 0.14f, 0.08f}), 0, {x, 0.07f, z});
                a.Add(mb::RoundedBox({1.52f, 0.18f, 0.76f}, 0.05f), 1, {0, 0.36f, 0});
                a.Add(mb::RoundedBox({1.0f, 0.22f, 0.8f}, 0.06f), 2, {0.27f, 0.4f, 0});
                a.Add(mb::RoundedBox({0.34f, 0.13f, 0.58f}, 0.06f), 1, {-0.5f, 0.5f, 0});
                a.Add(mb::RoundedBox({0.1f, 0.86f, 0.86f}, 0.04f), 0, {-0.8f, 0.43f, 0});
                a.Add(mb::RoundedBox({0.1f, 0.52f, 0.86f}, 0.04f), 0, {0.8f, 0.26f, 0});
            }};
}

Model Cat() {
    return {
        {Color::Rgb8(0xEE, 0x93, 0x3A), Color::Rgb8(0xFC, 0xE6, 0xC6),
         Color::Rgb8(0x2A, 0x22, 0x20), Color::Rgb8(0xF2, 0x8D, 0xA0)},
        {},
        [](MeshAssembly& a) {
            a.Add(Ball(0.32f), 0, {0, 0.34f, 0.05f}, {}, {1, 1.12f, 0.92f});
            a.Add(Ball(0.2f), 1, {0, 0.32f, -0.16f}, {}, {1, 1.3f, 0.6f});
            a.Add(Ball(0.26f), 0, {0, 0.78f, -0.04f}, {}, {1.12f, 0.95f, 1});
            // The factor s mirrors the parts: it flips both x and the roll, so the ears lean apart
            // by the same 14 degrees. The inner ear is a smaller cone set 0.055 further forward,
            // or it would vanish inside the outer one.
            for (float s : {-1.0f, 1.0f}) {
                a.Add(mb::Cone(0.1f, 0.2f, 4), 0, {s * 0.15f, 1.0f, -0.03f}, {0, 45, s * -14});
                a.Add(mb::Cone(0.055f, 0.11f, 4), 3, {s * 0.15f, 0.99f, -0.085f}, {0, 45, s * -14});
                a.Add(Ball(0.042f), 2, {s * 0.1f, 0.84f, -0.265f}, {}, {1, 1.4f, 0.6f});
                a.Add(Ball(0.075f), 1, {s * 0.11f, 0.05f, -0.2f}, {}, {1, 0.7f, 1.3f});
            }
            a.Add(Ball(0.11f), 1, {0, 0.71f, -0.25f}, {}, {1.4f, 0.8f, 0.8f});
            a.Add(Ball(0.032f), 3, {0, 0.76f, -0.335f});
            const std::vector<Vec3> tail{{0.24f, 0.1f, 0.12f},
                                         {0.42f, 0.16f, 0.06f},
                                         {0.5f, 0.36f, 0},
                                         {0.44f, 0.58f, -0.02f}};
            const std::vector<float> radii{0.065f, 0.06f, 0.055f, 0.05f};
            a.Add(mb::Tube(tail, radii, 8), 0);
        }};
}

Model Lemon() {
    return {{Color::Rgb8(0xF9, 0xDA, 0x3C), kLeaf}, {}, [](MeshAssembly& a) {
                a.Add(Ball(0.36f), 0, {0, 0.36f, 0}, {}, {1.35f, 1, 1});
                a.Add(mb::Cone(0.1f, 0.14f, 10, true, Axis::X), 0, {0.52f, 0.36f, 0});
                a.Add(mb::Cone(0.1f, 0.14f, 10, true, Axis::X), 0, {-0.52f, 0.36f, 0}, {0, 180, 0});
                Leaf(a, 1, {0.1f, 0.74f, 0}, 15, 0.11f);
            }};
}

Model Pear() {
    return {{Color::Rgb8(0xBF, 0xD6, 0x3E), kStem, kLeaf}, {}, [](MeshAssembly& a) {
                a.Add(Ball(0.37f), 0, {0, 0.37f, 0});
                a.Add(Ball(0.28f), 0, {0, 0.58f, 0});
                a.Add(Ball(0.2f), 0, {0, 0.76f, 0}, {}, {1, 1.2f, 1});
                a.Add(mb::Cylinder(0.028f, 0.18f, 6), 1, {0.01f, 1.0f, 0}, {0, 0, -10});
                Leaf(a, 2, {0.12f, 1.02f, 0}, 20, 0.09f);
            }};
}

Model Fan() {
    return {{Color::Rgb8(0xE2, 0xE8, 0xEE), Color::Rgb8(0x5E, 0xBE, 0xE8),
             Color::Rgb8(0x8E, 0x96, 0xA3)},
            {},
            [](MeshAssembly& a) {
                a.Add(mb::Cylinder(0.3f, 0.07f, 24), 0, {0, 0.035f, 0});
                a.Add(mb::Cylinder(0.045f, 0.5f, 10), 0, {0, 0.3f, 0.02f});
                a.Add(mb::Capsule(0.11f, 0.3f, 12, 4, Axis::Z), 0, {0, 0.62f, 0.1f});
                a.Add(mb::Cylinder(0.07f, 0.06f, 12, true, Axis::Z), 2, {0, 0.62f, -0.06f});
                for (int i = 0; i < 3; ++i) {
                    // Blades at 90, 210 and 330 degrees. The same angle places a blade's centre
                    // 0.16 from the hub and rolls its long side outwards; with a half length of
                    // 0.165 the tip reaches 0.325, inside the guard, whose inner radius is 0.34.
                    const float deg = 90.0f + 120.0f * static_cast<float>(i);
                    const float t = deg * engine::kDeg2Rad;
                    a.Add(Ball(0.15f), 1,
                          {0.16f * std::cos(t), 0.62f + 0.16f * std::sin(t), -0.06f}, {0, 20, deg},
                          {1.1f, 0.5f, 0.12f});
                }
                a.Add(mb::Torus(0.36f, 0.02f, 32, 6, Axis::Z), 2, {0, 0.62f, -0.06f});
                a.Add(mb::Box({0.72f, 0.02f, 0.02f}), 2, {0, 0.62f, -0.1f});
                a.Add(mb::Box({0.02f, 0.72f, 0.02f}), 2, {0, 0.62f, -0.1f});
            }};
}

Model Peach() {
    return {{Color::Rgb8(0xFB, 0xB5, 0x6E), Color::Rgb8(0xF2, 0x70, 0x6E), kLeaf, kStem},
            {},
            [](MeshAssembly& a) {
                // One ball in two colours: the same mesh, place and scale are added twice with
                // tests that are exact opposites, so a face lands in one slot and not in both. A
                // change to one call has to be made to the other.
                a.Add(Ball(0.4f), 0, {0, 0.38f, 0}, {}, {1.05f, 0.95f, 1},
                      [](Vec3 c) { return c.y < 0.05f || c.x < -0.1f; });
                a.Add(Ball(0.4f), 1, {0, 0.38f, 0}, {}, {1.05f, 0.95f, 1},
                      [](Vec3 c) { return !(c.y < 0.05f || c.x < -0.1f); });
                a.Add(mb::Cone(0.12f, 0.12f, 10), 1, {0.02f, 0.76f, 0}, {0, 0, -8});
                a.Add(mb::Cylinder(0.025f, 0.1f, 6), 3, {0, 0.82f, 0});
                Leaf(a, 2, {0.14f, 0.84f, 0}, 25, 0.11f);
                Leaf(a, 2, {-0.13f, 0.83f, 0.02f}, -30, 0.09f);
            }};
}

Model Dart() {
    return {{Color::Rgb8(0xCF, 0xD4, 0xDC), Color::Rgb8(0x3A, 0x40, 0x4A),
             Color::Rgb8(0xE6, 0x3A, 0x3A)},
            {},
            [](MeshAssembly& a) {
                a.Add(mb::Cone(0.04f, 0.3f, 8), 0, {0, 0.15f, 0}, {180, 0, 0});
                a.Add(mb::Cylinder(0.075f, 0.34f, 12), 1, {0, 0.46f, 0});
                for (float y : {0.36f, 0.46f, 0.56f})
                    a.Add(mb::Torus(0.075f, 0.014f, 12, 4), 0, {0, y, 0});
                a.Add(mb::Cylinder(0.03f, 0.24f, 8), 0, {0, 0.74f, 0});
                // The outline begins at x = 0, the dart's axis, and so makes one fin; four copies
                // a quarter turn apart make the flight.
                const std::vector<Vec2> flight{{0, 0}, {0.22f, 0.1f}, {0.22f, 0.3f}, {0, 0.34f}};
                for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f})
                    a.Add(mb::Extrude(flight, 0.016f), 2, {0, 0.7f, 0}, {0, yaw, 0});
            }};
}

Model Lime() {
    return {{Color::Rgb8(0x6E, 0xB8, 0x3A), Color::Rgb8(0x3E, 0x80, 0x24),
             Color::Rgb8(0xD6, 0xF2, 0x96)},
            {},
            [](MeshAssembly& a) {
                a.Add(Ball(0.34f), 0, {-0.16f, 0.34f, 0.08f}, {}, {1.12f, 1, 1});
                a.Add(Ball(0.05f), 1, {-0.55f, 0.34f, 0.08f});
                // A half lime standing beside it, its cut face to the front.
                a.Add(mb::Cylinder(0.27f, 0.09f, 20, true, Axis::Z), 0, {0.3f, 0.27f, -0.18f});
                // The cut face is built of layers that each end a little nearer to the front, so
                // their faces don't share a plane: rind to z = -0.225, flesh to -0.235, the
                // dividing lines to -0.242.
                a.Add(mb::Cylinder(0.235f, 0.1f, 20, true, Axis::Z), 2, {0.3f, 0.27f, -0.185f});
                for (int i = 0; i < 4; ++i)
                    a.Add(mb::Box({0.44f, 0.018f, 0.01f}), 0, {0.3f, 0.27f, -0.237f},
                          {0, 0, 45.0f * static_cast<float>(i)});
                a.Add(Ball(0.04f), 2, {0.3f, 0.27f, -0.24f}, {}, {1, 1, 0.3f});
            }};
}

Model Banana() {
    return {
        {Color::Rgb8(0xF7, 0xD6, 0x3E), Color::Rgb8(0x6B, 0x4A, 0x23)}, {}, [](MeshAssembly& a) {
            for (int b = 0; b < 3; ++b) {
                const float fb = static_cast<float>(b);
                std::vector<Vec3> path;
                std::vector<float> radii;
                constexpr int kSteps = 9;
                for (int i = 0; i <= kSteps; ++i) {
                    const float t = static_cast<float>(i) / kSteps;
                    // Each fruit follows an arc from -160 to -30 degrees, so the first one's
                    // lowest point, at -90, is 0.76 - 0.62 = 0.14. The next ones are turned by 6
                    // degrees more, 0.04 tighter, 0.07 higher and 0.16 further along z, which fans
                    // out the bunch.
                    const float ang = (-160.0f + 130.0f * t + fb * 6) * engine::kDeg2Rad;
                    const float r = 0.62f - fb * 0.04f;
                    path.push_back({r * std::cos(ang), 0.76f + r * std::sin(ang) + fb * 0.07f,
                                    (fb - 1) * 0.16f});
                    // Half a sine wave: 0.035 at both ends and close to 0.11 in the middle. One
                    // radius is pushed for each point, ten of both for nine steps, and the two
                    // lists must stay equally long.
                    radii.push_back(0.035f + 0.075f * std::sin(engine::kPi * t));
                }
                a.Add(mb::Tube(path, radii, 7), 0);
                a.Add(Ball(0.03f), 1, path.back());
                a.Add(mb::Cylinder(0.03f, 0.1f, 6), 1, path.front() + Vec3{-0.03f, 0.05f, 0},
                      {0, 0, 30});
            }
        }};
}

Model Note() {
    return {{Color::Rgb8(0x8A, 0x5C, 0xE6)}, {}, [](MeshAssembly& a) {
                a.Add(Ball(0.18f), 0, {-0.1f, 0.17f, 0}, {0, 0, 25}, {1.4f, 1, 0.7f});
                a.Add(mb::Box({0.065f, 0.82f, 0.09f}), 0, {0.12f, 0.58f, 0});
                const std::vector<Vec3> flag{{0.12f, 0.98f, 0},
                                             {0.22f, 0.86f, 0},
                                             {0.34f, 0.74f, 0},
                                             {0.36f, 0.6f, 0},
                                             {0.29f, 0.46f, 0}};
                const std::vector<float> radii{0.05f, 0.05f, 0.045f, 0.04f, 0.03f};
                a.Add(mb::Tube(flag, radii, 8), 0);
            }};
}

// None has no model of its own and gets the note, as does a value outside the enum, so there is a
// model to build in any case. With no default label, compilers can warn when a new treasure is
// left out of the switch.
Model ModelOf(AppData::kTreasure t) {
    using T = AppData::kTreasure;
    switch (t) {
        case T::Bag:
            return Bag();
        case T::Hat:
            return Hat();
        case T::Cup:
            return Cup();
        case T::Apple:
            return Apple();
        case T::Sofa:
            return Sofa();
        case T::Cake:
            return Cake();
        case T::Bed:
            return Bed();
        case T::Cat:
            return Cat();
        case T::Lemon:
            return Lemon();
        case T::Pear:
            return Pear();
        case T::Fan:
            return Fan();
        case T::Peach:
            return Peach();
        case T::Dart:
            return Dart();
        case T::Lime:
            return Lime();
        case T::Banana:
            return Banana();
        case T::Note:
        case T::None:
            break;
    }
    return Note();
}

// The model's mesh, built once per process, standing on y = 0 and centred in x and z.
std::shared_ptr<const engine::Mesh> ModelMesh(AppData::kTreasure t, const Model& model) {
    // The cache key is only the name, so model must be the one ModelOf gives for t; another would
    // be stored under that name and served from then on. The lambda refers to model without
    // copying it and so has to run before this call returns.
    return Memo("Treasure/" + std::string(TreasureNames::Name(t)), [&model] {
        MeshAssembly a;
        model.build(a);
        auto mesh = a.Build("Treasure", true, static_cast<int>(model.colours.size()));
        const engine::Bounds b = mesh->Bounds();
        // A recipe need not stand exactly on the floor: the apple's ball ends near 0.4 - 0.42 *
        // 0.92 = 0.014, and the mesh is lowered by that. BuildHead counts on it when it takes the
        // top of the bounds as the height.
        return Moved(*mesh, {-b.center.x, -b.Min().y, -b.center.z});
    });
}

// One material for each colour, in slot order, to match the number of slots ModelMesh gives the
// mesh.
std::vector<std::shared_ptr<engine::Material>> Materials(const Model& model) {
    std::vector<std::shared_ptr<engine::Material>> out;
    for (size_t i = 0; i < model.colours.size(); ++i) {
        const bool glow = std::find(model.glowing.begin(), model.glowing.end(),
                                    static_cast<int>(i)) != model.glowing.end();
        out.push_back(glow ? Glow(model.colours[i]) : Paint(model.colours[i]));
    }
    return out;
}

// The body: the model's renderer with a box collider around it.
engine::MeshRenderer& AddBody(engine::SceneObject& parent, AppData::kTreasure t, Vec3 at) {
    const Model model = ModelOf(t);
    auto mesh = ModelMesh(t, model);
    Kit kit(parent.GetEngine(), parent);
    engine::SceneObject& body = kit.Mesh("Body", mesh, Materials(model)).At(at);
    const engine::Bounds b = mesh->Bounds();
    // The bounds are in the body's own frame, where the mesh stands on y = 0, so the collider's
    // centre is raised by half the height. The rigidbody belongs on the parent, and both callers
    // add it there first.
    body.AddComponent<engine::BoxCollider>(b.center, b.Size());
    return *body.GetComponent<engine::MeshRenderer>();
}

void AddFallingBody(engine::SceneObject& o, float mass) {
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    body.SetDrag(0.5f);
    body.SetAngularDrag(1.5f);
}

// The parts of a key chain swing freely but lose their swing within a few seconds, as a small
// chain in the hand does.
void AddSwingingBody(engine::SceneObject& o, float mass) {
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    body.SetDrag(2);
    body.SetAngularDrag(5);
}

void BuildTreasure(engine::SceneObject& root, AppData::kTreasure t) {
    auto& treasure = root.AddComponent<TreasureController>();
    AddFallingBody(root, 1);
    root.AddComponent<PaxLib::GravityController>();
    treasure._mRenderer = &AddBody(root, t, {});
}

// A charm hangs lighter than it falls: its extra pull is a tenth of a treasure's.
constexpr float kHeadGravity = 5;
constexpr float kHeadMass = 0.2f;
constexpr float kHookRadius = 0.09f;

// The hook is the moving body and the model is its child, so the two swing as one; the root itself
// has no rigidbody.
void BuildHead(engine::SceneObject& root, AppData::kTreasure t) {
    auto& head = root.AddComponent<KeyChainHeadController>();
    const Model model = ModelOf(t);
    const float top = ModelMesh(t, model)->Bounds().Max().y;
    Kit kit(root.GetEngine(), root);
    // The ring's centre is only 0.6 of its radius above the model, so its centre line dips 0.036
    // into the top and the two look joined. For the bag, whose top is at about 1.045, the hook
    // sits at 1.099.
    engine::SceneObject& hook =
        kit.Torus("Hook", kHookRadius, 0.025f, Color::Rgb8(0xC9, 0xCE, 0xD6), Axis::Z)
            .At(0, top + kHookRadius * 0.6f, 0);
    AddSwingingBody(hook, kHeadMass);
    hook.AddComponent<PaxLib::GravityController>().Force = kHeadGravity;
    auto& joint = hook.AddComponent<engine::HingeJoint>();
    // The joint turns about the top of the ring. No connected body is set in the template, so the
    // joint stays disabled; whatever attaches the head has to supply the body and enable it.
    joint.SetAnchor({0, kHookRadius, 0});
    joint.SetAxis(Vec3::Right());
    joint.SetEnabled(false);
    head._mHookObject = &hook;
    // Lowering the body by the hook's own height cancels it out, so the model's foot is again at y
    // = 0 of the root.
    head._mBoundBodyRenderer = &AddBody(hook, t, {0, -hook.GetNode().LocalPosition().y, 0});
}

// --- Key chain ----------------------------------------------------------------------------------
//
// In the chain's own frame, which its handle scales by 20: the key's handle ring (radius 0.045 at
// a handle scale of 0.0125) is 0.18 round its origin. A split ring threads it at its lowest
// point and four oval links hang below, turned alternately towards the camera and edgewise, each
// on a hinge about the axis it can swing on: the first about x (the key's length, so it still
// hangs when the key turns), the next about z (across the side view), and so on.

constexpr Color kSteel = Color::Rgb8(0xC2, 0xC8, 0xD2);
constexpr float kSplitRingY = -0.18f;
constexpr float kSplitRingRadius = 0.2f;
constexpr float kLinkRadius = 0.12f;
constexpr float kLinkStretch = 1.6f;
constexpr float kLinkWire = 0.035f;
// From a link's centre to the inside of its ends.
constexpr float kLinkReach = kLinkRadius * kLinkStretch - kLinkWire;
// The last of four links hinges about z, so the charm's own hinge about x carries on the
// alternation; an odd count would put two hinges about x in a row.
constexpr int kLinkCount = 4;
constexpr float kLinkMass = 0.12f;

void BuildKeyChain(engine::SceneObject& root) {
    engine::Engine& e = root.GetEngine();
    auto& chain = root.AddComponent<KeyChainController>();
    Kit kit(e, root);

    engine::SceneObject& handle =
        kit.Torus("Handle", kSplitRingRadius, 0.04f, kSteel, Axis::X).At(0, kSplitRingY, 0);
    // Kinematic, so the weight of the links can't pull the ring away: it is the fixed end of the
    // chain.
    handle.AddComponent<engine::Rigidbody>().SetKinematic(true);
    chain._mHandleObject = &handle;

    engine::Rigidbody* above = handle.GetComponent<engine::Rigidbody>();
    float top = kSplitRingY - kSplitRingRadius;  // where the next link hangs from
    for (int i = 0; i < kLinkCount; ++i) {
        const bool facing = i % 2 == 0;  // in the camera's plane
        const Axis axis = facing ? Axis::Z : Axis::X;
        // Links that face the same way share a mesh, so four links need two. The key names all
        // that sets the meshes apart, the facing; any further difference would have to go into it
        // as well.
        auto mesh = Memo(facing ? "KeyChain/LinkFacing" : "KeyChain/LinkEdgewise", [axis] {
            MeshAssembly a;
            a.Add(mb::Torus(kLinkRadius, kLinkWire, 16, 6, axis), 0, {}, {}, {1, kLinkStretch, 1});
            return a.Build("Link", true);
        });
        // A link's centre is kLinkReach, 0.12 * 1.6 - 0.035 = 0.157, below its joint. From -0.38
        // the centres fall at -0.537, -0.851, -1.165 and -1.479, and top ends at -1.636.
        engine::SceneObject& link = kit.Mesh("Link" + std::to_string(i + 1), mesh, Paint(kSteel))
                                        .At(0, top - kLinkReach, 0);
        // The box is 0.31 across, 0.454 long and 0.07 thick, thin along z for a facing link and
        // along x for an edgewise one. Link centres are 0.314 apart, so neighbouring boxes overlap
        // by 0.14.
        const float across = kLinkRadius * 2 + kLinkWire * 2;
        const float length = (kLinkRadius * kLinkStretch + kLinkWire) * 2;
        link.AddComponent<engine::BoxCollider>(Vec3{}, facing
                                                           ? Vec3{across, length, kLinkWire * 2}
                                                           : Vec3{kLinkWire * 2, length, across});
        AddSwingingBody(link, kLinkMass);
        auto& joint = link.AddComponent<engine::HingeJoint>();
        joint.SetConnectedBody(above);
        // The anchor is in the link's frame and lands on top, the point where the link above ends,
        // so the joint isn't under strain as built.
        joint.SetAnchor({0, kLinkReach, 0});
        joint.SetAxis(facing ? Vec3::Right() : Vec3::Forward());
        above = link.GetComponent<engine::Rigidbody>();
        top -= kLinkReach * 2;
    }
    // After the loop this is the last link's body, the one for the head to hang from. The position
    // object is a child of the chain's root and not of that link, so it marks the place at rest
    // and doesn't swing with it.
    chain._mHeadConnectedBody = above;
    chain._mHeadPositionObject = &kit.Empty("HeadPosition").At(0, top, 0).Object();
}

}  // namespace

// Registration goes through this function too, so the path is defined in one place. Names have to
// be distinct, or two treasures would share a template path and a cached mesh.
std::string TreasurePath(AppData::kTreasure treasure) {
    return "Treasures/" + std::string(TreasureNames::Name(treasure));
}

std::string KeyChainHeadPath(AppData::kTreasure treasure) {
    return "KeyChainHeads/" + std::string(TreasureNames::Name(treasure));
}

void RegisterTreasureTemplates(engine::Engine& engine) {
    for (AppData::kTreasure t : TreasureNames::kAll) {
        // The treasure is captured by value, because the builder is handed to the engine and may
        // run after the loop has ended.
        engine.RegisterTemplate(TreasurePath(t),
                                [t](engine::SceneObject& root) { BuildTreasure(root, t); });
        engine.RegisterTemplate(KeyChainHeadPath(t),
                                [t](engine::SceneObject& root) { BuildHead(root, t); });
    }
    engine.RegisterTemplate(kKeyChainPath, BuildKeyChain);
}

// Returns null, having created nothing, if the key has no handle object or the chain template
// isn't registered. A missing head template is tolerated: the chain is then hung without a charm.
// The pointer returned is a component of the new object, so the caller must not delete it.
KeyChainController* HangKeyChain(KeyController& key, AppData::kTreasure head) {
    engine::Engine& e = key.GetEngine();
    engine::SceneObject* handle = key.KeyChainHandleObject();
    const engine::SceneObject* chainTemplate = e.LoadTemplate(kKeyChainPath);
    const engine::SceneObject* headTemplate = e.LoadTemplate(KeyChainHeadPath(head));
    if (handle == nullptr || chainTemplate == nullptr) return nullptr;
    auto* chain = e.Instantiate(*chainTemplate).GetComponent<KeyChainController>();
    chain->SetHandle(*handle);
    if (headTemplate != nullptr) chain->SetHead(*headTemplate);
    return chain;
}

}  // namespace content
