/*
 * Builds the shop's furnishings from primitives whose sizes mostly scale with one length, radius
 * or size. Keys and gears merge their parts into a single mesh, so each is one piece to paint and
 * move. The other props open a group at the given position and add named parts in that group's own
 * coordinates. The viewer looks from -z, so parts meant to be seen in front get a smaller z.
 */
#include "content/shop/Props.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/kit/MeshAssembly.h"
#include "content/kit/ShopPalette.h"
#include "engine/render/MeshBuilder.h"
#include "shop/paxlib/RotationController.h"

namespace content::props {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace mb = engine::MeshBuilder;
namespace pal = shop_palette;

// The origin is the top of the ring's centre line, so a key placed at a peg hangs from it. With
// length 1 the ring radius is 0.2, its centre is at y -0.2, and the blade runs from -0.4 to -1.
std::shared_ptr<const engine::Mesh> KeyMesh(float length) {
    MeshAssembly a;
    const float bow = length * 0.2f;
    a.Add(mb::Torus(bow, bow * 0.35f, 12, 4, mb::Axis::Z), 0, {0, -bow, 0});
    const float blade = length - bow * 2;
    a.Add(mb::Box({bow * 0.42f, blade, bow * 0.3f}), 0, {0, -bow * 2 - blade / 2, 0});
    // Three teeth climb from the tip on the +x side; with length 1 their centres are at y -0.95,
    // -0.84 and -0.73.
    for (int i = 0; i < 3; ++i)
        a.Add(mb::Box({bow * 0.5f, bow * 0.28f, bow * 0.3f}), 0,
              {bow * 0.4f, -length + bow * (0.25f + 0.55f * static_cast<float>(i)), 0});
    return a.Build("Key", true);
}

std::shared_ptr<const engine::Mesh> SignKeyMesh(float length) {
    MeshAssembly a;
    const float bow = length * 0.17f;
    a.Add(mb::Torus(bow, bow * 0.32f, 20, 6, mb::Axis::Z), 0, {bow, 0, 0});
    a.Add(mb::Sphere(bow * 0.3f, 10, 6), 0, {bow, 0, 0});
    // The ring takes two radii and the shaft the rest: with length 1, the shaft runs from x 0.34
    // to 1.
    const float shaft = length - bow * 2;
    a.Add(mb::Cylinder(bow * 0.2f, shaft, 10, true, mb::Axis::X), 0, {bow * 2 + shaft / 2, 0, 0});
    for (int i = 0; i < 2; ++i)
        a.Add(mb::Box({bow * 0.3f, bow * 0.7f, bow * 0.3f}), 0,
              {length - bow * (0.3f + 0.7f * static_cast<float>(i)), -bow * 0.45f, 0});
    return a.Build("SignKey", true);
}

Piece HangingKey(Kit& kit, std::string name, Color color, float length) {
    // One mesh per length, kept for the rest of the process and shared by keys of different
    // colours, since colour is applied by the paint. Lengths are compared exactly, so even a tiny
    // difference makes another mesh.
    static std::vector<std::pair<float, std::shared_ptr<const engine::Mesh>>> meshes;
    std::shared_ptr<const engine::Mesh> mesh;
    for (const auto& [l, m] : meshes)
        if (l == length) mesh = m;
    if (!mesh) {
        mesh = KeyMesh(length);
        meshes.emplace_back(length, mesh);
    }
    return kit.Mesh(std::move(name), mesh, Paint(color));
}

void Padlock(Kit& kit, std::string name, Vec3 at, Color body, float size) {
    Kit lock = kit.Group(std::move(name), at);
    lock.Box("Body", {size, size * 0.8f, size * 0.45f}, body, size * 0.12f).At(0, size * 0.4f, 0);
    // The ring's centre is just above the body's top at 0.8 of the size, so most of its lower half
    // is hidden inside the body and only an arch shows.
    lock.Torus("Shackle", size * 0.3f, size * 0.07f, pal::kSilver, mb::Axis::Z)
        .At(0, size * 0.85f, 0);
    lock.Cylinder("Keyhole", size * 0.08f, 0.01f, pal::kInk, 8, mb::Axis::Z)
        .At(0, size * 0.38f, -size * 0.23f);
}

void Plant(Kit& kit, std::string name, Vec3 at, float size, Color leaves) {
    Kit plant = kit.Group(std::move(name), at);
    plant.Cylinder("Pot", size * 0.28f, size * 0.42f, pal::kPot, 10).At(0, size * 0.21f, 0);
    plant.Cylinder("Rim", size * 0.31f, size * 0.07f, pal::kPot, 10).At(0, size * 0.42f, 0);
    plant.Cylinder("Soil", size * 0.26f, size * 0.02f, pal::kWoodWalnut, 10).At(0, size * 0.44f, 0);
    // Centres of the leaf balls as fractions of the plant's size; the last is the crown, which
    // gets a smaller ball.
    const Vec3 bush[] = {{0, 0.78f, 0},        {-0.22f, 0.62f, 0.05f}, {0.22f, 0.65f, -0.04f},
                         {0.05f, 0.62f, 0.2f}, {-0.04f, 0.66f, -0.2f}, {0.0f, 1.0f, 0.02f}};
    for (size_t i = 0; i < std::size(bush); ++i)
        plant
            .Sphere("Leaves" + std::to_string(i), size * (i == 5 ? 0.2f : 0.27f),
                    i % 2 == 0 ? leaves : pal::kLeafDark, 7)
            .At(bush[i] * size);
}

void PendantLamp(Kit& kit, std::string name, Vec3 ceiling, float drop, Color shade) {
    Kit lamp = kit.Group(std::move(name), ceiling);
    // The cord stops 0.18 short of the drop, inside the cap: with a drop of 1 it ends at -0.82,
    // while the cap spans -0.77 to -0.83. The drop must exceed 0.18 for the cord to have a length.
    lamp.Cylinder("Cord", 0.012f, drop - 0.18f, pal::kInk, 6).At(0, -(drop - 0.18f) / 2, 0);
    lamp.Cone("Shade", 0.24f, 0.26f, shade, 14).At(0, -drop + 0.1f, 0);
    lamp.Cylinder("Cap", 0.05f, 0.06f, pal::kBrass, 8).At(0, -drop + 0.2f, 0);
    lamp.Bulb("Bulb", 0.085f, pal::kLampGlow).At(0, -drop - 0.02f, 0);
}

void WallClock(Kit& kit, std::string name, Vec3 at, float radius, Color rim) {
    Kit clock = kit.Group(std::move(name), at);
    clock.Cylinder("Rim", radius, 0.06f, rim, 16, mb::Axis::Z);
    clock.Cylinder("Face", radius * 0.86f, 0.02f, pal::kPaper, 16, mb::Axis::Z).At(0, 0, -0.03f);
    for (int h = 0; h < 12; ++h) {
        // Angles run clockwise from twelve, hence sine for x and cosine for y. At h = 3 the tick
        // sits at x 0.72 of the radius, y 0, and is turned by -90 degrees to point outwards.
        const float a = static_cast<float>(h) * engine::kPi / 6;
        clock.Box("Tick" + std::to_string(h), {0.015f, radius * 0.14f, 0.01f}, pal::kInk)
            .At(std::sin(a) * radius * 0.72f, std::cos(a) * radius * 0.72f, -0.045f)
            .Turn(0, 0, -static_cast<float>(h) * 30);
    }
    // A box turns about its middle, so each hand is also shifted roughly half its length along its
    // direction to bring its inner end near the centre.
    clock.Box("Hour", {0.025f, radius * 0.45f, 0.01f}, pal::kInk)
        .At(radius * 0.1f, radius * 0.18f, -0.05f)
        .Turn(0, 0, -35);
    clock.Box("Minute", {0.018f, radius * 0.65f, 0.01f}, pal::kInk)
        .At(-radius * 0.2f, radius * 0.22f, -0.055f)
        .Turn(0, 0, 60);
}

void Picture(Kit& kit, std::string name, Vec3 at, Vec2 size, Color frame, Color sky, Color hills) {
    Kit picture = kit.Group(std::move(name), at);
    picture.Box("Frame", {size.x, size.y, 0.05f}, frame, 0.015f);
    picture.Box("Sky", {size.x * 0.82f, size.y * 0.8f, 0.01f}, sky).At(0, 0, -0.03f);
    picture.Sphere("Hill", size.x * 0.34f, hills, 10)
        .At(-size.x * 0.12f, -size.y * 0.4f, -0.02f)
        .Scale(1, 0.6f, 0.05f);
    picture.Sphere("Hill2", size.x * 0.28f, hills, 10)
        .At(size.x * 0.2f, -size.y * 0.4f, -0.025f)
        .Scale(1, 0.5f, 0.05f);
    picture.Bulb("Sun", size.x * 0.07f, pal::kLampGlow).At(size.x * 0.22f, size.y * 0.18f, -0.04f);
}

Piece Gear(Kit& kit, std::string name, Vec3 at, float radius, Color color, float spin) {
    MeshAssembly a;
    a.Add(mb::Cylinder(radius * 0.82f, 0.06f, 18, true, mb::Axis::Z), 0);
    const int teeth = 10;
    for (int i = 0; i < teeth; ++i) {
        // Teeth stand 36 degrees apart, each turned to point outwards. With radius 1 a tooth
        // reaches from 0.75 to 1.05, so its root is sunk into the disc of radius 0.82.
        const float deg = 360.0f * static_cast<float>(i) / teeth;
        const float rad = deg * engine::kDeg2Rad;
        a.Add(mb::Box({radius * 0.26f, radius * 0.3f, 0.06f}), 0,
              {std::sin(rad) * radius * 0.9f, std::cos(rad) * radius * 0.9f, 0}, {0, 0, -deg});
    }
    a.Add(mb::Cylinder(radius * 0.25f, 0.09f, 10, true, mb::Axis::Z), 0);
    Piece gear = kit.Mesh(std::move(name), a.Build("Gear", true), Paint(color));
    gear.At(at);
    // A gear with zero spin gets no controller and stays still.
    if (spin != 0) gear.Object().AddComponent<PaxLib::RotationController>().SpeedZ = spin;
    return gear;
}

}  // namespace content::props
